#pragma once

#include "core/shared_ptr.h"
#include "platform/text/text_style.h"
#include "script/action_list.h"
#include "script/watched.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
class StringSprite;
struct EventDestroyingLayerArgListType;
struct EventDestroyingSpriteArgListType;
struct EventFoundAllInViewArgListType;
struct EventUpdateItemListArgListType;
struct XmlElement;

namespace screenItems {

// How a line of the item list looks: its colour, its text style, and the
// profile flag that lets it show its entry text (empty: always).
struct ItemListStyle {
    std::uint32_t color = 0xFFFFFFFF;
    TextStyleFlags flags = 0;
    std::string showFlag;
};

// The styles of a line, by what its entry has left to find.
enum class ItemListStyleKind : std::size_t {
    kFound,
    kOtherLayer,
    kAlternative,
    kCurrentLayer,
    kCount,
};

// The layer item "item_list_display": the hidden-object list of the running
// solve block in a column of string sprites, coloured by where each entry's
// items are left to find, with a count of the entries left and a sprite shown
// when nothing is listed. A line stands in for the first item of its entry
// still to be found on the screen showing, so a click on the text finds it.
class ItemListDisplay {
public:
    // Resolves the sprites and lists in the layer; the first item-list update
    // fills the lines.
    ItemListDisplay(SpriteContainer* layer, const XmlElement* element);
    ~ItemListDisplay();

    ItemListDisplay(const ItemListDisplay&) = delete;
    ItemListDisplay& operator=(const ItemListDisplay&) = delete;

    void refresh();
    void onFoundAllInView(const EventFoundAllInViewArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    SpriteContainer* layer;
    std::vector<Watched<Sprite>> texts;
    Watched<Sprite> count;
    Watched<Sprite> noItems;
    std::array<ItemListStyle, static_cast<std::size_t>(ItemListStyleKind::kCount)> styles;
    SharedPtr<ActionList> onlyOtherActions;
    SharedPtr<ActionList> hasCurrentActions;
    // The last state reported by the lists: the entries left lie only in
    // other scenes.
    bool onlyOther = false;
    bool allFoundInView = true;

private:
    void onUpdateItemList(const EventUpdateItemListArgListType& args);
    // A line whose surrogate goes stops standing in for it.
    void onDestroyingSprite(const EventDestroyingSpriteArgListType& args);
    void applyStyle(StringSprite* text, ItemListStyleKind kind) const;

    int updateId_ = 0;
    int layerId_ = 0;
    int foundAllId_ = 0;
    int spriteId_ = 0;
};

bool createItemListDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                           void** userData);

} // namespace screenItems
} // namespace kesto
