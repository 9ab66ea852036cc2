/*
 * Runs one particle system from a fixed pool of slots, linked into a live and a free list. A
 * refresh measures the time since the last one, handles the end of the system's lifetime and its
 * restart, then finds the attractor's pull and the emitter rectangle, moves or retires live
 * particles, and emits new ones into free slots. Drawing is a separate pass over the state that
 * refreshing left in the particles. Emission has to wait for the definition's document, because
 * the pool takes its size from it.
 */
#include "particles/particle_system_instance.h"

#include "core/clock.h"
#include "core/float_convert.h"
#include "core/lerp_unsigned.h"
#include "core/random_stream.h"
#include "particles/particle_system_definition.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>
#include <cmath>

namespace kesto::ParticleSys {
namespace {

// A damaged "max" must not claim gigabytes; far more particles than any
// system draws in a frame.
constexpr std::uint32_t kMaxPoolParticles = 65536;

// The middle of a span in integer division, as the emitter's geometry takes it.
std::int64_t spanMiddle(int low, int high)
{
    // The sum is widened first, so two large coordinates cannot overflow. Division drops the
    // fraction towards zero: 3 and 8 give 5, -3 and -8 give -5.
    return (std::int64_t{low} + high) / 2;
}

// Lifetime plus its random share: lifetime x r x variance percent, where r is
// drawn only for a positive variance.
std::uint32_t particleLifetime(const ParticleSystemDefinition& rules, RandomStream& random)
{
    if (rules.lifetimeVariance == 0)
        return rules.lifetime;
    // With a lifetime of 1000, a variance of 20 and r = 0.5 the share is 100, so the particle
    // lives 1100 ms.
    double share = static_cast<double>(rules.lifetime) * random.nextFloat() * rules.lifetimeVariance * 0.01;
    std::uint64_t total = std::uint64_t{rules.lifetime} + floatToUnsigned(share);
    // The 64-bit sum is capped, so a huge lifetime stays huge instead of wrapping round to a short
    // one.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
}

// left + trunc(r x (right - left)) when the span is positive, else left; r is
// drawn only for a positive span.
float pointInSpan(int low, int high, RandomStream& random)
{
    if (high <= low)
        return static_cast<float>(low);
    // Widened before subtracting, since the span of two ints can exceed an int. From 10 to 20 with
    // r = 0.57 the offset 5.7 is cut to 5, giving 15.
    double span = static_cast<double>(std::int64_t{high} - low);
    return static_cast<float>(low + std::trunc(random.nextFloat() * span));
}

} // namespace

ParticleSystemInstance::ParticleSystemInstance(std::string name, ParticleSystemDefinition* definition, Sprite* sprite)
    : name(std::move(name)), definition(definition), sprite(sprite)
{
}

// Releasing the pool frees the particles of both lists at once; the definition and the sprite are
// not owned and stay untouched.
ParticleSystemInstance::~ParticleSystemInstance() = default;

bool ParticleSystemInstance::ensurePool()
{
    // False means only that nothing is loading: it is also the answer without a definition, so it
    // does not promise a pool.
    if (poolReady || !definition)
        return false;
    if (definition->poll())
        return true;
    poolReady = true;
    std::uint32_t size = std::min(definition->max, kMaxPoolParticles);
    if (size > 0) {
        pool = std::make_unique<Particle[]>(size);
        // Chains the slots into the free list. The last slot keeps its null next, which ends the
        // list. The array is never resized, so these raw pointers stay valid.
        for (std::uint32_t i = 0; i + 1 < size; ++i)
            pool[i].next = &pool[i + 1];
        free = &pool[0];
    }
    active = true;
    return false;
}

void ParticleSystemInstance::setActive(bool flag)
{
    active = flag;
    // Both clocks start from now, so time spent inactive counts neither towards the system's
    // lifetime nor towards owed particles. Switching off leaves live particles to finish their
    // lives.
    if (flag)
        lastTime = startTime = globalTime();
    else
        startTime = 0;
}

int ParticleSystemInstance::liveCount() const
{
    int count = 0;
    for (const Particle* particle = live; particle; particle = particle->next)
        ++count;
    return count;
}

void ParticleSystemInstance::refresh()
{
    if (!definition || definition->poll())
        return;
    const ParticleSystemDefinition& rules = *definition;
    // Keeps the picture loading; drawing waits for it.
    if (rules.particleSprite)
        rules.particleSprite->isLoading();
    std::uint32_t now = globalTime();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    std::uint32_t elapsed = now - lastTime;
    lastTime = now;
    float seconds = static_cast<float>(elapsed) * 0.001f;

    // Ends emission only. Particles still alive keep moving below, and the restart timer waits
    // until the last one is gone.
    if (active && rules.systemLifetime > 0 && now - startTime >= rules.systemLifetime) {
        startTime = 0;
        active = false;
    }
    if (!active && !live) {
        // Empty: only the restart timer runs, from the first refresh that
        // found the instance empty.
        if (rules.restartTime == 0)
            return;
        if (startTime == 0) {
            startTime = now;
            return;
        }
        if (now - startTime < rules.restartTime)
            return;
        // Emission resumes on the next refresh, which then owes particles only for the time since
        // this one.
        lastTime = startTime = now;
        active = true;
        return;
    }
    // The order matters: the rectangle must be current before particles are placed in it, and
    // stepping before emitting frees slots for reuse and keeps new particles from ageing in the
    // refresh that made them.
    Vector2 pull = attractorStep(seconds);
    updateEmitterRect();
    stepParticles(elapsed, seconds, pull);
    if (active)
        emit(elapsed);
}

Vector2 ParticleSystemInstance::attractorStep(float seconds)
{
    const ParticleSystemDefinition& rules = *definition;
    // Written as a negated comparison so that a NaN weight also yields no pull.
    if (!(rules.attractorWeight > 0.0f))
        return Vector2{};
    float direction = rules.attractorDirection;
    if (rules.attractorBehaviour == AttractorBehaviour::kRotate) {
        // Once per refresh, whatever the time step.
        behaviourAngle += rules.attractorBehaviourAmount;
        // Crossing a limit restarts just inside the opposite one and drops the overshoot: 170 plus
        // 20 becomes -179.999. NaN fails both comparisons, so it reaches the last test and is
        // reset rather than kept for good.
        if (behaviourAngle > 180.0f)
            behaviourAngle = -179.999f;
        else if (behaviourAngle < -180.0f)
            behaviourAngle = 179.999f;
        else if (std::isnan(behaviourAngle))
            behaviourAngle = 0.0f;
        direction = rules.attractorDirection + behaviourAngle;
    } else if (rules.attractorBehaviour == AttractorBehaviour::kFlipflop) {
        // Nothing turns the angle under this behaviour, so it stays 0.
        direction = rules.attractorDirection * behaviourAngle;
    }
    Vector2 pull = directionVector(direction);
    float step = rules.attractorWeight * seconds;
    return Vector2{pull.x * step, pull.y * step};
}

void ParticleSystemInstance::updateEmitterRect()
{
    const ParticleSystemDefinition& rules = *definition;
    IntRect bounds;
    sprite->getScreenBounds(bounds);
    // A ring needs only the centre of the bounds, since its width and height are radii. One
    // positive dimension is enough for a box; with the other at 0 it shrinks to a line.
    if (rules.ring || (rules.emitterWidth <= 0.0f && rules.emitterHeight <= 0.0f)) {
        emitterRect = bounds;
        return;
    }
    std::int64_t halfWidth = floatToInt(rules.emitterWidth * 0.5);
    std::int64_t halfHeight = floatToInt(rules.emitterHeight * 0.5);
    // For bounds from 0 to 200 and an emitter width of 100, the centre 100 and half width 50 give
    // 50 to 150. The 64-bit arithmetic leaves room for the sums before they are narrowed.
    std::int64_t centreX = spanMiddle(bounds.left, bounds.right);
    std::int64_t centreY = spanMiddle(bounds.top, bounds.bottom);
    emitterRect = IntRect{saturate(centreX - halfWidth), saturate(centreX + halfWidth), saturate(centreY - halfHeight),
                          saturate(centreY + halfHeight)};
}

void ParticleSystemInstance::stepParticles(std::uint32_t elapsed, float seconds, Vector2 pull)
{
    const ParticleSystemDefinition& rules = *definition;
    // Points at the pointer leading to the current particle, so the head and a middle particle are
    // unlinked the same way. After a removal it stays put, as it already leads to the next
    // particle.
    Particle** link = &live;
    while (Particle* particle = *link) {
        // The strict comparison keeps the subtraction below from wrapping. A particle with exactly
        // the elapsed time left survives this step with 0 remaining.
        if (particle->remaining < elapsed) {
            *link = particle->next;
            // The slot has a single next pointer, so the live list must be joined past it before
            // the free list takes it over.
            particle->next = free;
            free = particle;
            continue;
        }
        std::uint32_t before = particle->age;
        particle->age += elapsed;
        particle->remaining -= elapsed;
        // Age before the step is paired with the time left after it, so t reaches 1 on the step
        // that uses up the life. Age 400 with 600 left and 100 elapsed gives 400 / 900, about
        // 0.44.
        std::uint64_t span = std::uint64_t{before} + particle->remaining;
        // A particle at the end of its life (or of none) is all the way there.
        float t = span == 0 ? 1.0f : static_cast<float>(static_cast<double>(before) / static_cast<double>(span));

        // Fade-in takes precedence when a short life makes both fades overlap. With a fade-in of
        // 200 ms, age 50 gives alpha 0.25.
        if (rules.fadeInTime > 0 && before < rules.fadeInTime)
            particle->alpha = static_cast<float>(before) / static_cast<float>(rules.fadeInTime);
        else if (rules.fadeOutTime > 0 && particle->remaining < rules.fadeOutTime)
            particle->alpha = static_cast<float>(particle->remaining) / static_cast<float>(rules.fadeOutTime);
        else
            particle->alpha = 1.0f;

        if (particle->colorChanges)
            particle->color = lerpColor(rules.startColor, rules.endColor, t);

        if (particle->moving && seconds > 0.0f) {
            // Speed becomes this step's distance: a steady 100 pixels per second over 0.02 seconds
            // is 2 pixels. The old velocity supplies only the direction.
            float distance = smoothLerp(t, rules.startSpeed, rules.endSpeed) * seconds;
            Vector2 velocity{particle->vx, particle->vy};
            velocity.setLengthSquared(distance * distance);
            // Added after the length is set, so the pull lengthens or shortens this step alone;
            // what carries over to the next step is the bent direction.
            if (rules.attractorWeight > 0.0f)
                velocity = velocity + pull;
            particle->vx = velocity.x;
            particle->vy = velocity.y;
            particle->x += velocity.x;
            particle->y += velocity.y;
        }
        if (!rules.orientToVelocity && rules.rollRate != 0.0f)
            particle->angle += seconds * rules.rollRate;
        if (rules.endScale != rules.startScale)
            particle->scale = smoothLerp(t, rules.startScale, rules.endScale);
        link = &particle->next;
    }
}

void ParticleSystemInstance::placeParticle(Particle& particle, RandomStream& random) const
{
    const ParticleSystemDefinition& rules = *definition;
    if (rules.ring) {
        float theta = random.nextFloat() * 360.0f * 0.017453292f;
        // The radius is drawn evenly between inner and outer, not evenly by area, so particles lie
        // denser near the inner edge. Radii 20 and 50 with r = 0.5 give 35.
        float radius = rules.emitterWidth + random.nextFloat() * (rules.emitterHeight - rules.emitterWidth);
        particle.x = static_cast<float>(spanMiddle(emitterRect.left, emitterRect.right)) + radius * std::cos(theta);
        particle.y = static_cast<float>(spanMiddle(emitterRect.top, emitterRect.bottom)) + radius * std::sin(theta);
        return;
    }
    particle.x = pointInSpan(emitterRect.left, emitterRect.right, random);
    particle.y = pointInSpan(emitterRect.top, emitterRect.bottom, random);
}

void ParticleSystemInstance::emit(std::uint32_t elapsed)
{
    // An instance activated before its pool existed gets it here.
    if (ensurePool())
        return;
    const ParticleSystemDefinition& rules = *definition;
    // Without a rate every free slot is filled at once; a rate of 0 makes
    // the period infinite and nothing is owed.
    bool unbounded = rules.msPerParticle == 0.0f;
    // The fraction left over is carried between refreshes. At 50 ms per particle, 60 ms owes 1.2:
    // one is emitted and 0.2 carried, so the next 60 ms owes 1.4.
    double owed = unbounded ? 0.0 : static_cast<double>(elapsed) / rules.msPerParticle + emissionCarry;
    std::uint32_t count = unbounded ? UINT32_MAX : floatToUnsigned(owed);
    RandomStream& random = particleRandomStream();
    std::uint32_t emitted = 0;
    for (; emitted < count && free; ++emitted) {
        Particle& particle = *free;
        // The free list must move on before this slot's next pointer is reused for the live list
        // at the end of the loop.
        free = particle.next;
        particle.age = 0;
        particle.remaining = particleLifetime(rules, random);
        placeParticle(particle, random);
        // A draw may come before the first step, so a particle that fades in must already start
        // invisible.
        particle.alpha = rules.fadeInTime > 0 ? 0.0f : 1.0f;
        particle.color = rules.startColor;
        particle.colorChanges = rules.startColor != rules.endColor;
        particle.scale = rules.startScale;
        particle.moving = rules.startSpeed > 0.0f || rules.endSpeed > 0.0f || rules.attractorWeight > 0.0f ||
                          rules.attractorPointWeight > 0.0f;
        // A reused slot forgets its earlier life's motion and roll.
        particle.vx = particle.vy = 0.0f;
        particle.angle = 0.0f;
        if (particle.moving) {
            // The spread lies on one side of the direction.
            float direction = rules.velocityDirection;
            if (rules.randomTolerance != 0.0f)
                direction += random.nextFloat() * rules.randomTolerance;
            Vector2 velocity = directionVector(direction);
            particle.vx = velocity.x * rules.startSpeed;
            particle.vy = velocity.y * rules.startSpeed;
        }
        // Spreads the starting angle over a full turn around 0: r = 0.25 gives 90. Oriented
        // particles skip it because drawing takes their axis from the velocity.
        if (!rules.orientToVelocity && rules.rollRandomStart)
            particle.angle = 180.0f - random.nextFloat() * 360.0f;
        particle.next = live;
        live = &particle;
    }
    double carry = owed - emitted;
    // When the pool runs out the debt is dropped, so no burst follows once slots free up. That
    // also covers the unbounded case, which ends only on an empty free list.
    emissionCarry = free && std::isfinite(carry) ? static_cast<float>(carry) : 0.0f;
}

void ParticleSystemInstance::draw()
{
    if (!live || !definition || !definition->particleSprite || definition->particleSprite->isLoading())
        return;
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    if (definition->particleSprite->getBasicDrawData(data, anchor) == 0)
        return;
    bool first = true;
    for (Particle* particle = live; particle; particle = particle->next) {
        Vector2 axis = definition->orientToVelocity ? Vector2{particle->vx, particle->vy}
                                                    : directionVector(particle->angle);
        std::uint32_t alphaByte = std::min<std::uint32_t>(floatToUnsigned(particle->alpha * 255.0f), 255u);
        // Alpha replaces the colour's top byte, so the alpha written in the start or end colour
        // does not show: 0x80FF0000 at alpha 1 becomes 0xFFFF0000.
        particle->color = (particle->color & 0x00FFFFFFu) | (alphaByte << 24);
        data.color = particle->color;
        // One vector carries both rotation and size: its direction turns the picture and its
        // length is the scale.
        axis.setLengthSquared(particle->scale * particle->scale);
        data.upX = axis.x;
        data.upY = axis.y;
        data.x = particle->x;
        data.y = particle->y;
        data.applyAnchor(anchor[0], anchor[1]);
        if (first)
            drawSpriteData(data);
        else
            drawTexturedQuad(data);
        first = false;
    }
}

} // namespace kesto::ParticleSys
