// "set_flipbook": the switch of a flipbook sprite's flipbook, which waits
// across ticks while the new pages load.

#include "actions/flipbook_actions.h"
#include "actions/timed_action.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_cache.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/record_pool.h"
#include "script/scene_events.h"

#include <string>

namespace kesto::actions {
namespace {

// Records exist only for runs that wait for loading; a flipbook that is ready at once never takes
// one.
RecordPool<SetFlipbook::ActionData>& flipbookWaitPool()
{
    static RecordPool<SetFlipbook::ActionData> pool;
    return pool;
}

// Ends a waiting run: its record goes back.
int endFlipbookWait(void** state)
{
    flipbookWaitPool().give(static_cast<SetFlipbook::ActionData*>(*state));
    *state = nullptr;
    return kActionDone;
}

} // namespace

// The event keeps the address of this record, so the record must stay where it is until its
// destructor disconnects.
SetFlipbook::ActionData::ActionData(FlipbookSprite* waited) : sprite(waited)
{
    Event<EventDestroyingSpriteArgListType>::connect(this, &ActionData::onSpriteDestroyed, connection);
}

SetFlipbook::ActionData::~ActionData()
{
    if (connection != 0)
        Event<EventDestroyingSpriteArgListType>::disconnect(connection);
}

void SetFlipbook::ActionData::onSpriteDestroyed(const EventDestroyingSpriteArgListType& args)
{
    // The event reports the destruction of any sprite, hence the comparison. Once cleared, the
    // pointer makes the next run end without touching the sprite.
    if (args.sprite == sprite)
        sprite = nullptr;
}

// Only an absent "path" becomes "objects"; one that is present but empty stays empty.
SetFlipbook::SetFlipbook(const XmlElement* element)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      path(element->findAttribute("path") ? element->readText("path") : std::string("objects")),
      object(element->readText("object")), mode(parsePlayWord(element->readText("mode")))
{
    element->readEasing(easing, easeLinear);
    std::int32_t wait = 1;
    element->readInt("wait", wait, 1);
    noWait = wait == 0;
}

std::size_t SetFlipbook::dataCount()
{
    return flipbookWaitPool().takenCount();
}

void SetFlipbook::applyMode(FlipbookSprite* sprite) const
{
    // Mode 0 leaves the sprite in whatever mode setFlipbook gave it.
    if (mode != 0)
        sprite->setMode(false, easing, mode);
}

int SetFlipbook::run(Context* context, void** state)
{
    // A later call of a waiting run: suspend while loading goes on, then apply the mode if the
    // sprite still exists and give the record back.
    if (*state) {
        FlipbookSprite* waited = static_cast<ActionData*>(*state)->sprite;
        if (waited && waited->isLoading())
            return kActionSuspend;
        if (waited)
            applyMode(waited);
        return endFlipbookWait(state);
    }
    FlipbookSprite* shown = findFlipbookSprite(flipbook, *context);
    if (!shown)
        return kActionDone;
    // An empty object text takes the flipbook off the sprite, and no mode is applied.
    if (object.isEmpty()) {
        shown->setFlipbook(SharedPtr<Flipbook>(), 0, 0);
        return kActionDone;
    }
    SharedPtr<Flipbook> pages = getFlipbook(path.evaluate(*context), object.evaluate(*context));
    // Asked before the move below, which leaves the pointer empty.
    bool loading = pages->isLoading();
    shown->setFlipbook(std::move(pages), 0, 0);
    if (!loading) {
        applyMode(shown);
        return kActionDone;
    }
    *state = flipbookWaitPool().take(shown);
    // With "wait" 0 the run detaches instead of suspending; its record stays, so the mode is still
    // applied after loading.
    return noWait ? kActionDetach : kActionSuspend;
}

void SetFlipbook::cancel(Context*, void** state)
{
    // The record goes back but the mode is not applied; the new flipbook stays on the sprite.
    endFlipbookWait(state);
}

bool SetFlipbook::refersTo(Context*, void** state, SpriteContainer* container)
{
    return *state && spriteIn(static_cast<ActionData*>(*state)->sprite, container);
}

} // namespace kesto::actions
