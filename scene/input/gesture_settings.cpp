/*
 * Keeps one shared set of click and hold limits and overwrites it from a configuration element.
 */
#include "scene/input/gesture_settings.h"

#include "core/xml_element.h"

namespace kesto {

ClickGestureSettings& clickGestureSettings()
{
    static ClickGestureSettings settings;
    return settings;
}

void readClickGestureSettings(const XmlElement& section)
{
    ClickGestureSettings& settings = clickGestureSettings();
    section.readInt("click_move_limit", settings.clickMoveLimit, 2);
    // The click limit must be read first, as its new value is the default here.
    section.readInt("hold_move_limit", settings.holdMoveLimit, settings.clickMoveLimit);
    section.readMilliseconds("hold_threshold", settings.holdThreshold, 400);
}

} // namespace kesto
