// Scale, aspect and angle of sprites and of the members of sprite sets.

#include "actions/action_target.h"
#include "actions/sprite_property_actions.h"
#include "core/angles.h"
#include "core/rect.h"
#include "core/xml_element.h"
#include "scene/sprites/sprite.h"
#include "script/angle_attribute.h"
#include "script/context.h"

#include <algorithm>

namespace kesto::actions {

SetScaleToBounds::SetScaleToBounds(const XmlElement* element) : sprite(element->readText("sprite"))
{
    // A missing width or height becomes 0, which makes its ratio in run 0 as well.
    element->readInt("width", width, 0);
    element->readInt("height", height, 0);
}

int SetScaleToBounds::run(Context* context, void**)
{
    Sprite* target = sprite.resolve(*context);
    if (!target)
        return kActionDone;
    IntRect bounds;
    target->getBounds(bounds);
    float boundsWidth = static_cast<float>(bounds.right - bounds.left);
    float boundsHeight = static_cast<float>(bounds.bottom - bounds.top);
    // The aspect stretches the width only. The sprite's current scale is no factor here, because
    // the result replaces it.
    float effectiveWidth = target->baseAspect * target->baseScale * boundsWidth;
    float effectiveHeight = target->baseScale * boundsHeight;
    // An extent of half a pixel or less has nothing to fit.
    if (effectiveWidth <= 0.5f || effectiveHeight <= 0.5f)
        return kActionDone;
    float widthRatio = static_cast<float>(width) / effectiveWidth;
    float heightRatio = static_cast<float>(height) / effectiveHeight;
    // The smaller ratio keeps both extents inside the box. Bounds of 200 x 100 with base scale 1
    // and base aspect 2 count as 400 x 100; fitted into 200 x 200 the ratios are 0.5 and 2, so the
    // scale becomes 0.5.
    target->scale = std::min(widthRatio, heightRatio);
    return kActionDone;
}

SetScale::SetScale(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set"))
{
    // Only an absent attribute takes the default, which passes through the same parser as written
    // text.
    const char* text = element->findAttribute("scale");
    scale.parse(text ? text : "1.0");
}

int SetScale::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    forEachTargetSprite(target, true, [this](Sprite* member, SpriteContainer*) {
        // The modifier is applied to each member's own scale, not to one value shared by the set.
        member->scale = scale.apply(member->scale);
    });
    return kActionDone;
}

SetAspect::SetAspect(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set"))
{
    element->readFloat("aspect", aspect, 1.0f);
}

int SetAspect::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    // Unlike the scale, the aspect is replaced outright, whatever the member had before.
    forEachTargetSprite(target, true, [this](Sprite* member, SpriteContainer*) { member->aspect = aspect; });
    return kActionDone;
}

SetAngle::SetAngle(const XmlElement* element)
    : sprite(element->readText("sprite")), spriteSet(element->readText("sprite_set")),
      baseSprite(element->readText("base_sprite"))
{
    readAngle(*element, angle);
}

// The caller chooses `baseContext`, and with it what the base reference is resolved against.
// Without a base reference the target's own angle is the start value.
void SetAngle::turn(Sprite* target, const Context& baseContext) const
{
    float base = target->angle;
    if (!baseSprite.isEmpty()) {
        const Sprite* named = baseSprite.resolve(baseContext);
        if (!named)
            return;
        base = named->angle;
    }
    // Normalizing comes last, since the modifier can leave the range: a result equal to 370
    // degrees is stored as the radians of 10 degrees.
    target->angle = normalizeAngle(angle.apply(base));
}

int SetAngle::run(Context* context, void**)
{
    ActionTarget target = chooseTarget(*context, nullptr, &spriteSet, sprite);
    // A single sprite is handled apart because its base is looked up in the context of the run.
    // Members of a set each get a context of their own below.
    if (target.kind == TargetKind::Sprite) {
        if (target.sprite)
            turn(target.sprite, *context);
        return kActionDone;
    }
    // "(sprite)" in the base of a member names the member itself.
    forEachTargetSprite(target, false, [this](Sprite* member, SpriteContainer* container) {
        // The temporary context lives until turn returns, which is long enough because turn stores
        // no reference to it.
        turn(member, Context{container, member, nullptr});
    });
    return kActionDone;
}

} // namespace kesto::actions
