// The commands of a character: how they are queued, and how the front command
// of each queue runs when its ticket comes up in the body's lock-step queue.

#include "core/vector2.h"
#include "scene/characters/character.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/point_conversion.h"
#include "scene/sprites/flipbook_sprite.h"
#include "script/action_runs.h"

#include <utility>

namespace kesto {
namespace {

// A visible body passes through hide, hiding and showing, while a hidden one skips hiding.
// kPlaceAtBody takes the body's own position as target when its turn comes, then goes on as
// kPlaceHide. kPlaceFinished, set by interruptMoves, ends the command with no further placement.
enum PlaceStage { kPlaceAtBody = 0, kPlaceHide = 1, kPlaceHiding = 2, kPlaceShowing = 3, kPlaceFinished = 4 };
// The drive towards the target is set while "start" still plays as well as once "move" loops.
enum WalkStage { kWalkStart = 0, kWalkStarting = 1, kWalkMoving = 2, kWalkFinished = 3 };

// The list a dropped command runs: a walk's interrupted list, for the others none.
SharedPtr<ActionList> droppedList(const Character::WalkCommand& command)
{
    return command.interrupted;
}

template <class Command>
SharedPtr<ActionList> droppedList(const Command&)
{
    return {};
}

} // namespace

// The ticket counter is shared by the four queues, so a queue's last command may only be changed
// while nothing was issued after it. With a walk on ticket 5 and an animation on ticket 6, the
// walk is no longer the most recent and a new chase gets ticket 7.
template <class Command>
Command* Character::lastIfMostRecent(std::deque<Command>& queue)
{
    return !queue.empty() && body && queue.back().ticket == body->issued ? &queue.back() : nullptr;
}

template <class Command>
Command* Character::queueCommand(std::deque<Command>& queue)
{
    if (!body)
        return nullptr;
    queue.emplace_back();
    queue.back().ticket = ++body->issued;
    // The pointer stays valid while further commands are appended, since a deque keeps references
    // on growth at its ends; it dies when the command is popped.
    return &queue.back();
}

void Character::passTurn()
{
    ++body->serving;
}

// Destroys the front command, so references to it or its members must not be used afterwards.
template <class Command>
void Character::finishFront(std::deque<Command>& queue)
{
    queue.pop_front();
    passTurn();
}

// A ticket below the serving number has lost its turn and is dropped, as is the current one during
// a drag. The turn passes only for the current ticket: at serving 5, dropping ticket 3 leaves 5,
// while dropping ticket 5 makes it 6.
template <class Command>
Character::FrontTurn Character::frontTurn(std::deque<Command>& queue)
{
    if (queue.empty() || queue.front().ticket > body->serving)
        return FrontTurn::Waiting;
    bool current = queue.front().ticket == body->serving;
    if (current && !isDragged())
        return FrontTurn::Runs;
    // Copied before the pop destroys the command, and run last, so that commands the list queues
    // meet settled queues and tickets.
    SharedPtr<ActionList> list = droppedList(queue.front());
    drive = KestoPoint{};
    queue.pop_front();
    if (current)
        passTurn();
    runList(list);
    return FrontTurn::Dropped;
}

void Character::runList(const SharedPtr<ActionList>& list)
{
    if (list)
        runActionList(Context{this, body}, nullptr, nullptr, list, nullptr);
}

void Character::setShown(bool show)
{
    ShowHideCommand* command = lastIfMostRecent(showHideQueue);
    // Until it starts, a command only takes the newest wish: show followed by hide leaves a single
    // hide. Once its animation runs, a second command is needed.
    if (!command || command->started)
        command = queueCommand(showHideQueue);
    if (command)
        command->show = show;
}

void Character::teleportTo(Sprite* sprite, SpriteContainer* container)
{
    PlaceCommand* command = lastIfMostRecent(placeQueue);
    // While showing, the body already stands at the old target, so a new target needs a command of
    // its own.
    if (command && command->stage != kPlaceShowing) {
        // Retargeted: a command already hiding keeps hiding.
        if (sprite && command->stage != kPlaceHiding)
            command->stage = kPlaceHide;
        else if (!sprite && command->stage != kPlaceHiding)
            command->stage = kPlaceAtBody;
        else if (!sprite)
            command->target = body->location;
    } else {
        command = queueCommand(placeQueue);
        if (!command)
            return;
        command->stage = sprite ? kPlaceHide : kPlaceAtBody;
    }
    command->container = container;
    // The position is taken now, not when the command runs, so later moves of the sprite do not
    // shift the target.
    if (sprite)
        command->target = convertPoint(container, sprite->location, this);
}

void Character::chase(KestoPoint point)
{
    WalkCommand* command = lastIfMostRecent(walkQueue);
    // Only a walk to a point is retargeted, and it keeps its stage, so repeated calls do not
    // restart the "start" animation. The lost() test keeps a walk whose sprite is gone from being
    // mistaken for a walk to a point.
    if (!command || command->targetSprite || command->targetSprite.lost())
        command = queueCommand(walkQueue);
    if (command)
        command->target = point;
}

// Without a body nothing is queued and neither list runs.
void Character::walkTo(Sprite* target, SharedPtr<ActionList> arrivedList, SharedPtr<ActionList> interruptedList)
{
    if (WalkCommand* command = queueCommand(walkQueue)) {
        command->targetSprite = target;
        command->arrived = std::move(arrivedList);
        command->interrupted = std::move(interruptedList);
        command->needsPath = true;
    }
}

void Character::playAnim(std::string animationName, Sprite* faceSprite, SpriteContainer* faceContainer)
{
    if (AnimCommand* command = queueCommand(animQueue)) {
        command->name = std::move(animationName);
        command->faceSprite = faceSprite;
        command->faceContainer = faceContainer;
    }
}

// The commands are marked, not erased, because their tickets are already issued. Each must still
// come up and pass its turn; with an erased ticket, serving would stop at a number no queue holds
// and later commands would wait forever.
void Character::interruptMoves()
{
    for (WalkCommand& command : walkQueue)
        command.stage = kWalkFinished;
    for (PlaceCommand& command : placeQueue)
        command.stage = kPlaceFinished;
}

bool Character::stepShowHide(bool& moving)
{
    FrontTurn turn = frontTurn(showHideQueue);
    if (turn != FrontTurn::Runs)
        return turn == FrontTurn::Dropped;
    ShowHideCommand& command = showHideQueue.front();
    if (!command.started) {
        // Unequal values mean the wish is already met: a visible body (false) asked to show (true)
        // ends at once, without an animation.
        if (bodyHidden != command.show) {
            finishFront(showHideQueue);
            return true;
        }
        // The body shows while either animation plays.
        bodyHidden = false;
        if (command.show)
            resetPhysics();
        playOnce(command.show ? "show" : "hide");
        command.started = true;
        // Ends the rounds of this tick, so animationFinished is not asked about the new animation
        // before applyAnimation has set it going. It also keeps updateAnimationState from
        // replacing it with "stop".
        moving = true;
        return true;
    }
    if (!animationFinished()) {
        moving = true;
        return true;
    }
    bodyHidden = !command.show;
    // Sets idleSet too, so "idle" follows directly and no "stop" animation comes between.
    resetPhysics();
    loopAnimation("idle");
    finishFront(showHideQueue);
    return true;
}

bool Character::stepPlace(bool& moving)
{
    FrontTurn turn = frontTurn(placeQueue);
    if (turn != FrontTurn::Runs)
        return turn == FrontTurn::Dropped;
    PlaceCommand& command = placeQueue.front();
    auto place = [this, &command] {
        body->location = command.target;
        space = command.container;
    };
    switch (command.stage) {
    case kPlaceAtBody:
        command.target = body->location;
        [[fallthrough]];
    case kPlaceHide:
        // A hidden character appears at the target without hiding first.
        if (bodyHidden) {
            place();
            bodyHidden = false;
            playOnce("show");
            resetPhysics();
            command.stage = kPlaceShowing;
        } else {
            playOnce("hide");
            command.stage = kPlaceHiding;
        }
        moving = true;
        return true;
    case kPlaceHiding:
        if (animationFinished()) {
            // The body moves between the two animations within one tick, so bodyHidden stays false
            // throughout.
            place();
            playOnce("show");
            resetPhysics();
            command.stage = kPlaceShowing;
        }
        moving = true;
        return true;
    case kPlaceShowing:
        if (!animationFinished()) {
            moving = true;
            return true;
        }
        finishFront(placeQueue);
        moving = false;
        resetPhysics();
        loopAnimation("idle");
        return true;
    default:
        finishFront(placeQueue);
        return true;
    }
}

void Character::finishWalk(const SharedPtr<ActionList>& list)
{
    // The argument may be a member of the front command, which finishFront destroys; the copy
    // keeps the list alive until it has run.
    SharedPtr<ActionList> toRun = list;
    drive = KestoPoint{};
    finishFront(walkQueue);
    runList(toRun);
}

bool Character::stepWalk(bool& moving)
{
    FrontTurn turn = frontTurn(walkQueue);
    if (turn != FrontTurn::Runs)
        return turn == FrontTurn::Dropped;
    WalkCommand& command = walkQueue.front();
    if (command.stage == kWalkFinished) {
        finishFront(walkQueue);
        return true;
    }
    // A target that no longer exists cannot be reached.
    if (command.targetSprite.lost()) {
        finishWalk(command.arrived);
        return true;
    }
    bool toPoint = !command.targetSprite;

    if (command.needsPath) {
        if (!space || !anchor) {
            finishWalk(command.arrived);
            return true;
        }
        NavigationNetwork* network = space->navigationNetwork();
        if (!network) {
            finishFront(walkQueue);
            return true;
        }
        // Null both when the anchor is the target and when no path leads there, so either case
        // ends the walk as arrived.
        Sprite* next = network->nextStep(anchor, command.targetSprite);
        if (!next) {
            finishWalk(command.arrived);
            return true;
        }
        command.target = convertPoint(space, next->location, this);
        // The anchor runs one waypoint ahead of the body. Planning resumes from it, and a drag
        // canceled in mid-leg puts the body on that waypoint.
        moveAnchor(next, space);
        command.needsPath = false;
    }

    float step = stepLength();
    float stepSquared = step * step;
    Vector2 toTarget = Vector2::of(command.target) - Vector2::of(body->location);
    float distanceSquared = toTarget.lengthSquared();

    // Set in the tick that asks for "start": the player still holds the previous animation, whose
    // end must not count as the end of "start".
    bool startPlaying = false;
    if (command.stage == kWalkStart) {
        // Squares are compared to avoid a root. At speed 120 and 60 refreshes a second the step is
        // 2, so a point nearer than about 2.83 units counts as reached without a start.
        if (distanceSquared < 2.0f * stepSquared) {
            if (toPoint) {
                finishWalk(command.arrived);
                return true;
            }
            command.needsPath = true;
        }
        command.stage = kWalkStarting;
        if (anims.count("start") != 0) {
            playOnce("start");
            startPlaying = true;
        } else {
            // Straight to the last frame, which counts as the start having
            // played; the loop asked for next must then be applied anew.
            body->setMode(false, easeLinear, kPlayModeLast);
            animLooping = false;
        }
    }
    if (!startPlaying) {
        if (command.stage == kWalkStarting && animationFinished()) {
            loopAnimation("move");
            command.stage = kWalkMoving;
        }
        if (command.stage == kWalkMoving && followField && fieldContainer) {
            KestoPoint sample = fieldSample();
            // updatePhysics keeps the inertia share of velocity and adds the remaining share of
            // drive, to which update() adds the same sample. With inertia 0.75 and a scaled sample
            // of 4, that gives 3 + 1, so this addition takes full effect whatever the inertia.
            velocity.x += fieldScale * sample.x;
            velocity.y += fieldScale * sample.y;
        }
    }

    // Greater inertia carries the body further, so the drive ends earlier: within one step of the
    // target at inertia 0, within two steps at inertia 1.
    if ((3.0f * inertia + 1.0f) * stepSquared <= distanceSquared) {
        moving = true;
        drive = toTarget.withLength(step).point();
    } else if (toPoint) {
        finishWalk(command.arrived);
    } else {
        // The waypoint is reached: the next step plans on from the new anchor.
        command.needsPath = true;
    }
    return true;
}

bool Character::stepAnim(bool& moving)
{
    FrontTurn turn = frontTurn(animQueue);
    if (turn != FrontTurn::Runs)
        return turn == FrontTurn::Dropped;
    AnimCommand& command = animQueue.front();
    if (!command.started) {
        resetPhysics();
        if (command.faceSprite) {
            KestoPoint face = convertPoint(command.faceContainer, command.faceSprite->location, this);
            // Only the heading changes here. A sprite 10 to the right and 2 below gives sector 2,
            // as 4 * 2 * 2 is less than 10 * 10, and applyAnimation then prefers the name ending
            // in "_e".
            heading = directionSector(face.x - body->location.x, face.y - body->location.y);
        }
        playOnce(command.name);
        command.started = true;
        moving = true;
        return true;
    }
    if (!animationFinished()) {
        moving = true;
        return true;
    }
    // Needs no call for "idle": the moving ticks cleared idleSet, so updateAnimationState plays
    // "stop" and then "idle" unless another command takes over.
    finishFront(animQueue);
    return true;
}

} // namespace kesto
