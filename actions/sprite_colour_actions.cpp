// Colour and alpha of layers, sprites and the members of sprite sets.

#include "actions/action_target.h"
#include "actions/sprite_property_actions.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/sprite.h"
#include "script/context.h"

#include <cstdint>
#include <string>

namespace kesto::actions {

// The colour is read once, against an empty Context, so it cannot follow the context of a run.
// Absent, it is opaque white.
SetColor::SetColor(const XmlElement* element)
    : layer(element->readText("layer")), sprite(element->readText("sprite")),
      spriteSet(element->readText("sprite_set")), color(readColor(*element, "color", Context{}, 0xFFFFFFFFu))
{
}

int SetColor::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, &layer, &spriteSet, sprite);
    if (target.kind == TargetKind::Layer) {
        // A layer takes the colour as its tint; its sprites keep their own colours.
        if (target.layer)
            target.layer->tint = color;
        return kActionDone;
    }
    // The whole value is replaced, alpha included, unlike in SetAlpha.
    forEachTargetSprite(target, true, [this](Sprite* member, SpriteContainer*) { member->color = color; });
    return kActionDone;
}

SetAlpha::SetAlpha(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set"))
{
    std::string setText = element->readText("set");
    // A "set" that is not empty takes precedence over "sprite_set", which was parsed first.
    if (!setText.empty())
        spriteSet.parse(setText);
    element->readUnsigned("alpha", alpha, 0);
}

int SetAlpha::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    // Only the low byte of "alpha" reaches the colour.
    std::uint32_t alphaBits = (alpha & 0xFFu) << 24;
    forEachTargetSprite(target, false, [alphaBits](Sprite* member, SpriteContainer*) {
        // Alpha sits in the top byte. With alpha 128 a colour 0xFF336699 becomes 0x80336699; alpha
        // 256 has a low byte of 0 and makes it 0x00336699.
        member->color = alphaBits | (member->color & 0x00FFFFFFu);
    });
    return kActionDone;
}

} // namespace kesto::actions
