#pragma once

#include "core/easing.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The actions that play and stop waves and streams, set and fade their
// volumes, wait for a stream, mute all sound and choose the click sounds of
// buttons. Sounds are named, never held between runs (except by the waiting
// and fading runs): names are evaluated in the run's context each time, so
// "(sprite)" and the other roots work in them. Unknown names do nothing.
// Volumes are written 0 to 255 (the low 8 bits of an unsigned decimal, so
// "256" is 0) and given to the sounds as fractions of 255.
namespace actions {

// "play_wave": one wave of "wave_set", picked by weight, when that text is
// not empty; otherwise the wave "wave".
class PlayWave : public Action {
public:
    explicit PlayWave(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression wave;
    NameExpression waveSet;
};

// "stop_wave": a looping wave loses one play and falls silent at none; any
// other wave stops.
class StopWave : public Action {
public:
    explicit StopWave(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression wave;
};

// "set_volume": the volume of the wave and, independently, of the stream,
// each when its text is not empty.
class SetVolume : public Action {
public:
    explicit SetVolume(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression wave;
    NameExpression stream;
    std::uint8_t volume = 0;
};

// "fade_volume": moves the volume of the wave, or when no wave is named of
// the stream, from where it stands to the target over the duration of the
// clock. Without "wait" the list goes on while the fade runs; with it the
// list waits until the last step has set the target.
class FadeVolume : public Action {
public:
    // What a running fade keeps: the names evaluated at its start, where it
    // started and on which clock.
    struct State;

    explicit FadeVolume(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    NameExpression wave;
    NameExpression stream;
    std::uint8_t volume = 0;
    // 1 / duration in ms; infinite for a duration of 0.
    float rate = 0.0f;
    EasingFunction easing = easeLinear;
    NameExpression clock;
    bool detach = true;

private:
    int start(Context* context, void** state);
};

// "stop_stream": with no "stream", stops every stream that sits on no track;
// otherwise the text is a wildcard pattern and each stream on no track that
// it matches loses one play.
class StopStream : public Action {
public:
    explicit StopStream(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression stream;
};

// "wait_for_stream": holds the list while the stream plays; done at once for
// an unknown or silent stream. A looping stream plays until it is stopped.
class WaitForStream : public Action {
public:
    explicit WaitForStream(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    NameExpression stream;
};

// "mute_audio" ("muted" 1 by default), "unmute_audio" ("muted" 0 by
// default): mutes or unmutes all sound as "muted" says.
class MuteUnmuteAudio : public Action {
public:
    MuteUnmuteAudio(const XmlElement* element, bool defaultMuted);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    bool muted;
};

// "if_muted": the true list while all sound is muted.
class IfMuted : public ConditionalAction {
public:
    using ConditionalAction::ConditionalAction;

protected:
    bool test(Context* context) override;
};

// "set_default_click": the wave every button without a click of its own
// plays when released; empty for none.
class SetDefaultClick : public Action {
public:
    explicit SetDefaultClick(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression wave;
};

// "set_button_click": with "wave" the button plays that wave when released
// (an empty one silences it); without the attribute it plays the default
// click again.
class SetButtonClick : public Action {
public:
    explicit SetButtonClick(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef button;
    NameExpression wave;
    bool noWave;
};

} // namespace actions

// Registers the audio actions and "if_muted".
void registerAudioActions();

} // namespace kesto
