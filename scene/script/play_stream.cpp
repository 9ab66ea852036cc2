/*
 * Starts a stream and, when something depends on its end, watches it by polling. The first run
 * takes a pooled record and leaves it in the state slot; later runs check the stream through it.
 * The record goes back to the pool once, either when the stream has ended or on cancel, and both
 * paths empty the slot.
 */
#include "scene/script/play_stream.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/xml_element.h"
#include "platform/audio/stream.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "script/record_pool.h"

namespace kesto {
namespace {

// What a run keeps while the stream it started plays: the stream, and the
// list to run at its end.
struct StreamWithActions {
    // Shared ownership keeps the stream object alive, so its playCount can still be read after
    // playback ends.
    SharedPtr<Stream> stream;
    // Resolved when the stream starts, not when it ends; null makes the end fall back to the
    // element's children.
    SharedPtr<ActionList> list;
};

RecordPool<StreamWithActions>& streamRecords()
{
    static RecordPool<StreamWithActions> pool;
    return pool;
}

// The stream plays on its default track unless the element names one; an
// empty "track" plays it outside any track.
std::string trackText(const XmlElement* element)
{
    return element->findAttribute("track") ? element->readText("track") : std::string("####");
}

} // namespace

namespace actions {

PlayStream::PlayStream(const XmlElement* element)
    : stream_(element->readText("stream")),
      clock_(element->readText("clock")),
      track_(trackText(element)),
      actionList_(element->readText("action_list"), true),
      wait_(getBoolAttribute(element, "wait", false))
{
    element->readMilliseconds("fade_time", fadeMs_, 500);
    if (element->firstChild)
        childList_ = makeActionList(element, true);
}

int PlayStream::run(Context* context, void** state)
{
    if (auto* record = static_cast<StreamWithActions*>(*state)) {
        if (record->stream->playCount != 0)
            return kActionSuspend;
        // Copied out first, because the record must not be touched once it is back in the pool.
        // The list runs last, when the slot no longer points at that record.
        SharedPtr<ActionList> list = record->list ? record->list : childList_;
        streamRecords().give(record);
        *state = nullptr;
        if (list)
            runActionList(*context, nullptr, nullptr, list, nullptr);
        return kActionDone;
    }

    SharedPtr<Stream> stream = playStreamOnTrack(stream_.evaluate(*context), Clock::get(clock_.evaluate(*context)),
                                                 track_.evaluate(*context), fadeMs_);
    if (!stream)
        return kActionDone;
    // With no wait and no list, nothing would happen at the end, so no record is taken. With
    // "wait" one is needed even without a list, to hold up the caller.
    if (!wait_ && actionList_.isEmpty() && !childList_)
        return kActionDone;
    StreamWithActions* record = streamRecords().take();
    record->stream = stream;
    // A reference that finds nothing is no reason to stop: the record is still kept, for the
    // children or the wait.
    const SharedPtr<ActionList>& list = actionList_.resolveUnlessEmpty(*context);
    if (list)
        record->list = list;
    *state = record;
    return wait_ ? kActionSuspend : kActionDetach;
}

// Ends the watch, so the list for the end will not run; no call here stops the stream itself.
void PlayStream::cancel(Context*, void** state)
{
    streamRecords().give(static_cast<StreamWithActions*>(*state));
    *state = nullptr;
}

} // namespace actions

void registerStreamPlaybackActions()
{
    registerAction("play_stream", createFromElement<actions::PlayStream>);
}

} // namespace kesto
