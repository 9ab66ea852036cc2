#pragma once

#include "particles/emitter_particles.h"
#include "script/context.h"
#include "script/watched.h"

#include <string>
#include <vector>

namespace kesto {

class Sprite;
class SpriteContainer;
struct AttachedObject;
struct SpriteDrawData;
struct XmlElement;

// Whether a world point lies inside a modifier's shape around the sprite,
// with the shape's two parameters.
using ModifierShapeTest = bool (*)(const Sprite* sprite, float x, float y, float a, float b);

// An object hung on a sprite that acts on the particles of the emitters
// bound to that sprite. The emitter's update calls the per-kind operation of
// its kind with all its records (free ones included; setting a record's age
// to 0 kills its particle), the update's seconds and its step factor (0.95
// to the power of the seconds), before it ages, moves and emits.
//
// A modifier acts on particles inside its shape ("shape", a circle of radius
// 80 when absent) around its test sprite: the owner, or the control sprite
// when "test_control" is set. The control sprite is the sprite bound to the
// owner under the control name; it sizes the radius and turns the angle.
class ParticleModifier {
public:
    // Without a document: no control and a shape that holds nothing.
    ParticleModifier() = default;
    ParticleModifier(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
                     const XmlElement& element);
    ParticleModifier(const ParticleModifier&) = delete;
    ParticleModifier& operator=(const ParticleModifier&) = delete;

    virtual void adjustDrawData(Sprite* host, const AttachedObject* record, SpriteDrawData& data);
    virtual void postDraw(Sprite* host, const AttachedObject* record, SpriteDrawData& data);
    virtual ~ParticleModifier();
    virtual void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float stepFactor) = 0;
    virtual void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float stepFactor) = 0;
    // Kind-3 emitters only, right after updateParticlesKind3 with the same
    // records: contacts with surfaces.
    virtual void updatePhysicsParticles(std::vector<EmitterParticle3>& records, float seconds, float stepFactor);
    // After the control values are taken, as the owner refreshes.
    virtual void refresh();
    virtual void preDraw();

    // Takes the radius, angle and test sprite from the control sprite as the
    // owner refreshes its attachments, before refresh.
    void refreshControl();
    // Whether the world point is inside the shape; never before the first
    // refreshControl.
    bool isInside(float x, float y) const;
    // The modifier's direction: up on screen turned by its angle.
    KestoPoint direction() const;
    // Turns the owner to show the direction (its angle measured from the x
    // axis).
    void turnOwnerToDirection() const;
    // Where reference resolution and action runs of the modifier happen.
    Context context() const { return Context{container.get(), owner, nullptr}; }

    // The container the modifier was created in; null once it is gone.
    Watched<SpriteContainer> container;
    // The sprite that carries the modifier, which outlives it.
    Sprite* owner = nullptr;
    // Half the control sprite's scaled width; 80 without one.
    float radius = 80.0f;
    // The control sprite's angle in radians; 0 without one.
    float angle = 0.0f;
    // The name of the owner's attachment that binds the control sprite;
    // empty for none.
    std::string controlName;
    bool testControl = false;
    // Watched: a control sprite may go between a refresh and an update.
    Watched<Sprite> testSprite;
    ModifierShapeTest shapeTest = nullptr;
    float shapeA = 0.0f;
    float shapeB = 0.0f;
};

// A modifier's flag: the attribute's integer value is not 0; false when
// absent.
bool readModifierFlag(const XmlElement& element, const char* key);

// The id of the particle-modifier attachment kind, whose data is the
// ParticleModifier.
int particleModifierTypeId();
// The modifier a record holds; null for a record of another kind.
ParticleModifier* particleModifierOf(const AttachedObject* record);

} // namespace kesto
