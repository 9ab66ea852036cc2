#include "app/system_settings.h"

#include "app/app.h"
#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "platform/audio/audio.h"
#include "platform/audio/volume_group.h"
#include "screen_items/checkbox_value.h"
#include "screen_items/slider_value.h"

namespace kesto::SystemSettings {

void connectStartupHooks()
{
    connectForProcess<EventLoadConfigArgListType>(
        [](const EventLoadConfigArgListType& args) { readSection(args.userRoot); });
    connectForProcess<EventSaveConfigArgListType>(
        [](const EventSaveConfigArgListType& args) { writeSection(*args.writer); });
    // Volume groups made from here on register their volumes for the
    // sliders.
    setVolumeValueRegistrar(registerSliderValue);
    // The table outlives the start-up listeners: values are registered once
    // per process, whatever the number of start-ups.
    if (findCheckboxValue("mute_all") == 0) {
        registerCheckboxValue("mute_all", getMuteAll, setMuteAll);
        registerCheckboxValue("fullscreen", App::isFullscreen, App::setFullscreen);
    }
}

} // namespace kesto::SystemSettings
