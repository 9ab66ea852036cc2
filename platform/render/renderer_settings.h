#pragma once

namespace kesto {

// The "window_directx" section of the system configuration.
struct RendererSettings {
    unsigned defaultTempTextureWidth = 1024;
    unsigned defaultTempTextureHeight = 1024;
    unsigned preferredFullScreenHeight = 768;
};

RendererSettings& rendererSettings();

struct XmlElement;
// Reads the section's keys that are present from the configuration root,
// then makes its page size the temporary texture pages' size.
void readWindowDirectXSection(const XmlElement* root);

// Sets the temporary texture pages' size to the section's defaults.
void resetTempTextureSize();

// Connects the section reader to the system configuration.
void connectRendererHooks();

} // namespace kesto
