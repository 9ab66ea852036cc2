/*
 * Keeps the list of pointers and the state they share: the limit, the ignored buttons, the global
 * action set and the set given to new pointers. A contact enters through createPointer, which
 * prefers an inactive slot to a new one; updatePointers then steps the active pointers and, after
 * them, the global tracker. Other functions look a pointer up by kind or apply one change across
 * the list. Configuration and shutdown reach this state through the handlers that
 * connectPointerHooks connects, so it has to run before those events fire.
 */
#include "scene/input/pointer.h"

#include "core/app_events.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/matches_wildcard.h"
#include "core/number_parse.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/cursor_cache.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"
#include "script/scene_events.h"

namespace kesto {
namespace {

struct GlobalPointerSet {
    SharedPtr<ActionSet> set;
    // Declared after the set, so it is destroyed before the set it tracks.
    ActionSetTracker tracker;
};

GlobalPointerSet& globalSet()
{
    static GlobalPointerSet global;
    return global;
}

// "limit" when present; "ignore_buttons" replaces the ignored buttons, a name
// the button table lacks giving button 0.
void onLoadPointerConfig(const EventLoadSysConfigArgListType& args)
{
    const XmlElement* section = args.root ? args.root->findChild("pointer") : nullptr;
    if (!section)
        return;
    section->readUnsigned("limit", pointerLimit(), pointerLimit());
    std::set<int>& ignored = ignoredPointerButtons();
    // Runs whenever the section exists, so a section without "ignore_buttons" leaves no button
    // ignored.
    ignored.clear();
    const char* names = section->findAttribute("ignore_buttons");
    std::string_view text = names ? names : "";
    // "mouse_left|touch" inserts 1, then 4. A trailing '|' leaves nothing to read and ends the
    // loop.
    while (!text.empty()) {
        std::size_t bar = text.find('|');
        ignored.insert(pointerButtonIdByName(text.substr(0, bar)));
        if (bar == std::string_view::npos)
            break;
        text.remove_prefix(bar + 1);
    }
}

// Nothing runs at exit: the global set's entries are dropped silently.
void onPointerShutdown(const EventShutdownArgListType&)
{
    GlobalPointerSet& global = globalSet();
    global.tracker.clear();
    global.set.reset();
    destroyAllPointers();
    newPointerActionSet().reset();
}

} // namespace

std::vector<std::unique_ptr<Pointer>>& pointerList()
{
    // Pointers still listed at exit disconnect from the tables of the events
    // they listen to, so those tables are made first and outlive the list.
    struct PointerList {
        PointerList()
        {
            Event<EventDestroyingSpriteArgListType>::listeners();
            Event<EventDestroyingLayerArgListType>::listeners();
            Event<EventLayerTransitionArgListType>::listeners();
        }
        std::vector<std::unique_ptr<Pointer>> pointers;
    };
    static PointerList list;
    return list.pointers;
}

unsigned& pointerLimit()
{
    static unsigned limit = 1;
    return limit;
}

std::set<int>& ignoredPointerButtons()
{
    static std::set<int> buttons;
    return buttons;
}

Pointer* createPointer(const std::string& kind)
{
    auto& list = pointerList();
    Pointer* pointer = nullptr;
    for (auto& candidate : list) {
        if (!candidate->active) {
            pointer = candidate.get();
            break;
        }
    }
    if (!pointer) {
        // Reached only when every slot is active, so a limit of 1 refuses a second simultaneous
        // contact. Lowering the limit later removes no slot, and existing ones can still be
        // reused.
        if (list.size() >= pointerLimit())
            return nullptr;
        // The list holds owning pointers, so growing it moves no Pointer object and addresses
        // given out earlier stay valid.
        list.push_back(std::make_unique<Pointer>());
        pointer = list.back().get();
    }
    // Set before the action set is installed, so findPointer can already find this pointer by its
    // kind.
    pointer->active = true;
    pointer->kind = kind;
    if (!defaultCursorName().empty())
        pointer->cursor.setDefaultCursor(defaultCursorName());
    if (newPointerActionSet())
        pointer->setActionSet(newPointerActionSet());
    return pointer;
}

// Every Pointer address obtained earlier dangles after this call.
void destroyAllPointers()
{
    // A pointer going away must not find itself in the list.
    std::vector<std::unique_ptr<Pointer>> gone = std::move(pointerList());
    pointerList().clear();
    gone.clear();
}

Pointer* findPointer(std::string_view pattern)
{
    if (pattern.empty())
        return nullptr;
    // An ended pointer keeps its slot with an empty kind, which "*" would
    // match; what a script does to it would land on the next contact that
    // reuses the slot.
    for (auto& pointer : pointerList())
        if (pointer->active && matchesWildcard(pattern, pointer->kind))
            return pointer.get();
    return nullptr;
}

// The order of the pieces wins over the order of the list: "touch|mouse" gives a touch pointer
// even when the mouse was created first. An empty piece finds nothing and the search goes on.
Pointer* findPointerInList(std::string_view text)
{
    for (;;) {
        std::size_t bar = text.find('|');
        if (Pointer* pointer = findPointer(text.substr(0, bar)))
            return pointer;
        if (bar == std::string_view::npos)
            return nullptr;
        text.remove_prefix(bar + 1);
    }
}

void setPointersBlocked(bool value)
{
    for (auto& pointer : pointerList())
        pointer->blocked = value;
}

void cancelAllDrags()
{
    for (auto& pointer : pointerList())
        if (pointer->active)
            pointer->cancelDrag();
}

void suppressAllGestures()
{
    // Assigned both ways: a pointer with no button held has its flag cleared, as no release would
    // come to end the suppression.
    for (auto& pointer : pointerList())
        pointer->gesturesSuppressed = pointer->isPressed();
}

const SharedPtr<ActionSet>& globalPointerActionSet()
{
    return globalSet().set;
}

ActionSetTracker& globalPointerTracker()
{
    return globalSet().tracker;
}

void setGlobalPointerActionSet(SharedPtr<ActionSet> set)
{
    GlobalPointerSet& global = globalSet();
    // The reset comes while the old set is still held, since the assignment below may drop its
    // last reference. Passing the current set again skips the assignment but still restarts its
    // entries.
    global.tracker.reset(true);
    if (!(global.set == set))
        global.set = std::move(set);
    if (global.set) {
        Context empty;
        global.set->start(&empty, &global.tracker);
    }
}

SharedPtr<ActionSet>& newPointerActionSet()
{
    static SharedPtr<ActionSet> set;
    return set;
}

void setActionSetAllPointers(const SharedPtr<ActionSet>& set)
{
    for (auto& pointer : pointerList())
        if (pointer->active)
            pointer->setActionSet(set);
}

void refreshPointersOverSprite(Sprite* sprite)
{
    for (auto& pointer : pointerList()) {
        // Compares the last pressed sprite, not the hovered one, so a pointer released long ago is
        // refreshed too. The sprite must not be null, because a pointer without a press would
        // match it.
        if (pointer->pressedSprite != sprite)
            continue;
        pointer->spriteTracker.reset(true);
        // A disabled sprite gets only the reset; its tracking starts again at a refresh made once
        // it is enabled.
        if (sprite->enabled)
            sprite->startActionSet(pointer.get(), pointer->pressedContainer);
    }
}

void refreshPointersOverLayer(SpriteContainer* container)
{
    for (auto& pointer : pointerList()) {
        if (pointer->pressedContainer != container)
            continue;
        pointer->containerTracker.reset(true);
        container->startActionSet(pointer.get());
    }
}

void updatePointers()
{
    // Lists run by the trackers may create pointers: the list may grow.
    auto& list = pointerList();
    // Goes by index because an append may reallocate the vector and invalidate iterators. The size
    // is read again on each pass, so a pointer appended meanwhile is still updated in this tick.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->active)
            list[i]->update();
    globalSet().tracker.update();
    advanceCursorLoads();
}

void drawPointerCursors()
{
    for (auto& pointer : pointerList())
        if (pointer->drawCursor)
            pointer->cursor.draw();
}

void connectPointerHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadPointerConfig);
    connectForProcess<EventLayerTransitionArgListType>(
        [](const EventLayerTransitionArgListType&) { globalSet().tracker.restart(); });
    // The global tracker belongs to no Pointer, so it needs its own connection to forget a sprite
    // that is going away.
    connectForProcess<EventDestroyingSpriteArgListType>(
        [](const EventDestroyingSpriteArgListType& args) { globalSet().tracker.forgetSprite(args.sprite); });
    connectForProcess<EventShutdownArgListType>(onPointerShutdown);
}

} // namespace kesto
