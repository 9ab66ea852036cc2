/*
 * Sets the colour, size and style of sprite glows and branches on whether sprites glow. Each
 * action turns its references into an ActionTarget with chooseTarget and visits the sprites with
 * forEachTargetSprite, so a single sprite and a set take the same path. The glow state lives in
 * the sprites; the actions keep only what was read from XML.
 */
#include "actions/glow_actions.h"

#include "actions/action_target.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/sprites/sprite.h"
#include "script/glow_size_attribute.h"

namespace kesto::actions {

// The colour is read here with an empty context, so it is fixed for the life of the action and
// cannot follow the run's context.
SetGlow::SetGlow(const XmlElement* element)
    : sprite(element->readText("sprite")), members(element->readText("sprite_set")),
      color(readColor(*element, "color", Context{}, 0)), size(readGlowSize(*element))
{
}

int SetGlow::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &members, sprite);
    forEachTargetSprite(target, false, [this](Sprite* member, SpriteContainer*) {
        member->glowColor = color;
        // The modifier works on each member's present size, so repeated runs add up: doubling
        // takes 1.5 to 3, and to 6 on the next run.
        member->glowSize = size.apply(member->glowSize);
    });
    return kActionDone;
}

SetSolidOuterGlow::SetSolidOuterGlow(const XmlElement* element, bool solid)
    : solid(solid), sprite(element->readText("sprite")), members(element->readText("sprite_set"))
{
}

int SetSolidOuterGlow::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &members, sprite);
    // Only the style changes; a sprite whose glow colour has zero alpha still does not glow.
    forEachTargetSprite(target, false, [this](Sprite* member, SpriteContainer*) { member->glowInside = solid; });
    return kActionDone;
}

IfHasGlow::IfHasGlow(const XmlElement* element)
    : ConditionalAction(element), sprite(element->readText("sprite")), members(element->readText("sprite_set"))
{
}

bool IfHasGlow::allGlow(const Context& context, bool& resolved) const
{
    bool glowing = true;
    ActionTarget target = chooseTarget(context, nullptr, &members, sprite);
    resolved = target.resolved();
    forEachTargetSprite(target, false, [&glowing](Sprite* member, SpriteContainer*) {
        // The top byte is the alpha: 0x80FF0000 gives 0x80 and glows, 0x00FF0000 gives 0 and does
        // not.
        glowing = glowing && (member->glowColor >> 24) != 0;
    });
    return resolved && glowing;
}

int IfHasGlow::run(Context* context, void** state)
{
    bool resolved = false;
    // An empty state slot means a fresh run, the only time the target is checked. A run already
    // under way must go on to the base class even if its target has since gone, or its list would
    // be left unfinished.
    if (!*state) {
        allGlow(*context, resolved);
        if (!resolved)
            return kActionDone;
    }
    return ConditionalAction::run(context, state);
}

bool IfHasGlow::test(Context* context)
{
    bool resolved = false;
    return allGlow(*context, resolved);
}

} // namespace kesto::actions
