// The audio actions that keep running across ticks: the volume fade and the
// wait for a stream.

#include "actions/audio_actions.h"
#include "actions/audio_volume.h"
#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/float_convert.h"
#include "core/shared_ptr.h"
#include "core/xml_element.h"
#include "platform/audio/stream.h"
#include "platform/audio/wave.h"
#include "script/record_pool.h"

#include <cmath>
#include <limits>
#include <string>

namespace kesto::actions {

// The progress of one fade, kept in the action's state slot between ticks. The names are copied as
// evaluated text, so later steps write to the sound chosen at the start even if the context would
// by then give another name.
struct FadeVolume::State {
    std::string waveName;
    std::string streamName;
    std::uint32_t startTime = 0;
    std::uint8_t startVolume = 0;
    Clock* clock = nullptr;
};

namespace {

RecordPool<FadeVolume::State>& volumeFadeRecords()
{
    // Built on first use and shared by the volume fades of every list, so it does not depend on
    // the order in which static objects of other files are set up.
    static RecordPool<FadeVolume::State> pool;
    return pool;
}

// The stream a run waits for, held strongly: a stream dropped from the map
// meanwhile is still safe to read.
struct StreamWait {
    SharedPtr<Stream> stream;
};

RecordPool<StreamWait>& streamWaitRecords()
{
    static RecordPool<StreamWait> pool;
    return pool;
}

// Turns the duration into progress per millisecond: 500 gives 0.002, so 250 ms into a linear fade
// the progress is 0.5. Zero is kept out of the division and gives infinity, which run() treats as
// a fade that is complete.
float fadeRate(std::uint32_t durationMs)
{
    return durationMs != 0 ? 1.0f / static_cast<float>(durationMs)
                           : std::numeric_limits<float>::infinity();
}

// The fade writes the wave when it names one, else the stream.
void setFadedVolume(const FadeVolume::State& fade, float volume)
{
    if (!fade.waveName.empty())
        setWaveVolume(fade.waveName, volume);
    else if (!fade.streamName.empty())
        setStreamVolume(fade.streamName, volume);
}

} // namespace

FadeVolume::FadeVolume(const XmlElement* element)
    : wave(element->readText("wave")), stream(element->readText("stream")), volume(readVolumeByte(*element)),
      clock(element->readText("clock")), detach(!getBoolAttribute(element, "wait", false))
{
    std::uint32_t durationMs = 0;
    element->readMilliseconds("duration", durationMs, 0);
    rate = fadeRate(durationMs);
    element->readEasing(easing, easeLinear);
}

// Takes a record and notes where the fade begins, without changing a volume yet; the first write
// comes from the next run(). A wave text that evaluates to an empty name does not fall back to the
// stream.
int FadeVolume::start(Context* context, void** state)
{
    State* fade = volumeFadeRecords().take();
    if (!wave.isEmpty()) {
        fade->waveName = wave.evaluate(*context);
        if (!fade->waveName.empty())
            fade->startVolume = volumeByte(getWaveVolume(fade->waveName));
    } else if (!stream.isEmpty()) {
        fade->streamName = stream.evaluate(*context);
        if (!fade->streamName.empty())
            fade->startVolume = volumeByte(getStreamVolume(fade->streamName));
    }
    fade->clock = Clock::get(clock.evaluate(*context));
    fade->startTime = fade->clock->now();
    *state = fade;
    // Only this first answer tells a detached fade from a waited one. Later steps return
    // kActionSuspend for both until the target is set.
    return detach ? kActionDetach : kActionSuspend;
}

int FadeVolume::run(Context* context, void** state)
{
    auto* fade = static_cast<State*>(*state);
    if (!fade)
        return start(context, state);
    // Unsigned subtraction stays right when the clock wraps: a start of 4294967290 and a time of
    // 10 give 16.
    std::uint32_t elapsed = fade->clock->now() - fade->startTime;
    float progress = easing(elapsed, rate);
    // A duration of 0 gives 0 x infinity at an unchanged clock time: a
    // progress that is not a number ends the fade like one that is complete.
    if (!std::isfinite(progress) || progress >= 1.0f) {
        // The target byte is written directly instead of the interpolated value, so the fade ends
        // on it whatever the curve returned.
        setFadedVolume(*fade, volumeFraction(volume));
        volumeFadeRecords().give(fade);
        *state = nullptr;
        return kActionDone;
    }
    // Interpolates in byte units: from 200 to 100 at progress 0.25 gives 175, which is sent as 175
    // / 255. Fractions of a byte are dropped.
    float start = fade->startVolume;
    float moved = start + (static_cast<float>(volume) - start) * progress;
    setFadedVolume(*fade, volumeFraction(static_cast<std::uint8_t>(floatToInt(moved) & 0xFF)));
    return kActionSuspend;
}

// Gives the record back and leaves the volume where the last step put it; neither the start volume
// nor the target is restored.
void FadeVolume::cancel(Context*, void** state)
{
    volumeFadeRecords().give(static_cast<State*>(*state));
    *state = nullptr;
}

WaitForStream::WaitForStream(const XmlElement* element) : stream(element->readText("stream")) {}

// The name is evaluated only on the first run. Later runs look at the stream held in the record,
// so another stream that takes over the name does not prolong the wait.
int WaitForStream::run(Context* context, void** state)
{
    if (auto* wait = static_cast<StreamWait*>(*state)) {
        if (wait->stream->playCount != 0)
            return kActionSuspend;
        streamWaitRecords().give(wait);
        *state = nullptr;
        return kActionDone;
    }
    SharedPtr<Stream> playing = findStream(stream.evaluate(*context));
    // Decided before a record is taken, so a wait with nothing to wait for leaves the slot null
    // and has nothing to give back.
    if (!playing || playing->playCount == 0)
        return kActionDone;
    StreamWait* wait = streamWaitRecords().take();
    wait->stream = playing;
    *state = wait;
    return kActionSuspend;
}

void WaitForStream::cancel(Context*, void** state)
{
    streamWaitRecords().give(static_cast<StreamWait*>(*state));
    *state = nullptr;
}

} // namespace kesto::actions
