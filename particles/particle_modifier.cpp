/*
 * Holds what the particle modifiers have in common: the shape they act in, the sprite that shape
 * is tested against, and the radius and angle taken from a control sprite. The constructor turns
 * the shape's name into a test function. Each refreshControl then chooses the test sprite, and
 * isInside runs the function against it. The functions at the end recognise a modifier's
 * attachment record by its type id and give back the modifier.
 */
#include "particles/particle_modifier.h"

#include "core/xml_element.h"
#include "particles/emitter_shape.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_attachments.h"

#include <cstdlib>

namespace kesto {
namespace {

// The point in the sprite's image space; unchanged when the sprite has no
// drawn transform to invert.
void toModifierImageSpace(const Sprite* sprite, float point[2])
{
    float local[2] = {point[0], point[1]};
    if (sprite->worldToLocal(local)) {
        point[0] = local[0];
        point[1] = local[1];
    }
}

// Edges and rims are outside.
bool modifierInsideRectangle(const Sprite* sprite, float x, float y, float a, float b)
{
    float point[2] = {x, y};
    toModifierImageSpace(sprite, point);
    // The parameters are half extents: a = 10 accepts x between -10 and 10, both ends excluded.
    return -a < point[0] && point[0] < a && -b < point[1] && point[1] < b;
}

bool modifierInsideCircle(const Sprite* sprite, float x, float y, float a, float)
{
    float point[2] = {x, y};
    toModifierImageSpace(sprite, point);
    return point[0] * point[0] + point[1] * point[1] < a * a;
}

// Click mode 1 is the bounds test.
bool modifierInsideBounds(const Sprite* sprite, float x, float y, float, float)
{
    const float world[2] = {x, y};
    return sprite->hitTestWorld(world, 1);
}

bool modifierInsideHitTest(const Sprite* sprite, float x, float y, float, float)
{
    const float world[2] = {x, y};
    return sprite->hitTestWorld(world, sprite->clickMode);
}

// The origin and point shapes hold no area.
bool modifierInsideNothing(const Sprite*, float, float, float, float)
{
    return false;
}

ModifierShapeTest modifierShapeTestOf(EmitterShape shape)
{
    switch (shape) {
    case EmitterShape::kRectangle:
        return modifierInsideRectangle;
    case EmitterShape::kCircle:
        return modifierInsideCircle;
    case EmitterShape::kBounds:
        return modifierInsideBounds;
    case EmitterShape::kHitTestedBounds:
        return modifierInsideHitTest;
    case EmitterShape::kOrigin:
    case EmitterShape::kPoint:
        break;
    }
    return modifierInsideNothing;
}

} // namespace

ParticleModifier::ParticleModifier(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                                   const XmlElement& element)
    : container(createdIn), owner(ownerSprite), controlName(control)
{
    testControl = readModifierFlag(element, "test_control");
    shapeTest = modifierShapeTestOf(readShape(element, "shape", "circle", shapeA, shapeB));
}

// The optional hooks do nothing here, so a modifier overrides only those it needs; the four
// per-kind updates are pure and must be supplied.
void ParticleModifier::adjustDrawData(Sprite*, const AttachedObject*, SpriteDrawData&) {}

void ParticleModifier::postDraw(Sprite*, const AttachedObject*, SpriteDrawData&) {}

ParticleModifier::~ParticleModifier() = default;

void ParticleModifier::updatePhysicsParticles(std::vector<EmitterParticle3>&, float, float) {}

void ParticleModifier::refresh() {}

void ParticleModifier::preDraw() {}

void ParticleModifier::refreshControl()
{
    if (!owner)
        return;
    // Without a control name the radius and angle are left as they are.
    if (controlName.empty()) {
        testSprite = owner;
        return;
    }
    Sprite* control = boundSpriteOf(owner->findAttached(controlName), nullptr);
    if (control) {
        // Bounds from 20 to 120 with a scale of 1.5 give a radius of 100 * 0.75 = 75.
        IntRect bounds;
        control->getBounds(bounds);
        // In floats: the difference of two wild bounds may not fit an int.
        radius = (static_cast<float>(bounds.right) - static_cast<float>(bounds.left)) * (control->scale * 0.5f);
        angle = control->angle;
    } else {
        // Set again on each refresh, so that values from a control sprite that has since gone do
        // not linger.
        radius = 80.0f;
        angle = 0.0f;
    }
    // With the test_control flag set but no control sprite found, the shape falls back to the
    // owner.
    testSprite = control && testControl ? control : owner;
}

bool ParticleModifier::isInside(float x, float y) const
{
    // Null before the first refresh and after the sprite has gone; either way nothing is inside.
    const Sprite* sprite = testSprite.get();
    return sprite && shapeTest && shapeTest(sprite, x, y, shapeA, shapeB);
}

KestoPoint ParticleModifier::direction() const
{
    // Screen y grows downward, so up is negative.
    KestoPoint up{0.0f, -1.0f};
    up.rotate(angle);
    return up;
}

void ParticleModifier::turnOwnerToDirection() const
{
    // A quarter turn in the float the angles were always kept in.
    constexpr float kQuarterTurn = 1.5707964f;
    // A modifier angle of 0 means up, which measured from the x axis is a quarter turn back.
    if (owner)
        owner->angle = angle - kQuarterTurn;
}

bool readModifierFlag(const XmlElement& element, const char* key)
{
    const char* text = element.findAttribute(key);
    // Only a leading integer counts: "2" and "-1" are true, while "true" parses as 0 and is false.
    return text && std::atoi(text) != 0;
}

int particleModifierTypeId()
{
    // Only equality of ids matters, so the kind takes its id when first used.
    static const int id = newAttachmentTypeId();
    return id;
}

ParticleModifier* particleModifierOf(const AttachedObject* record)
{
    // The cast below checks nothing itself, so the type id has to vouch for what data points to.
    if (!record || record->typeId != particleModifierTypeId())
        return nullptr;
    return static_cast<ParticleModifier*>(record->data);
}

} // namespace kesto
