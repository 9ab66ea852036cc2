/*
 * The constructor offers sprites as candidates to the active profile's item list, and the later
 * calls ask that same list for progress. The item keeps no candidates itself, just whether it is
 * the one that counts. Shared defaults are read from the element first, then each child is
 * expanded into sprite paths and added with them. Without an active profile section, nothing is
 * offered and evaluate reports true with the counts unchanged.
 */
#include "games/item_list_solve_item.h"

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "scene/script/action_list_ref.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "state/item_list_section.h"
#include "state/profile.h"

#include <string>
#include <utility>

namespace kesto::solveItems {
namespace {

// What the item's element gives every candidate; a child may override the
// three flags.
struct CandidateLists {
    SharedPtr<ActionSet> actionSet;
    SharedPtr<ActionList> found;
    SharedPtr<ActionList> selected;
    bool key = false;
    bool altColour = false;
    bool nameless = false;
};

// The sprite paths a child names: one per member of its "sprite_set", else
// its "sprite"; none when it names neither, or a set that is not there.
std::vector<std::string> candidatePaths(const XmlElement* child, const Context& inLayer)
{
    // A child's "sprite" is ignored once "sprite_set" has text, even if that set cannot be
    // resolved.
    std::vector<std::string> paths;
    std::string setText = child->readText("sprite_set");
    if (setText.empty()) {
        std::string spritePath = child->readText("sprite");
        if (!spritePath.empty())
            paths.push_back(std::move(spritePath));
        return paths;
    }
    // Set members lacking a sprite or a container are skipped. A sprite "coin" in container "desk"
    // yields the path "desk:coin".
    if (SpriteSet* set = SpriteSetRef(setText).resolve(inLayer))
        for (const SpriteSet::Entry& member : set->entries)
            if (member.sprite && member.container)
                paths.push_back(member.container->name + ":" + member.sprite->name);
    return paths;
}

void offerCandidates(profileSections::ItemList& itemList, const XmlElement* element, const Context& inLayer,
                     const CandidateLists& lists)
{
    // A child with a set of three usable members makes three addItem calls, all with the same
    // display name, flags and lists.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        bool key = getBoolAttribute(child, "key", lists.key);
        bool altColour = getBoolAttribute(child, "alt_color", lists.altColour);
        bool nameless = getBoolAttribute(child, "nameless", lists.nameless);
        std::string displayName = child->readText("name");
        for (const std::string& path : candidatePaths(child, inLayer))
            itemList.addItem(path, lists.actionSet, lists.found, lists.selected, displayName, key, altColour,
                             nameless);
    }
}

} // namespace

ItemList::ItemList(const XmlElement* element, Layer* layer)
{
    auto* itemList = activeSection<profileSections::ItemList>();
    if (!itemList)
        return;
    const ItemListBlock* current = itemList->currentList();
    // This is decided before the item's own children are offered, so they cannot make the list
    // look filled already. Having no current list also makes the item count.
    counts = !current || current->entries.empty();
    Context inLayer{layer};
    CandidateLists lists;
    lists.key = getBoolAttribute(element, "key", false);
    lists.altColour = getBoolAttribute(element, "alt_color", false);
    lists.nameless = getBoolAttribute(element, "nameless", false);
    ActionSetRef actionSet(element->readText("action_set"), false);
    if (!actionSet.isEmpty())
        lists.actionSet = actionSet.resolve(inLayer);
    lists.found = ActionListRef(element->readText("found"), true).resolveUnlessEmpty(inLayer);
    lists.selected = ActionListRef(element->readText("selected"), false).resolveUnlessEmpty(inLayer);
    offerCandidates(*itemList, element, inLayer, lists);
}

bool ItemList::evaluate(Layer*, int& total, int& solved)
{
    auto* itemList = activeSection<profileSections::ItemList>();
    if (!itemList)
        return true;
    if (counts) {
        int all = 0;
        // countFound returns the found entries and writes the number of entries to its argument: 3
        // found of 8 adds 3 to solved and 8 to total. Items that do not count skip this, so a
        // shared list is not added twice.
        solved += itemList->countFound(all);
        total += all;
    }
    return itemList->isAllFound(true);
}

void ItemList::collectUnsolved(Layer*, std::vector<Sprite*>& out)
{
    auto* itemList = activeSection<profileSections::ItemList>();
    // The same flag guards this, keeping a shared list's sprites from being collected once per
    // item.
    if (counts && itemList)
        itemList->collectUnfoundSprites(out);
}

} // namespace kesto::solveItems
