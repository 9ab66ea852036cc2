// The token slots of the stacks: sprites that hold card tokens and draw their
// displays.

#include "core/matches_wildcard.h"
#include "games/card_attributes.h"
#include "games/card_records.h"
#include "games/card_stack.h"
#include "scene/sprites/sprite.h"

#include <algorithm>

namespace kesto::cards {
namespace {

using resourceItems::CardToken;

// Null for a record of another kind, which lets callers walk a sprite's mixed attachments without
// casting foreign data.
CardToken* tokenData(const AttachedObject* record)
{
    return record->typeId == tokenAttachmentTypeId() ? static_cast<CardToken*>(record->data) : nullptr;
}

void drawTokenDisplay(Sprite*, const AttachedObject* record, SpriteDrawData& data)
{
    if (CardToken* token = tokenData(record))
        drawOverlay(token->display, data, data.x, data.y);
}

// A slot sprite that goes while holding a singleton lets the token go.
void releaseToken(Sprite* slot, const AttachedObject* record)
{
    CardToken* token = tokenData(record);
    // After detachToken the holder is already null, so this is skipped and just the record is
    // freed. The token itself belongs to the card tables and lives on.
    if (token && token->holder == slot) {
        token->holder = nullptr;
        token->holderStack = nullptr;
    }
    freeAttachedObject(record);
}

} // namespace

int tokenAttachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

CardToken* tokenOf(const Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    for (const AttachedObject* record : sprite->attached)
        if (CardToken* token = tokenData(record))
            return token;
    return nullptr;
}

void attachToken(Sprite* slot, Stack* stack, CardToken* token)
{
    if (!slot || !token)
        return;
    // The old slot must be released before the new holder is stored, because detachToken clears
    // both holder fields. Other tokens get a fresh record per slot and may sit in several slots at
    // once.
    if (token->singleton) {
        if (token->holder)
            detachToken(token->holder, token);
        token->holder = slot;
        token->holderStack = stack;
    }
    AttachedObject* record = newAttachedObject(tokenAttachmentTypeId(), "", token);
    record->setPostDrawHook(drawTokenDisplay);
    record->setDetachedHook(releaseToken);
    slot->pushAttached(record);
}

bool detachToken(Sprite* slot, CardToken* token)
{
    if (!slot || !token)
        return false;
    // Looks for this very token, so a slot holding a different one is left alone and the answer is
    // false.
    auto found = std::find_if(slot->attached.begin(), slot->attached.end(),
                              [token](const AttachedObject* record) { return tokenData(record) == token; });
    if (found == slot->attached.end())
        return false;
    token->holder = nullptr;
    token->holderStack = nullptr;
    slot->detach(*found);
    return true;
}

bool Stack::addToken(const std::string& tokenName)
{
    CardToken* token = resourceItems::findToken(tokenName);
    if (!token)
        return false;
    // The first free slot whose filter fits wins. With the filters "coin" and empty, the token
    // "gem" passes over the first slot and lands in the second. A singleton already in this stack
    // makes its own slot count as taken, so it moves to another free slot or the call fails.
    for (TokenSlot& slot : tokenSlots) {
        bool takes = slot.filter.empty() || matchesWildcard(slot.filter, tokenName);
        if (takes && slot.slot && !tokenOf(slot.slot)) {
            attachToken(slot.slot, this, token);
            return true;
        }
    }
    return false;
}

bool Stack::removeToken(const std::string& tokenName)
{
    CardToken* token = resourceItems::findToken(tokenName);
    if (!token)
        return false;
    // The search stops at the first slot that gives the token up, so one call removes one copy; a
    // token held in two slots takes two calls.
    return std::any_of(tokenSlots.begin(), tokenSlots.end(),
                       [token](const TokenSlot& slot) { return detachToken(slot.slot, token); });
}

bool Stack::hasToken(const std::string& tokenName) const
{
    CardToken* token = resourceItems::findToken(tokenName);
    if (!token)
        return false;
    // Compares records, not names, and changes nothing.
    return std::any_of(tokenSlots.begin(), tokenSlots.end(),
                       [token](const TokenSlot& slot) { return slot.slot && tokenOf(slot.slot) == token; });
}

} // namespace kesto::cards
