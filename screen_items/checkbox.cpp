/*
 * Binds two sprites to named bool settings. A script event or letting go of a sprite leads to
 * toggle, which only calls the setters; the sprites change when an update event with a matching id
 * arrives and refresh reads the setting back. So a setting whose owner fires no update event
 * leaves the sprites as they were.
 */
#include "screen_items/checkbox.h"

#include "core/event.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/sprite.h"
#include "screen_items/checkbox_value.h"
#include "screen_items/value_table.h"
#include "script/scene_events.h"

namespace kesto::screenItems {
namespace {

// A sprite that stays where it is and toggles the checkbox when the pointer
// lets go of it.
void makeToggling(Sprite* sprite, Checkbox* checkbox)
{
    // Both ends of each axis get the same number: a sprite at (120, 45) may move from 120 to 120
    // and from 45 to 45.
    int x = floatToInt(sprite->location.x);
    int y = floatToInt(sprite->location.y);
    sprite->setDraggable(kDragMove, DragLimits{IntRect{x, x, y, y}}, [](Sprite*) {}, [](Sprite*) {},
                         [checkbox](Sprite*) { checkbox->toggle(); });
}

// Ends a press in progress the way letting go would, then makes the sprite
// an ordinary one again.
void stopToggling(Sprite* sprite)
{
    if (!sprite)
        return;
    // The callbacks are cleared only afterwards, so that a press being ended still finds them.
    sprite->stopDragging();
    sprite->onDragMove = nullptr;
    sprite->onDragStart = nullptr;
    sprite->onDragEnd = nullptr;
}

Sprite* findCheckboxSprite(const XmlElement* element, const char* attributeName, SpriteContainer* layer,
                           SpriteContainer** outContainer)
{
    *outContainer = nullptr;
    ObjectRef path(element->readText(attributeName));
    return path.resolve(Context{layer, nullptr, nullptr}, outContainer);
}

} // namespace

// A container whose sprite was not found is stored as null, so that its end does not end the
// checkbox.
Checkbox::Checkbox(SpriteContainer* layer, SpriteContainer* setLayer, Sprite* setSprite, SpriteContainer* clearedLayer,
                   Sprite* clearedSprite, unsigned values)
    : layer(layer), setLayer(setSprite ? setLayer : nullptr), setSprite(setSprite),
      clearedLayer(clearedSprite ? clearedLayer : nullptr), clearedSprite(clearedSprite), values(values)
{
    Event<EventUpdateCheckboxArgListType>::connect(this, &Checkbox::onUpdate, updateConnection_);
    Event<EventToggleCheckboxArgListType>::connect(this, &Checkbox::onToggle, toggleConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &Checkbox::onLayerDestroyed, layerConnection_);
    // In this body the names mean the raw pointer parameters, not the watched members.
    if (setSprite)
        makeToggling(setSprite, this);
    if (clearedSprite)
        makeToggling(clearedSprite, this);
    refresh();
}

Checkbox::~Checkbox()
{
    // The sprites' callbacks hold a plain pointer to this checkbox, so they must be gone before it
    // is.
    stopToggling(setSprite);
    stopToggling(clearedSprite);
    Event<EventUpdateCheckboxArgListType>::disconnect(updateConnection_);
    Event<EventToggleCheckboxArgListType>::disconnect(toggleConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

bool Checkbox::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (*userData || !element->findAttribute("value"))
        return false;
    SpriteContainer* setLayer = nullptr;
    SpriteContainer* clearedLayer = nullptr;
    Sprite* set = findCheckboxSprite(element, "set_sprite", document, &setLayer);
    Sprite* cleared = findCheckboxSprite(element, "cleared_sprite", document, &clearedLayer);
    *userData = new Checkbox(document, setLayer, set, clearedLayer, cleared,
                             parseCheckboxValueList(element->readText("value")));
    return false;
}

void Checkbox::refresh()
{
    // Stays false when no bound value is found or it has no getter, and the cleared sprite shows.
    bool value = false;
    if (const CheckboxValue* entry = checkboxValues().first(values))
        value = entry->get && entry->get();
    if (setSprite)
        setSprite->setVisible(value);
    if (clearedSprite)
        clearedSprite->setVisible(!value);
}

bool Checkbox::isSet() const
{
    // Reads the sprites, not the settings. With neither sprite left the answer is false, so toggle
    // then writes true.
    return (setSprite && setSprite->visible) || (clearedSprite && !clearedSprite->visible);
}

void Checkbox::toggle()
{
    // Worked out once, before a setter can cause a refresh. If the set sprite shows while two
    // bound values are true and false, both become false.
    bool value = !isSet();
    checkboxValues().forEach(values, [value](const CheckboxValue& entry) {
        if (entry.set)
            entry.set(value);
    });
}

void Checkbox::onUpdate(const EventUpdateCheckboxArgListType& args)
{
    // Ids are single bits: a mask of 6 answers to ids 2 and 4 but not to 1.
    if (args.id & values)
        refresh();
}

void Checkbox::onToggle(const EventToggleCheckboxArgListType& args)
{
    // Without the null test, an event with no sprite would match a missing or removed one.
    if (args.sprite && (args.sprite == setSprite.get() || args.sprite == clearedSprite.get()))
        toggle();
}

void Checkbox::onLayerDestroyed(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer || args.container == setLayer || args.container == clearedLayer)
        delete this;
}

} // namespace kesto::screenItems
