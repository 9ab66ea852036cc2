/*
 * Builds a pile of cards from its element and hangs it on a stack sprite through an attached
 * record whose data points back at the stack. Drawing and picking on that sprite reach the stack
 * through the record's hooks and pass to the top card. The constructor reads attributes first and
 * child elements after them, so a child overrides the attribute for the same list, action set or
 * condition. Sprite and stack may go in either order: the detached hook clears the sprite
 * pointers, and the destructor detaches the record if a sprite is still there.
 */
#include "games/card_stack.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "games/card_records.h"
#include "games/card_tables.h"
#include "games/card_triggers.h"
#include "scene/input/action_set.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "script/action_list.h"
#include "script/scene_events.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kesto::cards {
namespace {

// The lists, in the order a stack element names them.
constexpr std::array<std::pair<const char*, SharedPtr<ActionList> Stack::*>, 9> kStackLists = {{
    {"deal_actions", &Stack::dealActions},
    {"discard_actions", &Stack::discardActions},
    {"common_play_actions", &Stack::commonPlayActions},
    {"computer_play_actions", &Stack::computerPlayActions},
    {"player_play_actions", &Stack::playerPlayActions},
    {"common_actions", &Stack::commonActions},
    {"computer_actions", &Stack::computerActions},
    {"player_actions", &Stack::playerActions},
    {"reset_actions", &Stack::resetActions},
}};

// Lets readChild accept a list written out as a child element under the same name as its
// attribute. A null member pointer means the name is not a list.
SharedPtr<ActionList> Stack::* listNamed(const char* name)
{
    for (const auto& [listName, member] : kStackLists)
        if (std::strcmp(listName, name) == 0)
            return member;
    return nullptr;
}

// A card that is itself a stack sprite (or holds one further down) would
// draw and pick itself without end; nesting stops at this depth.
constexpr int kMaxStackNesting = 4;
// Shared by drawing and picking. Four calls may be open at once, entered at depths 0 to 3; a fifth
// finds 4 and stops.
int stackNesting = 0;

// Lowers the depth on every way out of the scope, so an early return or an exception cannot leave
// it raised and block later draws and picks.
struct NestingGuard {
    NestingGuard() { ++stackNesting; }
    ~NestingGuard() { --stackNesting; }
};

// Placement and colour are copied at each draw, so the top card follows the stack sprite without
// being moved along with it. The comparison with the host catches a card that is its own stack
// sprite; longer loops end at the nesting limit.
void drawTopCard(Sprite* host, const AttachedObject* record)
{
    auto* stack = static_cast<Stack*>(record->data);
    Sprite* card = stack->top();
    if (!card || card == host || stackNesting >= kMaxStackNesting)
        return;
    NestingGuard nested;
    card->location = host->location;
    card->scale = host->scale;
    card->aspect = host->aspect;
    card->angle = host->angle;
    card->color = host->color;
    card->draw();
}

// Copies no placement: the card is tested where it stands, as drawTopCard or a later move left it.
bool pickTopCard(Sprite* host, const AttachedObject* record, std::string_view cursorModeName, const float world[2],
                 PickResult& result, Sprite* excluded, IntPoint& grabOffset)
{
    auto* stack = static_cast<Stack*>(record->data);
    Sprite* card = stack->top();
    if (!card || card == host || stackNesting >= kMaxStackNesting)
        return false;
    NestingGuard nested;
    return card->pick(grabOffset, world, cursorModeName, result, excluded);
}

} // namespace

int stackTypeOf(const std::string& text)
{
    // The index is returned as the StackType value, so the order must match that enum:
    // "computer_hand" is at index 4, which is kComputerHand.
    static constexpr const char* kNames[] = {"common_deck",   "common_hand",     "common_discard", "computer_deck",
                                             "computer_hand", "computer_discard", "player_deck",    "player_hand",
                                             "player_discard", "field"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (text == kNames[i])
            return static_cast<int>(i);
    return kField;
}

// Any word other than "always" and "any", a misspelt one included, gives the strictest mode,
// kConditionAll.
int conditionModeOf(const std::string& text)
{
    if (text.empty() || text == "always")
        return kConditionAlways;
    return text == "any" ? kConditionAny : kConditionAll;
}

int stackAttachmentTypeId()
{
    static const int id = newAttachmentTypeId();
    return id;
}

Stack* findStack(const Sprite* sprite)
{
    if (!sprite)
        return nullptr;
    // The type id is checked before the cast because records of other kinds, such as tokens, hang
    // in the same list with other data behind them.
    for (const AttachedObject* record : sprite->attached)
        if (record->typeId == stackAttachmentTypeId())
            return static_cast<Stack*>(record->data);
    return nullptr;
}

Stack::Stack(const XmlElement* element, const Context& context, Game* owner)
    : game(owner), container(context.container), stackAttachment(stackAttachmentTypeId(), "", this)
{
    // The hooks must be in place before the record is pushed onto the sprite below. The record
    // holds this object's address, so a stack cannot be copied.
    stackAttachment.setAfterDrawHook(drawTopCard);
    stackAttachment.preHit = pickTopCard;
    stackAttachment.setDetachedHook([this](Sprite*, const AttachedObject*) {
        sprite = nullptr;
        spriteContainer = nullptr;
    });
    type = stackTypeOf(element->readText("type"));
    // The type has to be read first, as it supplies the default: piles deal automatically unless
    // they are fields.
    autoDeal = getBoolAttribute(element, "auto_deal", type != kField);
    // A stack whose sprite is not found stays inert: it is never drawn, and
    // nothing is dealt or played onto it.
    sprite = ObjectRef(element->readText("sprite")).resolve(context, &spriteContainer);
    if (sprite)
        sprite->pushAttached(&stackAttachment);
    else
        spriteContainer = nullptr;
    if (std::string conditionName = element->readText("condition"); !conditionName.empty())
        condition = findCondition(conditionName);
    actionCondition = conditionModeOf(element->readText("action_condition"));
    attributeCondition = conditionModeOf(element->readText("attribute_condition"));
    for (const auto& [name, member] : kStackLists)
        this->*member = ActionListRef(element->readText(name), true).resolveUnlessEmpty(context);
    if (std::string setText = element->readText("action_set"); !setText.empty())
        actionSet = ActionSetRef(setText, true).resolve(context);
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        readChild(child, context);
    // Taken after the children, which supply the triggers. The full list is kept so that reset can
    // arm them all again.
    activeTriggers = triggers;
    Event<EventDestroyingSpriteArgListType>::connect(this, &Stack::onDestroyingSprite, destroyingConnection_);
}

// A name that none of the tests recognises is read as a condition, so a new kind of child element
// needs its test ahead of the last branch. Token slots and triggers add up in document order,
// while a repeated child of the other kinds replaces the earlier one.
void Stack::readChild(const XmlElement* child, const Context& context)
{
    if (SharedPtr<ActionList> Stack::*member = listNamed(child->name)) {
        this->*member = makeActionList(child, true);
    } else if (std::strcmp(child->name, "computer_display") == 0) {
        computerDisplay = std::make_unique<ValueDisplay>(child, context);
    } else if (std::strcmp(child->name, "player_display") == 0) {
        playerDisplay = std::make_unique<ValueDisplay>(child, context);
    } else if (std::strcmp(child->name, "action_set") == 0) {
        actionSet = ActionSet::create(child, &context);
    } else if (std::strcmp(child->name, "trigger") == 0) {
        triggers.push_back(getTrigger(child, context));
    } else if (std::strcmp(child->name, "token_slot") == 0) {
        TokenSlot& slot = tokenSlots.emplace_back();
        slot.filter = child->readText("filter");
        slot.slot = ObjectRef(child->readText("sprite")).resolve(context);
    } else {
        // A "condition" child naming nothing registered leaves no condition.
        condition = readCondition(child);
    }
}

Stack::~Stack()
{
    Event<EventDestroyingSpriteArgListType>::disconnect(destroyingConnection_);
    if (sprite)
        sprite->detach(&stackAttachment);
    // The tokens stay in their slots, but no token may point at a stack
    // that is gone.
    for (const auto& token : cardTable<resourceItems::CardToken>().records)
        if (token->holderStack == this)
            token->holderStack = nullptr;
}

void Stack::onDestroyingSprite(const EventDestroyingSpriteArgListType& args)
{
    // The event also comes for sprites that are not in this pile; the erase then removes nothing.
    pile.erase(std::remove(pile.begin(), pile.end(), args.sprite), pile.end());
}

// The values are plain fields, so a change to them shows after this call, as in reset.
void Stack::updateDisplays()
{
    if (computerDisplay)
        computerDisplay->update(computerValue);
    if (playerDisplay)
        playerDisplay->update(playerValue);
}

} // namespace kesto::cards
