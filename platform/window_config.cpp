/*
 * Reads the switches of the "window" section into one shared WindowConfig, either directly through
 * readWindowSection or from the handler that connectWindowHooks registers for the system
 * configuration event.
 */
#include "platform/window_config.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"

#include <cstdlib>

namespace kesto {
namespace {

// An absent key keeps the flag's value. The text is read as a decimal number, so "2" turns the
// flag on, while "true" has no digits, reads as 0 and turns it off.
void readFlag(const XmlElement* section, const char* key, bool& flag)
{
    if (const char* text = section->findAttribute(key))
        flag = std::strtol(text, nullptr, 10) != 0;
}

void onLoadSysConfig(const EventLoadSysConfigArgListType& args)
{
    readWindowSection(args.root);
}

} // namespace

WindowConfig& windowConfig()
{
    static WindowConfig config;
    return config;
}

void readWindowSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("window") : nullptr;
    if (!section)
        return;
    WindowConfig& config = windowConfig();
    readFlag(section, "single_instance", config.singleInstance);
    readFlag(section, "touch_cursor", config.touchCursor);
    readFlag(section, "alt_enter_fullscreen", config.altEnterFullscreen);
    readFlag(section, "f1_help", config.f1Help);
}

void connectWindowHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadSysConfig);
}

} // namespace kesto
