/*
 * Holds an action list until a sprite's queue has been served or a flipbook's player has reached a
 * wanted state. An empty slot marks the first run, which resolves the sprite and stores it in a
 * pooled record; later runs look only at that record. Finished and cancelled waits both go through
 * endWait, so a record is given back once.
 */
#include "scene/script/waiting_actions.h"

#include "core/xml_element.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/record_pool.h"
#include "script/watched.h"

#include <optional>
#include <string>

namespace kesto::actions {
namespace {

struct SpriteWaitRecord {
    Watched<Sprite> sprite;
};

RecordPool<SpriteWaitRecord>& waitPool()
{
    static RecordPool<SpriteWaitRecord> pool;
    return pool;
}

void beginWait(void** state, Sprite* found)
{
    SpriteWaitRecord* record = waitPool().take();
    record->sprite = found;
    *state = record;
}

// Ends the wait: the record goes back and the list goes on.
int endWait(void** state)
{
    // The slot is cleared along with the return, so that a later cancel cannot give the record
    // back twice and the next run starts a new wait.
    waitPool().give(static_cast<SpriteWaitRecord*>(*state));
    *state = nullptr;
    return kActionDone;
}

void cancelWait(void** state)
{
    if (*state)
        endWait(state);
}

// The sprite kept in the slot; null when it was destroyed.
Sprite* waitedSprite(void* state)
{
    return static_cast<SpriteWaitRecord*>(state)->sprite;
}

} // namespace

WaitForSprite::WaitForSprite(const XmlElement* element) : sprite(element->readText("sprite")) {}

int WaitForSprite::run(Context* context, void** state)
{
    if (!*state) {
        Sprite* found = sprite.resolve(*context);
        // With nothing to wait for, the list goes on instead of hanging.
        if (!found)
            return kActionDone;
        beginWait(state, found);
    }
    Sprite* waited = waitedSprite(*state);
    // The queue is done only once serving has passed issued: with issued at 3, serving 3 still
    // waits and serving 4 ends the wait.
    if (!waited || waited->issued < waited->serving)
        return endWait(state);
    return kActionSuspend;
}

void WaitForSprite::cancel(Context*, void** state)
{
    cancelWait(state);
}

WaitFlipbookMode::WaitFlipbookMode(const XmlElement* element)
    : flipbook(element->readText("flipbook"), FlipbookSprite::registeredKindId()),
      modes(parsePlayModes(element->readText("mode"))), name(element->readText("name"))
{
    // Remembers whether a page was given at all, so that an explicit page 0 differs from no page.
    anyPage = !element->readUnsigned("page", page, 0);
}

int WaitFlipbookMode::run(Context* context, void** state)
{
    if (!*state) {
        // This checked cast is what makes the static_cast on later runs valid, as only a
        // FlipbookSprite gets into the record.
        auto* found = dynamic_cast<FlipbookSprite*>(flipbook.resolveTyped(*context));
        if (!found)
            return kActionDone;
        beginWait(state, found);
    }
    auto* waited = static_cast<FlipbookSprite*>(waitedSprite(*state));
    if (!waited)
        return endWait(state);
    std::optional<std::string> pageName;
    // Evaluated again on each run, so the wanted page name can change during the wait. An empty
    // expression leaves it unset, which differs from asking for an empty name.
    if (!name.isEmpty())
        pageName = name.evaluate(*context);
    if (!waited->player.isInModeAndPage(modes, pageName, anyPage ? std::nullopt : std::optional(page)))
        return kActionSuspend;
    return endWait(state);
}

void WaitFlipbookMode::cancel(Context*, void** state)
{
    cancelWait(state);
}

std::size_t waitRecordCount()
{
    return waitPool().takenCount();
}

} // namespace kesto::actions
