#include "actions/glow_actions.h"

#include "actions/sprite_or_set_targets.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/sprites/sprite.h"
#include "script/glow_size_attribute.h"

namespace kesto::actions {

SetGlow::SetGlow(const XmlElement* element)
    : sprite(element->readText("sprite")), members(element->readText("sprite_set")),
      color(readColor(*element, "color", Context{}, 0)), size(readGlowSize(*element))
{
}

int SetGlow::run(Context* context, void**)
{
    forEachSpriteOrMember(*context, sprite, members, [this](Sprite& target) {
        target.glowColor = color;
        target.glowSize = size.apply(target.glowSize);
    });
    return kActionDone;
}

SetSolidOuterGlow::SetSolidOuterGlow(const XmlElement* element, bool solid)
    : solid(solid), sprite(element->readText("sprite")), members(element->readText("sprite_set"))
{
}

int SetSolidOuterGlow::run(Context* context, void**)
{
    forEachSpriteOrMember(*context, sprite, members, [this](Sprite& target) { target.glowInside = solid; });
    return kActionDone;
}

IfHasGlow::IfHasGlow(const XmlElement* element)
    : ConditionalAction(element), sprite(element->readText("sprite")), members(element->readText("sprite_set"))
{
}

bool IfHasGlow::allGlow(const Context& context, bool& resolved) const
{
    bool glowing = true;
    resolved = forEachSpriteOrMember(context, sprite, members, [&glowing](Sprite& target) {
        glowing = glowing && (target.glowColor >> 24) != 0;
    });
    return resolved && glowing;
}

int IfHasGlow::run(Context* context, void** state)
{
    bool resolved = false;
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
