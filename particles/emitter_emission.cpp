/*
 * Decides how many particles an instance may start now and fills records with the starting state
 * of new ones. emissionCount gives the number, then the emitParticle overload for the record's
 * type sets position and velocity and whatever else its kind carries. The age is left to the
 * caller, although a non-zero age is what marks a record as alive. Random values come from the
 * stream passed in, so reordering the draws changes the particles that result.
 */
#include "particles/emitter_emission.h"

#include "core/float_convert.h"
#include "core/random_stream.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/sprite.h"

#include <algorithm>
#include <cmath>

namespace kesto {
namespace {

// A damaged tightness must not hold an emission in a long retry loop.
constexpr int kMaxHitTries = 64;

template <class Record>
bool anyRecord(const std::vector<Record>& records, bool alive)
{
    // Looks for a living record or a free one, depending on the flag. An empty vector has neither,
    // so both questions get false.
    return std::any_of(records.begin(), records.end(),
                       [alive](const Record& record) { return (record.age != 0) == alive; });
}

bool anyRecord(const Emitter& emitter, const EmitterInstance& instance, bool alive)
{
    switch (emitter.kind) {
    case EmitterKind::kPoints:
        return anyRecord(instance.particles0, alive);
    case EmitterKind::kRich:
        return anyRecord(instance.particles1, alive);
    case EmitterKind::kDisplays:
        return anyRecord(instance.particles2, alive);
    case EmitterKind::kPhysics:
        return anyRecord(instance.particles3, alive);
    }
    return false;
}

// The named flipbook attach point on the sprite's current page; (0, 0)
// without one.
KestoPoint attachOffset(const EmitterInstance& instance, const Sprite* sprite)
{
    KestoPoint offset;
    if (instance.attachPoint.empty())
        return offset;
    // Only flipbook sprites have attach points; on any other sprite the name is ignored and the
    // offset stays (0, 0).
    const auto* flipbookSprite = dynamic_cast<const FlipbookSprite*>(sprite);
    if (!flipbookSprite || !flipbookSprite->flipbook)
        return offset;
    int index = flipbookSprite->flipbook->findAttachPoint(instance.attachPoint);
    // The call writes straight into the offset, so a failure resets it in case one coordinate was
    // already changed.
    if (index >= 0 && !flipbookSprite->getFramePoint(index, offset.x, offset.y))
        offset = KestoPoint{};
    return offset;
}

KestoPoint pointInBounds(const Sprite* sprite, RandomStream& random)
{
    IntRect bounds;
    sprite->getBounds(bounds);
    float r1 = random.nextFloat();
    float r2 = random.nextFloat();
    float left = static_cast<float>(bounds.left);
    float top = static_cast<float>(bounds.top);
    // With left 10, right 50 and a random 0.25 the x is 20.
    return KestoPoint{left + r1 * (static_cast<float>(bounds.right) - left),
                      top + r2 * (static_cast<float>(bounds.bottom) - top)};
}

// In the sprite's own coordinates, before its drawn transform.
KestoPoint localPoint(const Emitter& emitter, const EmitterInstance& instance, const Sprite* sprite,
                      RandomStream& random)
{
    switch (emitter.shape) {
    case EmitterShape::kRectangle: {
        KestoPoint offset = attachOffset(instance, sprite);
        float r1 = random.nextFloat();
        float r2 = random.nextFloat();
        // The shape values are half the width and half the height: with shapeA 30, a random 0.25
        // gives -15 from the attach point.
        return KestoPoint{(r1 - 0.5f) * 2.0f * emitter.shapeA + offset.x,
                          (r2 - 0.5f) * 2.0f * emitter.shapeB + offset.y};
    }
    case EmitterShape::kCircle: {
        KestoPoint offset = attachOffset(instance, sprite);
        float r1 = random.nextFloat();
        float r2 = random.nextFloat();
        // The random share applies to the radius itself, so particles gather towards the centre:
        // half the radius covers only a quarter of the area but gets about half of them.
        KestoPoint point{r1 * emitter.shapeA, 0.0f};
        point.rotate(r2 * kTwoPi);
        return KestoPoint{point.x + offset.x, point.y + offset.y};
    }
    case EmitterShape::kBounds:
        return pointInBounds(sprite, random);
    case EmitterShape::kHitTestedBounds: {
        // The last point is taken even when it misses; one try or fewer takes
        // the first untested.
        int tries = std::min(floatToInt(std::trunc(emitter.shapeA + 0.5f)), kMaxHitTries);
        KestoPoint point = pointInBounds(sprite, random);
        // With three tries the first and second points are tested and the third is taken as it is.
        // The limit keeps the loop finite on a sprite that is hardly ever hit.
        for (int drawn = 1; drawn < tries; ++drawn) {
            float local[2] = {point.x, point.y};
            if (sprite->hitTest(local, sprite->clickMode))
                break;
            point = pointInBounds(sprite, random);
        }
        return point;
    }
    case EmitterShape::kOrigin:
        return KestoPoint{};
    case EmitterShape::kPoint:
        return attachOffset(instance, sprite);
    }
    return KestoPoint{};
}

// atan2(vx, -vy) in [0, 2 pi): 0 is up.
float headingOf(KestoPoint velocity)
{
    float angle = std::atan2(velocity.x, -velocity.y);
    // atan2 gives negative angles for leftward motion: straight left is -pi/2 and becomes 3 pi/2.
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// The channels of min plus each a random share of range's channel, red,
// green, blue, alpha.
std::uint32_t randomColor(std::uint32_t min, std::uint32_t range, RandomStream& random)
{
    std::uint32_t color = 0;
    for (int shift : {16, 8, 0, 24}) {
        // Draws a value even for a channel without a range, so the number of draws is the same for
        // every colour.
        float value = random.nextFloat();
        std::uint32_t low = (min >> shift) & 0xFFu;
        std::uint32_t share = floatToUnsigned(value * static_cast<float>((range >> shift) & 0xFFu));
        // A low of 0x20 with half of a range of 0x40 gives 0x40. The mask keeps a sum above 255
        // out of the neighbouring channel.
        color |= ((low + share) & 0xFFu) << shift;
    }
    return color;
}

// Position and velocity, the same for every kind.
template <class Record>
void placeAndLaunch(Record& record, const Emitter& emitter, const EmitterInstance& instance, Sprite* sprite,
                    float s, RandomStream& random)
{
    KestoPoint local = localPoint(emitter, instance, sprite, random);
    float point[2] = {local.x, local.y};
    // The position is stored in world coordinates, which is how the draw code uses it, without
    // applying the sprite's transform again.
    sprite->localToWorld(point);
    record.position = KestoPoint{point[0], point[1]};
    // The base speed is the instance's own, not the emitter's; only the spread comes from the
    // shared emitter.
    float speed = instance.speed + random.nextFloat() * emitter.speedRange;
    // Adding the sprite's angle makes the heading relative to the sprite, so turning the sprite
    // turns its stream of particles.
    float turn = random.nextFloat() * emitter.headingRange + emitter.heading + sprite->angle;
    record.velocity = KestoPoint{0.0f, -speed * s};
    record.velocity.rotate(turn);
}

template <class Record>
void turnAndSpin(Record& record, const Emitter& emitter, RandomStream& random)
{
    // Needs the velocity, so placeAndLaunch must have run first. An oriented particle ignores the
    // document's angle and draws no random value for it.
    record.angle = emitter.orientToVelocity ? headingOf(record.velocity)
                                            : emitter.angle + random.nextFloat() * emitter.angleRange;
    record.angularVelocity = emitter.spin + random.nextFloat() * emitter.spinRange;
}

void emitRich(EmitterParticle1& record, const Emitter& emitter, const EmitterInstance& instance, Sprite* sprite,
              float s, RandomStream& random)
{
    placeAndLaunch(record, emitter, instance, sprite, s, random);
    record.scaleFactor = emitter.minModify + random.nextFloat() * emitter.modifyRange;
    turnAndSpin(record, emitter, random);
    record.startColor = randomColor(emitter.startColorMin, emitter.startColorRange, random);
    record.endColor = randomColor(emitter.endColorMin, emitter.endColorRange, random);
    // A minimum of 1000 ms and a range of 500 give 1250 ms for a random 0.5.
    record.lifetime = emitter.particleLifetime +
                      floatToUnsigned(random.nextFloat() * static_cast<float>(emitter.particleLifetimeRange));
    record.previousVelocity = record.velocity;
}

} // namespace

// Changes the instance's burst state and emission time, so it should be asked once per update; a
// second call at the same time finds no interval left.
std::uint32_t emissionCount(const Emitter& emitter, EmitterInstance& instance, std::uint32_t now)
{
    if (!instance.active)
        return 0;
    if (emitter.burst) {
        // A burst starts only when no particle is alive and then goes on until no record is free.
        // With ten records, all ten must die before the next burst begins.
        instance.burstReady = instance.burstReady ? anyRecord(emitter, instance, false)
                                                  : !anyRecord(emitter, instance, true);
        if (!instance.burstReady)
            return 0;
    }
    // Must precede the division below. The answer is the full record count, of which the caller
    // can use only the free ones.
    if (emitter.emitTime == 0)
        return emitter.max;
    std::uint32_t intervals = (now - instance.emissionTime) / emitter.emitTime;
    // Moves on by whole intervals and not to now, so the remainder counts next time: with emitTime
    // 100, 250 ms give two particles and carry over 50 ms.
    instance.emissionTime += intervals * emitter.emitTime;
    return intervals;
}

void emitParticle(EmitterParticle0& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random)
{
    placeAndLaunch(record, emitter, instance, sprite, s, random);
}

void emitParticle(EmitterParticle1& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random)
{
    emitRich(record, emitter, instance, sprite, s, random);
}

void emitParticle(EmitterParticle2& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random)
{
    emitRich(record, emitter, instance, sprite, s, random);
    // Records are reused, and a previous display left from the last particle would be drawn as a
    // change still under way.
    record.previousDisplay = nullptr;
    record.display = instance.display.get();
    record.transitionDuration = 0;
    record.transitionElapsed = 0;
}

void emitParticle(EmitterParticle3& record, const Emitter& emitter, const EmitterInstance& instance,
                  Sprite* sprite, float s, RandomStream& random)
{
    placeAndLaunch(record, emitter, instance, sprite, s, random);
    turnAndSpin(record, emitter, random);
    record.previousDisplay = nullptr;
    record.display = instance.display.get();
    record.transitionDuration = 0;
    record.transitionElapsed = 0;
    // Starts the previous state equal to the current one; a reused record would otherwise still
    // hold the position and velocity of its former particle.
    record.previousPosition = record.position;
    record.previousVelocity = record.velocity;
    record.collisionFraction = 2.0f;
    record.radius = instance.radius;
}

} // namespace kesto
