#pragma once

#include "script/watched.h"

#include <string>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
class StringSprite;
struct EventDestroyingLayerArgListType;
struct EventSpriteAttributeUpdatedArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "attribute_display": the value of a sprite's named
// attribute in a string sprite, as a whole number or with up to two
// decimals. Any attribute change of any sprite refreshes it; the text is
// laid out again only when it changed. It lives until its layer goes.
class AttributeDisplay {
public:
    AttributeDisplay(SpriteContainer* layer, const XmlElement* element);
    ~AttributeDisplay();

    AttributeDisplay(const AttributeDisplay&) = delete;
    AttributeDisplay& operator=(const AttributeDisplay&) = delete;

    void refresh();

    // The sprite whose attribute is shown: "sprite", else the string sprite.
    // Either may be removed from the scene while the display lives.
    Watched<Sprite> owner;
    SpriteContainer* layer;
    Watched<Sprite> sprite;
    std::string attribute;
    bool forceInt = false;

private:
    void onAttributeUpdated(const EventSpriteAttributeUpdatedArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    int attributeConnection_ = 0;
    int layerConnection_ = 0;
};

bool createAttributeDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                            void** userData);

} // namespace screenItems
} // namespace kesto
