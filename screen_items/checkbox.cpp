#include "screen_items/checkbox.h"

#include "core/event.h"
#include "scene/sprites/sprite.h"
#include "screen_items/checkbox_value.h"
#include "script/scene_events.h"

namespace kesto::screenItems {
namespace {

// The ids of the mask, lowest first.
template <class Visit>
void forEachValue(unsigned values, Visit visit)
{
    for (unsigned bit = 0; bit < 32; ++bit)
        if (values & (1u << bit))
            visit(1u << bit);
}

} // namespace

Checkbox::Checkbox(SpriteContainer* layer, SpriteContainer* setLayer, Sprite* setSprite, SpriteContainer* clearedLayer,
                   Sprite* clearedSprite, unsigned values)
    : layer(layer), setLayer(setSprite ? setLayer : nullptr), setSprite(setSprite),
      clearedLayer(clearedSprite ? clearedLayer : nullptr), clearedSprite(clearedSprite), values(values)
{
    Event<EventUpdateCheckboxArgListType>::connect(this, &Checkbox::onUpdate, updateConnection_);
    Event<EventToggleCheckboxArgListType>::connect(this, &Checkbox::onToggle, toggleConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &Checkbox::onLayerDestroyed, layerConnection_);
    refresh();
}

Checkbox::~Checkbox()
{
    Event<EventUpdateCheckboxArgListType>::disconnect(updateConnection_);
    Event<EventToggleCheckboxArgListType>::disconnect(toggleConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

void Checkbox::refresh()
{
    bool value = false;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if (values & (1u << bit)) {
            const CheckboxValue* entry = checkboxValueById(1u << bit);
            value = entry && entry->get && entry->get();
            break;
        }
    }
    if (setSprite)
        setSprite->setVisible(value);
    if (clearedSprite)
        clearedSprite->setVisible(!value);
}

bool Checkbox::isSet() const
{
    return (setSprite && setSprite->visible) || (clearedSprite && !clearedSprite->visible);
}

void Checkbox::toggle()
{
    bool value = !isSet();
    forEachValue(values, [value](unsigned id) {
        const CheckboxValue* entry = checkboxValueById(id);
        if (entry && entry->set)
            entry->set(value);
    });
}

void Checkbox::onUpdate(const EventUpdateCheckboxArgListType& args)
{
    if (args.id & values)
        refresh();
}

void Checkbox::onToggle(const EventToggleCheckboxArgListType& args)
{
    if (args.sprite && (args.sprite == setSprite.get() || args.sprite == clearedSprite.get()))
        toggle();
}

void Checkbox::onLayerDestroyed(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer || args.container == setLayer || args.container == clearedLayer)
        delete this;
}

} // namespace kesto::screenItems
