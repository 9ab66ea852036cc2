/*
 * Judges whether a layer, a sprite or the members of a sprite set are in the shown or hidden state
 * the item wants. evaluate follows the first path given and counts the targets it finds, while
 * collectUnsolved makes the sprite and set tests again without counting. No resolved target is
 * kept between calls, so one that appears later counts from then on.
 */
#include "games/visibility_solve_items.h"

#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "script/context.h"

namespace kesto::solveItems {

VisibilityItem::VisibilityItem(const XmlElement* element, bool wantShown)
    : layerPath(element->readText("layer")), spritePath(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), wantShown_(wantShown)
{
}

SpriteSet* VisibilityItem::resolvedSet(const Context& inLayer) const
{
    // An unnamed set of the layer must not stand in for a missing attribute.
    return spriteSet.isEmpty() ? nullptr : spriteSet.resolve(inLayer);
}

bool VisibilityItem::countTarget(bool shown, int& total, int& solved) const
{
    ++total;
    if (shown != wantShown_)
        return false;
    ++solved;
    return true;
}

bool VisibilityItem::evaluate(Layer* layer, int& total, int& solved)
{
    Context inLayer{layer};
    if (!layerPath.isEmpty()) {
        SpriteContainer* target = layerPath.resolve(inLayer);
        // A path that finds nothing adds to neither figure and answers solved, so it cannot hold
        // up the state. The sprite and the set are not tried in its place.
        return !target || countTarget(target->shown, total, solved);
    }
    if (!spritePath.isEmpty()) {
        Sprite* target = spritePath.resolve(inLayer);
        return !target || countTarget(target->visible, total, solved);
    }
    SpriteSet* set = resolvedSet(inLayer);
    if (!set)
        return true;
    // When hidden is wanted, a set with one visible, one invisible and one null member adds 2 to
    // total and 1 to solved, and answers false. A set without sprites is solved.
    bool all = true;
    for (const SpriteSet::Entry& member : set->entries)
        if (member.sprite)
            all = countTarget(member.sprite->visible, total, solved) && all;
    return all;
}

void VisibilityItem::collectUnsolved(Layer* layer, std::vector<Sprite*>& out)
{
    Context inLayer{layer};
    if (!spritePath.isEmpty()) {
        Sprite* target = spritePath.resolve(inLayer);
        if (target && target->visible != wantShown_)
            out.push_back(target);
        return;
    }
    if (SpriteSet* set = resolvedSet(inLayer))
        for (const SpriteSet::Entry& member : set->entries)
            if (member.sprite && member.sprite->visible != wantShown_)
                out.push_back(member.sprite);
}

} // namespace kesto::solveItems
