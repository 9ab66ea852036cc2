/*
 * Copies the "font" section of the system configuration into one process-wide FontSettings.
 * connectFontHooks() registers the handler, and the configuration event then passes its root to
 * readFontSection().
 */
#include "platform/text/font_settings.h"

#include "core/bool_attribute.h"
#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"

namespace kesto {
namespace {

void onLoadFontConfig(const EventLoadSysConfigArgListType& args)
{
    readFontSection(args.root);
}

} // namespace

FontSettings& fontSettings()
{
    static FontSettings settings;
    return settings;
}

void readFontSection(const XmlElement* root)
{
    const XmlElement* section = root ? root->findChild("font") : nullptr;
    if (!section)
        return;
    FontSettings& settings = fontSettings();
    // An attribute the section leaves out takes the default given here, so a section without
    // grow_scale sets 0.25 in place of the initial 0.
    settings.grow = getBoolAttribute(section, "grow", false);
    section->readFloat("grow_scale", settings.growScale, 0.25f);
    section->readUnsigned("grow_limit", settings.growLimit, 0);
}

void connectFontHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadFontConfig);
}

} // namespace kesto
