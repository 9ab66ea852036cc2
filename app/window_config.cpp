/*
 * Keeps the process-wide window options and fills them from the "window" section whenever the
 * system configuration event arrives, so connectWindowHooks has to run before that event.
 */
#include "app/window_config.h"

#include "core/bool_attribute.h"
#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"

namespace kesto {
namespace {

void onLoadWindowConfig(const EventLoadSysConfigArgListType& args)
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
    // A null root and a missing section both leave the options untouched.
    const XmlElement* section = root ? root->findChild("window") : nullptr;
    if (!section)
        return;
    WindowConfig& config = windowConfig();
    // The present value serves as the default, so an absent key keeps what an earlier read stored.
    config.singleInstance = getBoolAttribute(section, "single_instance", config.singleInstance);
    config.touchCursor = getBoolAttribute(section, "touch_cursor", config.touchCursor);
    config.altEnterFullscreen = getBoolAttribute(section, "alt_enter_fullscreen", config.altEnterFullscreen);
    config.f1Help = getBoolAttribute(section, "f1_help", config.f1Help);
}

void connectWindowHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadWindowConfig);
}

} // namespace kesto
