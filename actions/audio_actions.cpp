/*
 * Gives scripts control of waves, streams, the mute state and the click sounds of buttons. Most
 * actions here evaluate a name and pass it to the audio platform, finishing at once without
 * waiting for the sound. The click actions only store a wave name, either as the shared default or
 * on one button, where the ownClick flag goes with it.
 */
#include "actions/audio_actions.h"

#include "actions/audio_volume.h"
#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "platform/audio/audio.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "platform/audio/wave_set.h"
#include "scene/sprites/button_sprite.h"
#include "script/action_registry.h"
#include "script/context.h"

namespace kesto::actions {

PlayWave::PlayWave(const XmlElement* element)
    : wave(element->readText("wave")), waveSet(element->readText("wave_set"))
{
}

int PlayWave::run(Context* context, void**)
{
    // "wave_set" takes precedence, and "wave" is not even evaluated when both are given.
    if (!waveSet.isEmpty())
        playWaveSet(waveSet.evaluate(*context));
    else
        playWave(wave.evaluate(*context));
    return kActionDone;
}

StopWave::StopWave(const XmlElement* element) : wave(element->readText("wave")) {}

int StopWave::run(Context* context, void**)
{
    stopWave(wave.evaluate(*context));
    return kActionDone;
}

SetVolume::SetVolume(const XmlElement* element)
    : wave(element->readText("wave")), stream(element->readText("stream")), volume(readVolumeByte(*element))
{
}

int SetVolume::run(Context* context, void**)
{
    // One fraction serves both targets. The two checks are independent, so an action that names a
    // wave and a stream sets both, and one that names neither does nothing.
    float fraction = volumeFraction(volume);
    if (!wave.isEmpty())
        setWaveVolume(wave.evaluate(*context), fraction);
    if (!stream.isEmpty())
        setStreamVolume(stream.evaluate(*context), fraction);
    return kActionDone;
}

StopStream::StopStream(const XmlElement* element) : stream(element->readText("stream")) {}

int StopStream::run(Context* context, void**)
{
    // The test is on the reference as written: only a "stream" that is empty there stops all
    // streams, while any other is evaluated and stopped by name.
    if (stream.isEmpty())
        stopAllStreams();
    else
        stopStream(stream.evaluate(*context));
    return kActionDone;
}

// The action's name only supplies the default, and a "muted" attribute overrides it: "mute_audio"
// with "muted" false unmutes.
MuteUnmuteAudio::MuteUnmuteAudio(const XmlElement* element, bool defaultMuted)
    : muted(getBoolAttribute(element, "muted", defaultMuted))
{
}

int MuteUnmuteAudio::run(Context*, void**)
{
    setMuted(muted);
    return kActionDone;
}

bool IfMuted::test(Context*)
{
    return audioMuted;
}

SetDefaultClick::SetDefaultClick(const XmlElement* element) : wave(element->readText("wave")) {}

int SetDefaultClick::run(Context* context, void**)
{
    defaultClickWave() = wave.evaluate(*context);
    return kActionDone;
}

// An absent "wave" and an empty one differ, which the expression alone would not show, so absence
// is recorded separately.
SetButtonClick::SetButtonClick(const XmlElement* element)
    : button(element->readText("button"), ButtonSprite::registeredKindId()), wave(element->readText("wave")),
      noWave(element->findAttribute("wave") == nullptr)
{
}

int SetButtonClick::run(Context* context, void**)
{
    // The cast gives null both for a button that did not resolve and for an object that is not a
    // ButtonSprite, so one check covers both.
    auto* target = dynamic_cast<ButtonSprite*>(button.resolveTyped(*context));
    if (!target)
        return kActionDone;
    // Without "wave" the button gives up its own click. Its clickWave is left as it was, and
    // ownClick alone records the change.
    if (noWave) {
        target->ownClick = false;
        return kActionDone;
    }
    target->clickWave = wave.evaluate(*context);
    // Set even when the name evaluates to empty text, so a "wave" that is present but empty still
    // counts as the button's own.
    target->ownClick = true;
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerAudioActions()
{
    using namespace actions;
    registerAction("play_wave", createFromElement<PlayWave>);
    registerAction("stop_wave", createFromElement<StopWave>);
    registerAction("set_volume", createFromElement<SetVolume>);
    registerAction("fade_volume", createFromElement<FadeVolume>);
    registerAction("stop_stream", createFromElement<StopStream>);
    registerAction("wait_for_stream", createFromElement<WaitForStream>);
    // The pair shares one class and differs only in the default passed here, which is why these
    // two need a factory of their own.
    registerAction("mute_audio",
                   [](const XmlElement* element) -> Action* { return new MuteUnmuteAudio(element, true); });
    registerAction("unmute_audio",
                   [](const XmlElement* element) -> Action* { return new MuteUnmuteAudio(element, false); });
    registerAction("if_muted", createFromElement<IfMuted>);
    registerAction("set_default_click", createFromElement<SetDefaultClick>);
    registerAction("set_button_click", createFromElement<SetButtonClick>);
}

} // namespace kesto
