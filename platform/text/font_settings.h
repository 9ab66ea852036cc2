#pragma once

#include <cstdint>

namespace kesto {

struct XmlElement;

// The "font" section: the grow filter that thickens small text. Off until
// the section says otherwise.
struct FontSettings {
    bool grow = false;
    float growScale = 0.0f;
    // Fonts of at least this pixel size grow.
    std::uint32_t growLimit = 0;
};

FontSettings& fontSettings();

// Reads the "font" section of the system configuration; nothing changes
// when the section is missing.
void readFontSection(const XmlElement* root);
void connectFontHooks();

} // namespace kesto
