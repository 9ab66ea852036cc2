#pragma once

namespace kesto {

struct XmlElement;

// The "window" section of the system configuration.
struct WindowConfig {
    bool singleInstance = false;
    bool touchCursor = true;
    bool altEnterFullscreen = false;
    bool f1Help = true;
};

WindowConfig& windowConfig();

// Reads the four keys of the section, each only when present.
void readWindowSection(const XmlElement* root);
// Connects the section reader to the system configuration event.
void connectWindowHooks();

} // namespace kesto
