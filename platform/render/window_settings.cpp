/*
 * Holds the one WindowSettings instance, built with its defaults on first use.
 */
#include "platform/render/window_settings.h"

namespace kesto {

WindowSettings& windowSettings()
{
    static WindowSettings settings;
    return settings;
}

} // namespace kesto
