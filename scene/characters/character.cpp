/*
 * Builds a figure, hangs it on a sprite and draws it. addCharacter enters it in the map and the
 * layer stack; when its document has loaded, the loader calls createBody, which makes the body and
 * attaches it through moveAnchor. The anchor's hook then draws the body and, on being detached,
 * clears the anchor and the space, so the order of detaching matters. Without an anchor, or during
 * a drag, draw shows the body itself.
 */
#include "scene/characters/character.h"

#include "core/element_registries.h"
#include "core/event.h"
#include "core/float_convert.h"
#include "core/startup_hooks.h"
#include "core/vector2.h"
#include "core/xml_element.h"
#include "scene/characters/character_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/point_conversion.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/flipbook_sprite.h"

#include <utility>

namespace kesto {
namespace {

void onAddCharacter(const EventAddCharacterArgListType& args)
{
    Character* character = addCharacter(args.name, args.container, args.sprite);
    character->bindName = args.bindName;
}

} // namespace

Character::Character(std::string name, SpriteContainer* standsIn, Sprite* anchoredTo)
    : SpriteContainer(std::move(name), true), loader(this, characterRegistry()), space(standsIn), anchor(anchoredTo),
      // The hook is no attachment kind that anything looks for: it has no type.
      anchorHook(newAttachedObject(0, "", nullptr))
{
    // A character has no sprite file and no sprite points of its own.
    loadState = 3;
    // Runs only after loading, so the body is null until then, and methods such as setLocation
    // test for that.
    loader.completion = [](SpriteContainer* owner) { static_cast<Character*>(owner)->createBody(); };
    anchorHook->setPostDrawHook(
        [this](Sprite*, const AttachedObject*, SpriteDrawData&) { drawBodyOnAnchor(); });
}

Character::~Character()
{
    // The body is unbound first, because detaching the hook runs its callback and clears the
    // anchor. The hook is freed only after it has been taken off the sprite.
    if (anchor) {
        if (body)
            anchor->detachBoundSprite(body);
        anchor->detach(anchorHook);
    }
    freeAttachedObject(anchorHook);
    auto& characters = characterMap();
    auto entry = characters.find(name);
    if (entry != characters.end() && entry->second == this)
        characters.erase(entry);
}

bool Character::isLoading()
{
    return !loader.done;
}

bool Character::loadStep()
{
    return loader.loadStep();
}

void Character::unload()
{
    loader.unload();
}

std::string Character::dataFilePath() const
{
    return "kesto_win\\characters\\" + name + ".kls";
}

void Character::readAttributes(const XmlElement* root)
{
    std::uint32_t newWidth = 0;
    std::uint32_t newHeight = 0;
    root->readUnsigned("width", newWidth, 0);
    root->readUnsigned("height", newHeight, 0);
    setBackground(nullptr, newWidth, newHeight);
}

void Character::createBody()
{
    auto* created = new FlipbookSprite(clock);
    created->setName("!char sprite!");
    addSprite(created, nullptr);
    defaultSprite = created;
    body = created;
    if (anchor) {
        body->location = convertPoint(space, anchor->location, this);
        // The constructor only recorded the anchor; this hangs the hook on it. Both arguments
        // become plain pointers, so they survive the clearing of the members inside.
        moveAnchor(anchor, space);
    } else {
        // The middle of the container: 200 by 100 gives (100, 50).
        body->location = KestoPoint{static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    }
    // An empty or "(layer)" field layer is the layer the character stands in.
    fieldContainer = fieldLayer.resolve(Context{space, anchor});
    animName = "idle";
    animLoop = true;
    applyAnimation();
}

void Character::moveAnchor(Sprite* newAnchor, SpriteContainer* newSpace)
{
    // Taking the hook off clears the anchor and the space.
    if (anchor) {
        if (!bindName.empty())
            anchor->detachBoundSprite(body);
        anchor->detach(anchorHook);
    }
    // Set after the detaching, whose callback would otherwise wipe the new values.
    space = newSpace;
    anchor = newAnchor;
    if (!newAnchor)
        return;
    anchorHook->setDetachedHook([this](Sprite*, const AttachedObject*) {
        space = nullptr;
        anchor = nullptr;
    });
    newAnchor->pushAttached(anchorHook);
    if (!bindName.empty())
        newAnchor->bindSprite(this, body, bindName);
}

bool Character::isDragged() const
{
    return body && body->dragMode != 0 && body->pressCount > 0;
}

void Character::drawBodyOnAnchor()
{
    if (!body || bodyHidden || isDragged() || isLoading())
        return;
    // This runs in the middle of the anchor's drawing, so the character's view is put in place for
    // the body alone and the space's view restored for what follows.
    useView();
    body->draw();
    if (space)
        space->useView();
}

bool Character::draw(SpriteContainer* cover)
{
    if (isLoading())
        return false;
    // An anchored body is left to the hook, since drawing it here too would show it twice.
    if (bodyHidden || (anchor && !isDragged()) || (space && !space->shown))
        return true;
    return SpriteContainer::draw(cover);
}

int Character::moveDuration(Sprite* sprite, KestoPoint target, SpriteContainer* targetSpace, int duration,
                            KestoPoint* delta)
{
    // The base call is made for the offset alone and its time is dropped. A distance of 300 at
    // speed 150 gives 300 x 1000 / 150 = 2000 milliseconds.
    KestoPoint offset;
    SpriteContainer::moveDuration(sprite, target, targetSpace, duration, &offset);
    if (delta)
        *delta = offset;
    // Without a speed to move at the move is immediate: the time would
    // divide by zero (or come out negative).
    if (duration == 0 || !(speed > 0.0f))
        return 0;
    return floatToInt(static_cast<double>(Vector2::of(offset).length()) * 1000.0 * speedReciprocal);
}

KestoPoint Character::getLocation() const
{
    return body ? body->location : KestoPoint{};
}

void Character::setLocation(KestoPoint point)
{
    if (body)
        body->location = point;
}

void Character::setAngle(float value)
{
    if (body)
        body->angle = value;
}

std::map<std::string, Character*, std::less<>>& characterMap()
{
    static std::map<std::string, Character*, std::less<>> characters;
    return characters;
}

Character* findCharacter(std::string_view name)
{
    auto& characters = characterMap();
    auto entry = characters.find(name);
    return entry != characters.end() ? entry->second : nullptr;
}

bool isCharacter(const SpriteContainer* container)
{
    return dynamic_cast<const Character*>(container) != nullptr;
}

Character* addCharacter(const std::string& name, SpriteContainer* space, Sprite* anchor)
{
    auto* character = new Character(name, space, anchor);
    // A second character of the same name takes over the entry; the earlier one is not deleted
    // here, and its destructor leaves the entry alone.
    characterMap()[name] = character;
    LayerStack::insert(character, nullptr);
    return character;
}

void connectCharacterHooks()
{
    connectForProcess<EventAddCharacterArgListType>(onAddCharacter);
}

} // namespace kesto
