#pragma once

#include "particles/every_kind_modifier.h"
#include "particles/particle_modifier.h"

#include <string>
#include <vector>

namespace kesto {
namespace particleModifiers {

// The modifiers that change particle velocities and nothing else. All but
// "force" blend toward a target with the update's step factor k: the new
// velocity is k x old + (1 - k) x target.

// "force": every record, live or free and wherever it is, gains
// "acceleration" per second along the owner's up direction (or the control
// sprite's, which the owner is then turned to show).
class Force : public EveryKindModifier<Force> {
public:
    Force(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    void refresh() override;

    float acceleration = 0.0f;
};

// "speed": drives the speed of live particles inside the shape toward
// "speed", direction kept; within 5 % of the target (on the squared speed)
// a particle is left alone. A positive "intensity" raises k to its power.
class Speed : public EveryKindModifier<Speed> {
public:
    Speed(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    float targetSpeed = 0.0f;
    float intensity = -1.0f;
};

// "attract": live particles inside the shape steer toward the owner's
// location, the harder the further away ("intensity" times the distance).
class Attract : public EveryKindModifier<Attract> {
public:
    Attract(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control,
            const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    float intensity = 1.0f;
};

// "repel": live particles inside the shape steer away from the owner's
// location at their own speed (times |"intensity"|); a negative intensity
// turns them toward it instead.
class Repel : public EveryKindModifier<Repel> {
public:
    Repel(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    float intensity = 1.0f;
};

// "arrow": live particles inside the shape turn to the modifier's direction
// at their own speed; the owner is turned to show the direction.
class Arrow : public EveryKindModifier<Arrow> {
public:
    Arrow(SpriteContainer* createdIn, Sprite* ownerSprite, const std::string& control, const XmlElement& element);

    template <class Record>
    void apply(std::vector<Record>& records, float seconds, float stepFactor) const;

    void refresh() override;
};

} // namespace particleModifiers

// Register "arrow", "attract", "force", "speed" and "repel".
void registerArrowModifier();
void registerAttractModifier();
void registerForceModifier();
void registerSpeedModifier();
void registerRepelModifier();

} // namespace kesto
