// A character's tick: its commands, the drift of a particle field, the
// animation for its state and heading, and the movement with inertia inside
// its bounds.

#include "core/float_convert.h"
#include "core/vector2.h"
#include "platform/render/display.h"
#include "scene/characters/character.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/sprites/flipbook_sprite.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kesto {
namespace {

// Commands that end at once let the next command run in the same tick; a
// tick runs at most this many rounds of the four queues, so that a walk that
// plans back and forth between waypoints on one spot cannot hold the tick.
constexpr int kMaxCommandRounds = 64;

constexpr std::array<const char*, 8> kHeadingSuffixes = {"_n", "_ne", "_e", "_se", "_s", "_sw", "_w", "_nw"};

// Truncated to whole units and kept within low..high, as signed numbers.
float clampToBounds(float value, float low, float high)
{
    int whole = floatToInt(value);
    return static_cast<float>(std::min(std::max(whole, floatToInt(low)), floatToInt(high)));
}

} // namespace

int Character::directionSector(float x, float y)
{
    if (4.0f * y * y < x * x)
        return x > 0.0f ? 2 : 6;
    if (y * y > 4.0f * x * x)
        return y < 0.0f ? 0 : 4;
    if (y < 0.0f)
        return x > 0.0f ? 1 : 7;
    return x > 0.0f ? 3 : 5;
}

const char* Character::headingSuffix(int sector)
{
    return kHeadingSuffixes[static_cast<std::size_t>(sector) % kHeadingSuffixes.size()];
}

float Character::stepLength() const
{
    unsigned refresh = displayRefreshRate();
    return refresh == 0 ? 0.0f : speed / static_cast<float>(refresh);
}

KestoPoint Character::fieldSample() const
{
    SpriteContainer* fieldOwner = fieldContainer;
    ParticleField* field = fieldOwner ? fieldOwner->particleField() : nullptr;
    if (!field || !body)
        return KestoPoint{};
    KestoPoint fraction{body->location.x / static_cast<float>(fieldOwner->width),
                        body->location.y / static_cast<float>(fieldOwner->height)};
    return particleFieldHooks().sample(field, fraction);
}

void Character::update()
{
    SpriteContainer::update();
    if (!body || body->isLoading())
        return;

    bool moving = false;
    drive = KestoPoint{};
    for (int round = 0; round < kMaxCommandRounds && !moving; ++round) {
        bool acted = stepShowHide(moving);
        acted = stepPlace(moving) || acted;
        acted = stepWalk(moving) || acted;
        acted = stepAnim(moving) || acted;
        if (!acted)
            break;
    }

    if (followField && fieldContainer) {
        KestoPoint sample = fieldSample();
        drive.x += fieldScale * sample.x;
        drive.y += fieldScale * sample.y;
    }
    updateAnimationState(moving);
    updatePhysics();
    applyAnimation();
}

void Character::resetPhysics()
{
    velocity = KestoPoint{};
    drive = KestoPoint{};
    stopped = false;
    idleSet = true;
}

// Moving clears the stop; once a move ends the "stop" animation plays once,
// then "idle" loops. A reset of the physics sets the idle state directly.
void Character::updateAnimationState(bool moving)
{
    if (moving) {
        stopped = false;
        idleSet = false;
        return;
    }
    if (idleSet)
        return;
    if (!stopped) {
        stopped = true;
        playOnce("stop");
    } else if (animationFinished()) {
        idleSet = true;
        loopAnimation("idle");
    }
}

void Character::updatePhysics()
{
    velocity.x = inertia * velocity.x + (1.0f - inertia) * drive.x;
    velocity.y = inertia * velocity.y + (1.0f - inertia) * drive.y;
    body->location.x += velocity.x;
    body->location.y += velocity.y;
    float step = stepLength();
    if (Vector2::of(velocity).lengthSquared() > 0.1f * step * step)
        heading = directionSector(velocity.x, velocity.y);
    if (boundsEnabled) {
        body->location.x = clampToBounds(body->location.x, bounds.left, bounds.right);
        body->location.y = clampToBounds(body->location.y, bounds.top, bounds.bottom);
    }
}

void Character::playOnce(std::string name)
{
    animName = std::move(name);
    animLoop = false;
}

void Character::loopAnimation(std::string name)
{
    animName = std::move(name);
    animLoop = true;
}

// A flipbook without pages, or a player that does not move, has nothing to
// play: waiting for it to finish would hold the commands forever.
bool Character::animationFinished() const
{
    const FlipbookPlayer& player = body->player;
    return !body->flipbook || body->flipbook->pageCount() == 0 || player.frameTime == 0 ||
           player.mode == kPlayModeLast;
}

void Character::applyAnimation()
{
    auto found = anims.find(animName + headingSuffix(heading));
    if (found == anims.end())
        found = anims.find(animName);
    if (found != anims.end()) {
        const SharedPtr<Flipbook>& shown = body->pendingFlipbook ? body->pendingFlipbook : body->flipbook;
        if (found->second.get() != shown.get())
            body->setFlipbook(found->second, bodyClickMode, 0);
    }
    if (animLoop && animLooping)
        return;
    animLooping = animLoop;
    body->setMode(false, easeLinear, animLoop ? kPlayModeLoop : kPlayModePlay);
}

} // namespace kesto
