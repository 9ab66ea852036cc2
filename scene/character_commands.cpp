// The commands of a character: how they are queued, and how the front command
// of each queue runs when its ticket comes up in the body's lock-step queue.

#include "actions/point_conversion.h"
#include "actions/vector2.h"
#include "scene/character.h"
#include "scene/flipbook_sprite.h"
#include "scene/navigation_network.h"
#include "script/action_runs.h"

#include <utility>

namespace kesto {
namespace {

enum PlaceStage { kPlaceAtBody = 0, kPlaceHide = 1, kPlaceHiding = 2, kPlaceShowing = 3, kPlaceFinished = 4 };
enum WalkStage { kWalkStart = 0, kWalkStarting = 1, kWalkMoving = 2, kWalkFinished = 3 };

// Where the front command of a queue stands in the body's queue.
enum class Turn { Waiting, Current, Passed };

// Compares a ticket with the number now being served. While 3 is served, ticket 4 waits, 3 is
// current and 2 has passed.
template <class Command>
Turn turnOf(const Command& command, std::uint32_t serving)
{
    if (command.ticket > serving)
        return Turn::Waiting;
    return command.ticket == serving ? Turn::Current : Turn::Passed;
}

} // namespace

// Tickets count up across the character's four queues, which keeps commands of different kinds in
// order. 0 stands for no body, and callers then queue nothing.
std::uint32_t Character::takeTicket()
{
    return body ? ++body->issued : 0;
}

bool Character::isMostRecent(std::uint32_t ticket) const
{
    return body && ticket == body->issued;
}

// Call once for a command whose turn it is, and not for one already passed: a second step would
// skip a ticket still waiting. Needs a body.
void Character::passTurn()
{
    ++body->serving;
}

void Character::runList(const SharedPtr<ActionList>& list)
{
    if (list)
        runActionList(Context{this, body}, nullptr, nullptr, list, nullptr);
}

// A show followed directly by a hide leaves one queued command, now a hide. Once the command has
// started, its animation is running, so a new one is queued instead.
void Character::setShown(bool show)
{
    if (!showHideQueue.empty()) {
        ShowHideCommand& last = showHideQueue.back();
        if (!last.started && isMostRecent(last.ticket)) {
            last.show = show;
            return;
        }
    }
    if (std::uint32_t ticket = takeTicket())
        showHideQueue.push_back(ShowHideCommand{ticket, show, false});
}

// Redirects the latest teleport while its show has not begun, else queues a new one. The sprite's
// location is converted here, so the target does not follow a sprite that moves before the turn
// comes.
void Character::teleportTo(Sprite* sprite, SpriteContainer* container)
{
    if (!placeQueue.empty()) {
        PlaceCommand& last = placeQueue.back();
        if (last.stage != kPlaceShowing && isMostRecent(last.ticket)) {
            last.container = container;
            if (sprite) {
                last.target = convertPoint(container, sprite->location, this);
                // A hide animation already playing is kept and only its destination changes; going
                // back to kPlaceHide would play it again.
                if (last.stage != kPlaceHiding)
                    last.stage = kPlaceHide;
            } else if (last.stage == kPlaceHiding) {
                // The at-body stage would restart the hide, so the running one gets the present
                // location as its target.
                last.target = body->location;
            } else {
                last.stage = kPlaceAtBody;
            }
            return;
        }
    }
    std::uint32_t ticket = takeTicket();
    if (!ticket)
        return;
    PlaceCommand command;
    command.ticket = ticket;
    command.container = container;
    if (sprite) {
        command.target = convertPoint(container, sprite->location, this);
        command.stage = kPlaceHide;
    }
    placeQueue.push_back(command);
}

// Repeated calls steer one walk instead of queueing one each, as long as no other command came
// between. The lost() test keeps a walk whose target sprite has vanished from passing for a walk
// to a point, since both read as null.
void Character::chase(KestoPoint point)
{
    if (!walkQueue.empty()) {
        WalkCommand& last = walkQueue.back();
        if (!last.targetSprite && !last.targetSprite.lost() && isMostRecent(last.ticket)) {
            last.target = point;
            return;
        }
    }
    std::uint32_t ticket = takeTicket();
    if (!ticket)
        return;
    WalkCommand command;
    command.ticket = ticket;
    command.target = point;
    walkQueue.push_back(command);
}

// Queues a walk of its own even behind another walk, because each carries its own pair of lists.
// The target point is still unset, so needsPath makes stepWalk plan the first waypoint before it
// measures any distance.
void Character::walkTo(Sprite* target, SharedPtr<ActionList> arrivedList, SharedPtr<ActionList> interruptedList)
{
    std::uint32_t ticket = takeTicket();
    if (!ticket)
        return;
    WalkCommand command;
    command.ticket = ticket;
    command.targetSprite = target;
    command.arrived = std::move(arrivedList);
    command.interrupted = std::move(interruptedList);
    command.needsPath = true;
    walkQueue.push_back(command);
}

void Character::playAnim(std::string animationName, Sprite* faceSprite, SpriteContainer* faceContainer)
{
    std::uint32_t ticket = takeTicket();
    if (!ticket)
        return;
    AnimCommand command;
    command.ticket = ticket;
    command.name = std::move(animationName);
    command.faceSprite = faceSprite;
    command.faceContainer = faceContainer;
    animQueue.push_back(command);
}

// Only marks the commands: each still holds a ticket, and the queue would stall if that ticket
// were never passed. The step methods remove them when their turns come.
void Character::interruptMoves()
{
    for (WalkCommand& command : walkQueue)
        command.stage = kWalkFinished;
    for (PlaceCommand& command : placeQueue)
        command.stage = kPlaceFinished;
}

bool Character::stepShowHide(bool& moving)
{
    if (showHideQueue.empty())
        return false;
    ShowHideCommand& command = showHideQueue.front();
    Turn turn = turnOf(command, body->serving);
    if (turn == Turn::Waiting)
        return false;
    // The turn was worked out before the pop, which leaves the command reference dangling. Only a
    // current command passes the turn on.
    if (turn == Turn::Passed || isDragged()) {
        showHideQueue.pop_front();
        if (turn == Turn::Current)
            passTurn();
        return true;
    }
    if (!command.started) {
        // Already in the wanted state, as with show true and bodyHidden false, so no animation
        // plays.
        if (bodyHidden != command.show) {
            showHideQueue.pop_front();
            passTurn();
            return true;
        }
        // The body shows while either animation plays.
        bodyHidden = false;
        if (command.show)
            resetPhysics();
        playOnce(command.show ? "show" : "hide");
        command.started = true;
        moving = true;
        return true;
    }
    if (!animationFinished()) {
        moving = true;
        return true;
    }
    bodyHidden = !command.show;
    resetPhysics();
    loopAnimation("idle");
    showHideQueue.pop_front();
    passTurn();
    return true;
}

bool Character::stepPlace(bool& moving)
{
    if (placeQueue.empty())
        return false;
    PlaceCommand& command = placeQueue.front();
    Turn turn = turnOf(command, body->serving);
    if (turn == Turn::Waiting)
        return false;
    if (turn == Turn::Passed || isDragged()) {
        placeQueue.pop_front();
        if (turn == Turn::Current)
            passTurn();
        return true;
    }
    auto place = [this, &command] {
        body->location = command.target;
        space = command.container;
    };
    switch (command.stage) {
    case kPlaceAtBody:
        // Taken when the turn comes, so walks that ran before it count.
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
            // The move falls between the end of the hide and the start of the show, so the body is
            // not seen jumping.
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
        placeQueue.pop_front();
        passTurn();
        moving = false;
        resetPhysics();
        loopAnimation("idle");
        return true;
    default:
        placeQueue.pop_front();
        passTurn();
        return true;
    }
}

// The list passed in may be a member of the front command, so a copy keeps it alive past
// pop_front. It runs last, when the walk is gone and its turn is over, so commands it issues meet
// settled queues.
void Character::finishWalk(const SharedPtr<ActionList>& list, bool current)
{
    SharedPtr<ActionList> toRun = list;
    drive = KestoPoint{};
    walkQueue.pop_front();
    if (current)
        passTurn();
    runList(toRun);
}

// A walk to a sprite goes from waypoint to waypoint, planned one at a time; a walk to a point
// heads straight there. The result is a drive vector, not a new location.
bool Character::stepWalk(bool& moving)
{
    if (walkQueue.empty())
        return false;
    WalkCommand& command = walkQueue.front();
    Turn turn = turnOf(command, body->serving);
    if (turn == Turn::Waiting)
        return false;
    if (turn == Turn::Passed || isDragged()) {
        finishWalk(command.interrupted, turn == Turn::Current);
        return true;
    }
    if (command.stage == kWalkFinished) {
        walkQueue.pop_front();
        passTurn();
        return true;
    }
    // A target that no longer exists cannot be reached.
    if (command.targetSprite.lost()) {
        finishWalk(command.arrived, true);
        return true;
    }
    bool toPoint = !command.targetSprite;

    if (command.needsPath) {
        if (!space || !anchor) {
            finishWalk(command.arrived, true);
            return true;
        }
        NavigationNetwork* network = space->navigationNetwork();
        // Without a network the walk is dropped and neither list runs.
        if (!network) {
            walkQueue.pop_front();
            passTurn();
            return true;
        }
        Sprite* next = network->nextStep(anchor, command.targetSprite);
        if (!next) {
            finishWalk(command.arrived, true);
            return true;
        }
        command.target = convertPoint(space, next->location, this);
        // The anchor moves ahead of the body, so the next planning starts from this waypoint.
        moveAnchor(next, space);
        command.needsPath = false;
    }

    float step = stepLength();
    float stepSquared = step * step;
    KestoPoint toTarget{command.target.x - body->location.x, command.target.y - body->location.y};
    float distanceSquared = Vector2::lengthSquared(toTarget.x, toTarget.y);

    bool startPlaying = false;
    if (command.stage == kWalkStart) {
        // Nearer than about 1.41 steps: with a step of 4 the squared limit is 32, or some 5.7
        // units. A walk to a point is then over before it starts; a walk to a sprite plans again
        // on the next call.
        if (distanceSquared < 2.0f * stepSquared) {
            if (toPoint) {
                finishWalk(command.arrived, true);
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
            velocity.x += fieldScale * sample.x;
            velocity.y += fieldScale * sample.y;
        }
    }

    // The reach grows with inertia. With a step of 4 and no inertia the walk drives on from 4
    // units away; with inertia 1 the squared limit is 64, so it stops driving inside 8 units.
    if ((3.0f * inertia + 1.0f) * stepSquared <= distanceSquared) {
        moving = true;
        drive = toTarget;
        Vector2::setLength(drive.x, drive.y, step);
    } else if (toPoint) {
        finishWalk(command.arrived, true);
    } else {
        // The waypoint is reached: the next step plans on from the new anchor.
        command.needsPath = true;
    }
    return true;
}

bool Character::stepAnim(bool& moving)
{
    if (animQueue.empty())
        return false;
    AnimCommand& command = animQueue.front();
    Turn turn = turnOf(command, body->serving);
    if (turn == Turn::Waiting)
        return false;
    if (turn == Turn::Passed || isDragged()) {
        animQueue.pop_front();
        if (turn == Turn::Current)
            passTurn();
        return true;
    }
    if (!command.started) {
        resetPhysics();
        // The heading is set once, before the animation starts, from the sprite's place at that
        // moment. A sprite straight to the right of the body gives sector 2, east.
        if (command.faceSprite) {
            KestoPoint face = convertPoint(command.faceContainer, command.faceSprite->location, this);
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
    animQueue.pop_front();
    passTurn();
    return true;
}

} // namespace kesto
