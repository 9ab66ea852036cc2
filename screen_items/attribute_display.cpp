/*
 * Keeps the text of a string sprite in step with one named attribute. The constructor finds both
 * sprites, connects to attribute changes and to the end of the layer, and writes the first text.
 * From then on each attribute event leads back to refresh, which reads the value afresh instead of
 * taking it from the event. The display deletes itself when its layer is destroyed.
 */
#include "screen_items/attribute_display.h"

#include "core/bool_attribute.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/string_sprite.h"
#include "script/scene_events.h"

namespace kesto::screenItems {
namespace {

// Decimals shown without force_int.
constexpr unsigned kShownDecimals = 2;

} // namespace

AttributeDisplay::AttributeDisplay(SpriteContainer* owningLayer, const XmlElement* element)
    : layer(owningLayer), attribute(element->readText("attribute")),
      forceInt(getBoolAttribute(element, "force_int", false))
{
    Context inLayer{layer, nullptr, nullptr};
    // The cast gives null for a sprite of another kind, which is what lets refresh use
    // static_cast.
    auto* text = dynamic_cast<StringSprite*>(
        ObjectRef(element->readText("string"), StringSprite::registeredKindId()).resolveTyped(inLayer));
    sprite = text;
    const char* ownerPath = element->findAttribute("sprite");
    // A "sprite" path that resolves to null does not fall back to the string sprite; refresh then
    // writes 0.
    owner = ownerPath ? ObjectRef(ownerPath).resolve(inLayer) : text;
    if (text)
        text->showEntryText = getBoolAttribute(element, "append", false);
    Event<EventSpriteAttributeUpdatedArgListType>::connect(this, &AttributeDisplay::onAttributeUpdated,
                                                           attributeConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &AttributeDisplay::onDestroyingLayer, layerConnection_);
    refresh();
}

AttributeDisplay::~AttributeDisplay()
{
    // Both connections refer to this object, so they must end with it.
    Event<EventSpriteAttributeUpdatedArgListType>::disconnect(attributeConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
}

void AttributeDisplay::refresh()
{
    if (!sprite)
        return;
    float value = 0.0f;
    if (owner) {
        // Read without making an entry: a display must not give the owner
        // attributes it never had.
        auto found = owner->attributes.find(attribute);
        if (found != owner->attributes.end())
            value = found->second;
    }
    std::u16string text;
    appendSignedNumber(text, value, u",", forceInt ? 0 : kShownDecimals);
    setPrefixText(static_cast<StringSprite*>(sprite.get()), text);
}

void AttributeDisplay::onAttributeUpdated(const EventSpriteAttributeUpdatedArgListType&)
{
    refresh();
}

void AttributeDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // Nothing may touch a member after the deletion.
    if (args.container == layer)
        delete this;
}

bool createAttributeDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*,
                            void** userData)
{
    if (!*userData)
        *userData = new AttributeDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
