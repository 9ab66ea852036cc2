/*
 * Keeps a column of text sprites in step with the item list of the active profile. The constructor
 * resolves sprites, styles and action lists once and connects four events; from then on an update
 * event runs refresh, which rewrites the lines, the count and the empty-list sprite. refresh also
 * stores allFoundInView, which onFoundAllInView later reads, so that answer is as old as the last
 * refresh. createItemListDisplay puts the display on the heap, and onDestroyingLayer deletes it
 * along with its layer.
 */
#include "screen_items/item_list_display.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/number_text.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "script/scene_events.h"
#include "state/flags_section.h"
#include "state/item_list_section.h"
#include "state/profile.h"

#include <cstring>
#include <iterator>

namespace kesto::screenItems {
namespace {

StringSprite* itemListText(Sprite* sprite)
{
    return sprite && sprite->kindId() == StringSprite::registeredKindId() ? static_cast<StringSprite*>(sprite)
                                                                           : nullptr;
}

struct StyleDefault {
    const char* element;
    std::uint32_t color;
};

// The style elements and their colours, in the order of ItemListStyleKind.
constexpr StyleDefault kStyleDefaults[] = {
    {"found_color", 0xFF808080u},
    {"other_layer", 0xFF808080u},
    {"alt_color", 0xFF8080FFu},
    {"current_layer", 0xFFFFFFFFu},
};
// The kind is the index into both this table and the styles array, so a new kind needs a row here.
// The assertion checks the number of rows, not their order.
static_assert(std::size(kStyleDefaults) == static_cast<std::size_t>(ItemListStyleKind::kCount));

// Without the element a line gets the default colour, no style flags and an empty showFlag, which
// applyStyle takes as leave to show the entry text.
ItemListStyle readItemListStyle(const XmlElement* element, const StyleDefault& defaults, const Context& inLayer)
{
    ItemListStyle style;
    style.color = defaults.color;
    if (!element)
        return style;
    style.color = readColor(*element, "color", inLayer, defaults.color);
    style.flags = parseTextStyleFlags(0, *element);
    style.showFlag = element->readText("show_flag");
    return style;
}

// The shown container highest on the stack that holds an item of the list.
SpriteContainer* containerInView(const profileSections::ItemList& list)
{
    // The second result of countInLayer is not used here. When no shown container holds an item,
    // refresh goes on with a null view.
    for (SpriteContainer* container = LayerStack::top(); container; container = LayerStack::below(container)) {
        int found = 0;
        if (container->shown && list.countInLayer(container, found) != 0)
            return container;
    }
    return nullptr;
}

} // namespace

ItemListDisplay::ItemListDisplay(SpriteContainer* owner, const XmlElement* element) : layer(owner)
{
    const Context inLayer{layer, nullptr, nullptr};
    const int textKind = StringSprite::registeredKindId();
    // Members and children that name no string sprite add no line.
    if (const char* setName = element->findAttribute("sprite_set")) {
        // The order of the set's entries becomes the order of the lines. Once the attribute is
        // present the string children are not read, even if the set does not resolve.
        if (SpriteSet* set = SpriteSetRef(setName).resolve(inLayer))
            for (const SpriteSet::Entry& member : set->entries)
                if (itemListText(member.sprite))
                    texts.emplace_back(member.sprite);
    } else {
        for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
            if (std::strcmp(child->name, "string") == 0 && child->findAttribute("name"))
                if (Sprite* text = ObjectRef(child->readText("name"), textKind).resolveTyped(inLayer))
                    texts.emplace_back(text);
    }
    if (const char* countName = element->findAttribute("count"))
        count = ObjectRef(countName, textKind).resolveTyped(inLayer);
    if (const char* noItemsName = element->findAttribute("no_items"))
        noItems = ObjectRef(noItemsName).resolveTyped(inLayer);
    for (std::size_t kind = 0; kind < styles.size(); ++kind) {
        const XmlElement* child = element->firstChild;
        while (child && std::strcmp(child->name, kStyleDefaults[kind].element) != 0)
            child = child->nextSibling;
        styles[kind] = readItemListStyle(child, kStyleDefaults[kind], inLayer);
    }
    onlyOtherActions = ActionListRef(element->readText("only_other_actions"), false).resolveUnlessEmpty(inLayer);
    hasCurrentActions = ActionListRef(element->readText("has_current_actions"), false).resolveUnlessEmpty(inLayer);
    // The destructor hands these ids back to disconnect; a connection left behind would call into
    // a deleted display.
    Event<EventUpdateItemListArgListType>::connect(this, &ItemListDisplay::onUpdateItemList, updateId_);
    Event<EventDestroyingLayerArgListType>::connect(this, &ItemListDisplay::onDestroyingLayer, layerId_);
    Event<EventFoundAllInViewArgListType>::connect(this, &ItemListDisplay::onFoundAllInView, foundAllId_);
    Event<EventDestroyingSpriteArgListType>::connect(this, &ItemListDisplay::onDestroyingSprite, spriteId_);
}

ItemListDisplay::~ItemListDisplay()
{
    Event<EventUpdateItemListArgListType>::disconnect(updateId_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerId_);
    Event<EventFoundAllInViewArgListType>::disconnect(foundAllId_);
    Event<EventDestroyingSpriteArgListType>::disconnect(spriteId_);
}

// With more entries than lines, complete entries make room for the others
// and only the listed entries can be found; a destroyed line still takes its
// entry, so the entries' actions follow the lines as laid out.
void ItemListDisplay::refresh()
{
    auto* list = activeSection<profileSections::ItemList>();
    SpriteContainer* view = list ? containerInView(*list) : nullptr;
    const ItemListBlock* block = list ? list->currentList() : nullptr;
    const std::size_t entries = block ? block->entries.size() : 0;
    const bool moreEntries = entries > texts.size();
    std::size_t i = 0;
    int listed = 0;
    int current = 0;
    int other = 0;
    for (const Watched<Sprite>& line : texts) {
        StringSprite* text = itemListText(line);
        // The bound is tested before the access, as i can reach the end while lines remain. With
        // entries A (complete), B and C and two lines, the first line skips to B at i = 1, the
        // second shows C at i = 2, and i leaves the loop as 3.
        if (moreEntries)
            while (i < entries && block->entries[i].complete())
                ++i;
        ItemListEntryInfo info;
        if (list && list->getEntryInfo(i, view, info)) {
            ++listed;
            // An earlier refresh may have disabled this entry while it lay beyond the last line;
            // now that it is listed it must be findable again.
            if (moreEntries)
                list->restoreEntry(i);
            ItemListStyleKind kind = ItemListStyleKind::kFound;
            std::u16string suffix;
            if (info.found < info.records) {
                const int left = info.records - info.found;
                // With 5 records and 2 found, left is 3 and the suffix is " x3"; a single item
                // left gets no suffix.
                if (left != 1) {
                    suffix.push_back(u' ');
                    suffix.push_back(u'x');
                    appendGroupedNumber(suffix, static_cast<std::uint32_t>(left), u"", 0);
                }
                // The order of the tests sets the priority: an item in view outranks the
                // alternative colour, which outranks other layers. Alternative entries raise
                // neither current nor other, so on their own they do not make onlyOther true.
                if (info.firstUnfoundInView) {
                    kind = ItemListStyleKind::kCurrentLayer;
                    ++current;
                } else if (info.altColour) {
                    kind = ItemListStyleKind::kAlternative;
                } else {
                    kind = ItemListStyleKind::kOtherLayer;
                    ++other;
                }
            }
            if (text) {
                text->setString(info.displayName);
                text->setEnabled(info.firstUnfoundInView != nullptr);
                if (info.firstUnfoundInView)
                    text->setSurrogate(view, info.firstUnfoundInView);
                setSuffixText(text, suffix);
                applyStyle(text, kind);
            }
        } else if (text) {
            text->setString("");
            setSuffixText(text, u"");
            text->setEnabled(false);
        }
        ++i;
    }
    // i is now the first entry that no line has reached, and a false return from disableEntry ends
    // the loop. Without the test for empty texts, a display with no lines would disable the whole
    // list.
    if (list && !texts.empty() && moreEntries)
        for (std::size_t j = i; list->disableEntry(j); ++j) {
        }
    if (StringSprite* left = itemListText(count)) {
        const int completed = list ? list->countCompletedEntries() : 0;
        std::u16string digits;
        appendGroupedNumber(digits, static_cast<std::uint32_t>(entries - static_cast<std::size_t>(completed)), u",",
                            3);
        setPrefixText(left, digits);
    }
    if (noItems)
        noItems->setVisible(!texts.empty() && listed == 0);
    allFoundInView = current == 0 && listed > 0;
    const bool nowOnlyOther = allFoundInView && other > 0;
    // The lists run on a change of state, not on each refresh; as onlyOther starts false, a first
    // refresh with items in view runs nothing. The new state is stored before the run, so a
    // refresh set off by the actions compares against it.
    if (nowOnlyOther != onlyOther) {
        onlyOther = nowOnlyOther;
        const SharedPtr<ActionList>& actions = onlyOther ? onlyOtherActions : hasCurrentActions;
        if (actions)
            runActionList(Context{layer, nullptr, nullptr}, nullptr, nullptr, actions, nullptr);
    }
}

// Marks the text dirty only when the style flags or the entry-text state differ; the colour is
// written without it.
void ItemListDisplay::applyStyle(StringSprite* text, ItemListStyleKind kind) const
{
    const ItemListStyle& style = styles[static_cast<std::size_t>(kind)];
    text->color = style.color;
    if (text->styleFlags != style.flags) {
        text->styleFlags = style.flags;
        text->dirty = true;
    }
    const bool showEntry = style.showFlag.empty() || activeFlagIsSet(style.showFlag);
    if (text->showEntryText != showEntry) {
        text->showEntryText = showEntry;
        text->dirty = true;
    }
}

void ItemListDisplay::onUpdateItemList(const EventUpdateItemListArgListType&)
{
    refresh();
}

// Can turn the shared answer to false but not back to true, so a false from another listener
// stands.
void ItemListDisplay::onFoundAllInView(const EventFoundAllInViewArgListType& args)
{
    if (!allFoundInView && args.allFound)
        *args.allFound = false;
}

void ItemListDisplay::onDestroyingSprite(const EventDestroyingSpriteArgListType& args)
{
    // Drops the link to the sprite being destroyed; the line keeps its text and colour until the
    // next refresh.
    for (const Watched<Sprite>& line : texts)
        if (line && line->surrogate == args.sprite)
            line->setSurrogate(nullptr, nullptr);
}

void ItemListDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container == layer)
        delete this;
}

bool createItemListDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // userData carries the display from call to call, so a later call with it set creates nothing.
    if (!*userData)
        *userData = new ItemListDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
