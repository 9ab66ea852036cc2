/*
 * Hangs card attributes on card sprites as attachment records, runs their effects and draws their
 * displays over the card. attachAttribute makes a record whose data is the attribute, and the
 * other functions get back to it through attributeOf, which goes by the record's type id.
 * forEachAttribute walks a card's records and passes each to a handler such as runPhaseEffect,
 * whose answer names the next phase. resolveDisplays has to fill the display pointers before a
 * display can be drawn, and clearDisplays empties them again.
 */
#include "games/card_attributes.h"

#include "core/color.h"
#include "games/card_effects.h"
#include "games/card_records.h"
#include "games/card_tables.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <vector>

namespace kesto::cards {
namespace {

using resourceItems::CardAttribute;
using resourceItems::CardToken;

void drawAttributeDisplay(Sprite* card, const AttachedObject* record, SpriteDrawData& data)
{
    CardAttribute* attribute = attributeOf(record);
    if (!attribute || !attribute->display || drawnScale(card) < 0.0f)
        return;
    // The display keeps its place on the card as the card turns and scales.
    SpriteDrawData placed = data;
    // Only x and y of the shifted copy are used; turn and colour come from the unshifted data.
    placed.applyAnchor(attribute->offsetX, attribute->offsetY);
    drawOverlay(attribute->display, data, placed.x, placed.y);
}

std::uint32_t runEffect(CardEffect* CardAttribute::*member, AttachedObject* record, Game* game, Sprite* card,
                        Stack* stack)
{
    if (CardAttribute* attribute = attributeOf(record))
        if (CardEffect* effect = attribute->*member)
            effect->execute(game, record, card, stack);
    return 0;
}

// Compares pointers without reading the record, so it can be asked about a record that has already
// been freed.
bool isAttached(const Sprite* card, const AttachedObject* record)
{
    return std::find(card->attached.begin(), card->attached.end(), record) != card->attached.end();
}

} // namespace

int attributeAttachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

CardAttribute* attributeOf(const AttachedObject* record)
{
    // The type id is checked before the cast because records of other kinds, with other data, hang
    // in the same list.
    return record && record->typeId == attributeAttachmentTypeId() ? static_cast<CardAttribute*>(record->data)
                                                                    : nullptr;
}

void attachAttribute(Sprite* card, CardAttribute* attribute)
{
    if (!card || !attribute)
        return;
    AttachedObject* record = newAttachedObject(attributeAttachmentTypeId(), "", attribute);
    record->setPostDrawHook(drawAttributeDisplay);
    // The record is freed by its own hook once detached, so no pointer to it may be used after
    // that.
    record->setDetachedHook([](Sprite*, const AttachedObject* gone) { freeAttachedObject(gone); });
    card->pushAttached(record);
}

bool hasAttribute(const Sprite* card, const CardAttribute* attribute)
{
    // A null attribute has to be refused: attributeOf gives null for records of other kinds, so
    // null would match any of them.
    if (!card || !attribute)
        return false;
    return std::any_of(card->attached.begin(), card->attached.end(),
                       [attribute](const AttachedObject* record) { return attributeOf(record) == attribute; });
}

std::uint32_t runActivateEffect(AttachedObject* record, std::uint32_t, Game* game, Sprite* card, Stack* stack)
{
    return runEffect(&CardAttribute::activate, record, game, card, stack);
}

std::uint32_t runPlaceEffect(AttachedObject* record, std::uint32_t, Game* game, Sprite* card, Stack* stack)
{
    return runEffect(&CardAttribute::place, record, game, card, stack);
}

std::uint32_t runOtherEffect(AttachedObject* record, std::uint32_t, Game* game, Sprite* card, Stack* stack)
{
    return runEffect(&CardAttribute::other, record, game, card, stack);
}

std::uint32_t runPhaseEffect(AttachedObject* record, std::uint32_t phase, Game* game, Sprite* card, Stack* stack)
{
    CardAttribute* attribute = attributeOf(record);
    if (!attribute)
        return 0;
    // The phases are those of the attribute the record carried before its
    // effect could replace it.
    const std::map<std::uint32_t, CardEffect*>& phases = attribute->phases;
    auto found = phases.find(phase);
    if (found != phases.end() && found->second)
        found->second->execute(game, record, card, stack);
    // With phases 1, 3 and 7, phase 3 runs its own effect and answers 7, phase 2 runs nothing and
    // answers 3, and phase 7 answers 0. A key found here is greater than phase, so it cannot be
    // mistaken for the 0 that means none. A key whose effect is null still counts as next.
    auto next = phases.upper_bound(phase);
    return next == phases.end() ? 0 : next->first;
}

std::uint32_t forEachAttribute(Sprite* card, AttributeHandler handler, std::uint32_t phase, Game* game,
                               Stack* stack)
{
    if (!card)
        return 0;
    // Effects start lists that may detach records or destroy the card; the
    // walk goes over the records found first, each while it is still there.
    std::vector<AttachedObject*> records;
    for (AttachedObject* record : card->attached)
        if (attributeOf(record))
            records.push_back(record);
    Watched<Sprite> alive(card);
    std::uint32_t next = 0;
    for (AttachedObject* record : records) {
        // The card is tested first because isAttached reads it. Records added during the walk are
        // not visited.
        if (!alive || !isAttached(card, record))
            continue;
        std::uint32_t answer = handler(record, phase, game, card, stack);
        // Zero means no further phase and must not win as the smallest: answers 0, 5 and 3 give 3.
        if (answer != 0 && (next == 0 || answer < next))
            next = answer;
    }
    return next;
}

void resolveDisplays(const Context& context)
{
    for (const auto& attribute : cardTable<CardAttribute>().records) {
        SpriteContainer* container = nullptr;
        Sprite* display = ObjectRef(attribute->displayRef).resolve(context, &container);
        if (!display || !container)
            continue;
        attribute->display = display;
        attribute->halfWidth = static_cast<float>(container->width) / 2.0f;
        attribute->halfHeight = static_cast<float>(container->height) / 2.0f;
        // Offsets are measured from the container's centre: in an 800 by 600 container a display
        // at (430, 280) gets the offset (30, -20).
        attribute->offsetX = display->location.x - attribute->halfWidth;
        attribute->offsetY = display->location.y - attribute->halfHeight;
    }
    for (const auto& token : cardTable<CardToken>().records)
        if (!token->displayRef.empty())
            token->display = ObjectRef(token->displayRef).resolve(context);
}

void clearDisplays()
{
    // The offsets and half sizes stay behind, but drawAttributeDisplay reads none of them while
    // display is null.
    for (const auto& attribute : cardTable<CardAttribute>().records)
        attribute->display = nullptr;
    for (const auto& token : cardTable<CardToken>().records) {
        token->display = nullptr;
        token->holder = nullptr;
        token->holderStack = nullptr;
    }
}

void drawOverlay(Sprite* display, const SpriteDrawData& host, float x, float y)
{
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    if (!display || display->buildDrawData(data, anchor) != 2 || !data.image)
        return;
    // Place and up vector are set before applyAnchor, so that the display's own anchor is applied
    // in the host's turn.
    data.x = x;
    data.y = y;
    data.upX = host.upX;
    data.upY = host.upY;
    data.applyAnchor(anchor[0], anchor[1]);
    data.color = multiplyColorsBy256(data.color, host.color);
    drawSpriteData(data);
}

float drawnScale(const Sprite* sprite)
{
    return sprite->scale * sprite->baseScale;
}

} // namespace kesto::cards
