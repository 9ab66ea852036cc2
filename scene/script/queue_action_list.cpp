#include "core/bool_attribute.h"
#include "core/float_convert.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/script/flow_actions.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_set_hold.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/record_pool.h"

#include <algorithm>
#include <optional>

namespace kesto::actions {
namespace {

// What a run of "queue_action_list" with "wait" keeps while the lists it
// started go on. It is the owner tag of those runs.
struct QueueWaitRecord {
    // Started runs that have not ended yet.
    int pending = 0;
    // With "sequential": the set still being walked, and the position in it
    // of the next sprite to start.
    std::optional<SpriteSetHold> hold;
    std::size_t next = 0;
    // Set while a completion starts the next sprites, which may cancel the
    // waiting run: the record is then given back once they have started.
    bool starting = false;
    bool cancelled = false;
};

RecordPool<QueueWaitRecord>& waitRecords()
{
    static RecordPool<QueueWaitRecord> pool;
    return pool;
}

void onQueuedListDone(const SharedPtr<ActionList>& list, Context context, void* owner);

// Starts the list as a run of its own; true when that run waits. A waiting
// run is counted in the record, which gets to know when it ends.
bool startQueued(const SharedPtr<ActionList>& list, const Context& target, QueueWaitRecord* record)
{
    ActionListCallback callback = record ? ActionListCallback(onQueuedListDone) : nullptr;
    bool waits = !runActionList(target, record, nullptr, list, std::move(callback));
    if (waits && record)
        ++record->pending;
    return waits;
}

Context contextOfEntry(const SpriteSet::Entry& entry, Pointer* pointer)
{
    return Context{entry.container, entry.sprite, pointer};
}

// A sequential walk goes on from where it stopped once nothing it started
// waits any more.
void onQueuedListDone(const SharedPtr<ActionList>& list, Context context, void* owner)
{
    auto* record = static_cast<QueueWaitRecord*>(owner);
    --record->pending;
    record->starting = true;
    while (!record->cancelled && record->pending == 0) {
        SpriteSet* set = record->hold ? record->hold->set() : nullptr;
        if (!set || record->next >= set->entries.size())
            break;
        SpriteSet::Entry entry = set->entries[record->next++];
        startQueued(list, contextOfEntry(entry, context.pointer), record);
    }
    record->starting = false;
    if (record->cancelled) {
        // What the walk started after the cancel goes with the record.
        cancelOwnerRuns(record, false);
        waitRecords().give(record);
    }
}

// Every sprite of the set in order; with `sequential` the walk stops at the
// first list that waits. A stopped walk with a record leaves the rest to the
// record, whose hold keeps the set busy until the record goes.
template <class Start>
void walkSet(SpriteSet* set, bool sequential, Pointer* pointer, QueueWaitRecord* record, Start start)
{
    std::optional<SpriteSetHold> ownHold;
    std::optional<SpriteSetHold>& hold = record ? record->hold : ownHold;
    hold.emplace(set);
    std::size_t next = 0;
    bool stopped = false;
    while (!stopped && hold->set() && next < hold->set()->entries.size()) {
        SpriteSet::Entry entry = hold->set()->entries[next++];
        stopped = start(contextOfEntry(entry, pointer)) && sequential;
    }
    if (stopped && record)
        record->next = next;
    else
        hold.reset();
}

// One sprite of the set (the first, the last or one drawn at random) or
// every one.
template <class Start>
void startForSet(const QueueActionList& action, const Context& context, QueueWaitRecord* record, Start start)
{
    SpriteSet* set = action.spriteSet.resolve(context);
    if (!set || set->entries.empty())
        return;
    std::size_t count = set->entries.size();
    if (action.firstSprite) {
        start(contextOfEntry(set->entries.front(), context.pointer));
    } else if (action.lastSprite) {
        start(contextOfEntry(set->entries.back(), context.pointer));
    } else if (action.randomSprite) {
        float r = RandomStream::get(action.generator.evaluate(context))->nextFloat();
        std::size_t index = std::min<std::size_t>(floatToUnsigned(static_cast<double>(r) * count), count - 1);
        start(contextOfEntry(set->entries[index], context.pointer));
    } else {
        walkSet(set, action.sequential, context.pointer, record, start);
    }
}

} // namespace

QueueActionList::QueueActionList(const XmlElement* element)
    : actionList(element->readText("action_list"), true),
      layer(element->readText("layer")),
      sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")),
      randomSprite(getBoolAttribute(element, "random_sprite", false)),
      firstSprite(getBoolAttribute(element, "first_sprite", false)),
      lastSprite(getBoolAttribute(element, "last_sprite", false)),
      sequential(getBoolAttribute(element, "sequential", false)),
      wait(getBoolAttribute(element, "wait", false)),
      noContext(getBoolAttribute(element, "no_context", false)),
      generator(element->readText("generator"))
{
}

int QueueActionList::run(Context* context, void** state)
{
    if (auto* record = static_cast<QueueWaitRecord*>(*state)) {
        if (record->pending != 0)
            return kActionSuspend;
        waitRecords().give(record);
        *state = nullptr;
        return kActionDone;
    }
    SharedPtr<ActionList> list = actionList.resolve(*context);
    if (!list)
        return kActionDone;
    QueueWaitRecord* record = wait ? waitRecords().take() : nullptr;
    auto start = [&](const Context& target) { return startQueued(list, target, record); };
    if (!layer.isEmpty()) {
        if (SpriteContainer* container = layer.resolve(*context))
            start(Context{container, nullptr, context->pointer});
    } else if (!sprite.isEmpty()) {
        SpriteContainer* found = nullptr;
        if (Sprite* target = sprite.resolve(*context, &found))
            start(Context{found, target, context->pointer});
    } else if (!spriteSet.isEmpty()) {
        startForSet(*this, *context, record, start);
    } else {
        start(noContext ? Context{} : *context);
    }

    if (!record)
        return kActionDone;
    if (record->pending != 0) {
        *state = record;
        return kActionSuspend;
    }
    waitRecords().give(record);
    return kActionDone;
}

void QueueActionList::cancel(Context*, void** state)
{
    auto* record = static_cast<QueueWaitRecord*>(*state);
    *state = nullptr;
    if (!record)
        return;
    cancelOwnerRuns(record, false);
    record->hold.reset();
    if (record->starting)
        record->cancelled = true;
    else
        waitRecords().give(record);
}

QueueBoundActionList::QueueBoundActionList(const XmlElement* element)
    : actionList(element->readText("action_list"), false), spriteSet(element->readText("sprite_set"))
{
}

int QueueBoundActionList::run(Context* context, void**)
{
    SpriteSetHold hold(spriteSet.resolve(*context));
    for (std::size_t i = 0; hold.set() && i < hold.set()->entries.size(); ++i) {
        SpriteSet::Entry entry = hold.set()->entries[i];
        SharedPtr<ActionList> list = actionList.resolve(contextOfEntry(entry, nullptr));
        if (list)
            runActionList(contextOfEntry(entry, context->pointer), nullptr, nullptr, list, nullptr);
    }
    return kActionDone;
}

} // namespace kesto::actions
