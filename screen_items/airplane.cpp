/*
 * Flies a single plane and keeps its sprites in step with it. A record attached to the plane's
 * sprite calls fly() from its refresh hook; that moves speed, altitude and heading toward their
 * targets, advances the position, then looks for collisions and for the runway. Position and
 * heading live in the plane itself, and placeSprites and updateLabel copy them and the altitude to
 * the sprites. A collision event may destroy the plane, so fly() stops at once when collide()
 * reports that.
 */
#include "screen_items/airplane.h"

#include "core/clock.h"
#include "core/event.h"
#include "scene/containers/sprite_container.h"
#include "scene/script/number_text.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/plane_events.h"
#include "screen_items/plane_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kesto::screenItems {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFullCircle = 360.0f;
constexpr float kHalfCircle = 180.0f;
constexpr float kHourSeconds = 3600.0f;
// A label is never picked: the plane under it is.
constexpr int kClickModeNever = 5;

int planeRecordTypeId()
{
    // The id is taken once, at the first call, and shared by all planes.
    static const int id = newAttachmentTypeId();
    return id;
}

std::uint32_t spriteTime(const Sprite* sprite)
{
    // Without a clock the time stays 0, so fly() sees no time pass and the plane stands still.
    return sprite && sprite->clock ? sprite->clock->now() : 0;
}

Sprite* cloneOf(const Watched<Sprite>& source)
{
    // The copy runs on its template's clock. An empty template gives null, which callers have to
    // check.
    return source ? source->clone(source->clock) : nullptr;
}

// Moves the value toward the target by the step up or down, never past it.
void approach(float& value, float target, float stepUp, float stepDown)
{
    // With a value of 95, a target of 100 and a step of 10 the result is 100, not 105.
    if (target > value)
        value = std::min(value + stepUp, target);
    else if (target < value)
        value = std::max(value - stepDown, target);
}

float spanOf(const Sprite* sprite, bool horizontal)
{
    IntRect box;
    sprite->getScreenBounds(box);
    return static_cast<float>(horizontal ? box.right - box.left : box.bottom - box.top);
}

// Degrees into [0, 360).
float wrapDegrees(float degrees)
{
    // fmod keeps the sign of its input: -90 stays -90 and is lifted to 270, while 725 gives 5.
    float wrapped = std::fmod(degrees, kFullCircle);
    return wrapped < 0.0f ? wrapped + kFullCircle : wrapped;
}

} // namespace

// Turns the shorter way round, across 0 where needed: from 350 toward 10 with a step of 5 it goes
// up to 355, and from 358 it passes 360 and comes out at 3. The single correction by 360 relies on
// a heading already within the circle.
float turnToward(float heading, float target, float step)
{
    float difference = target - heading;
    if (std::fabs(difference) < PlaneManager::Airplane::kSnapDegrees)
        return target;
    bool down;
    // A difference of exactly 180 passes both tests and is settled by the plain comparison, so 350
    // turns down toward 170.
    if (difference > kHalfCircle)
        down = true;
    else if (heading - target > kHalfCircle)
        down = false;
    else
        down = target < heading;
    // A turn never runs past its target: a step wider than what is left
    // would swing across it and back on every frame.
    float left = down ? wrapDegrees(heading - target) : wrapDegrees(target - heading);
    step = std::min(step, left);
    float turned = down ? heading - step : heading + step;
    if (turned < 0.0f)
        turned += kFullCircle;
    else if (turned >= kFullCircle)
        turned -= kFullCircle;
    return turned;
}

PlaneManager::Airplane::Airplane(PlaneManager& manager, float startX, float startY, float startHeading,
                                 const PlaneModel& planeModel)
    : heading(startHeading), targetHeading(startHeading), x(startX), y(startY),
      simpleLanding(manager.simpleLanding), planes(&manager.planes), layer(manager.layer)
{
    // The record keeps this plane's address, so the plane must stay at one place in memory while
    // it is attached.
    attachment_ = newAttachedObject(planeRecordTypeId(), "plane", this);
    planeSprite = manager.sprite ? manager.sprite->clone(manager.sprite->clock) : nullptr;
    labelSprite = cloneOf(manager.labelTemplate);
    if (labelSprite) {
        labelSprite->setEnabled(false);
        labelSprite->clickMode = kClickModeNever;
    }
    selectedSprite = cloneOf(manager.selectedSprite);
    if (selectedSprite) {
        selectedSprite->cursorModeFilter = "fake";
        // A new plane is not selected, whatever its template shows.
        selectedSprite->setVisible(false);
    }
    leaderSprite = cloneOf(manager.leaderSprite);
    runway = manager.runway.get();
    for (Sprite* placed : {planeSprite, selectedSprite.get(), leaderSprite.get()})
        if (placed)
            placed->location = KestoPoint{x, y};
    for (Sprite* added : {leaderSprite.get(), selectedSprite.get(), planeSprite, labelSprite.get()})
        if (added)
            layer->addSprite(added, nullptr);

    model = planeModel;
    callsign = pickPlaneSign();
    speed = targetSpeed = model.maxVelCap;
    // The draw is taken even when the span is zero, so the number of random values used here does
    // not depend on the model.
    std::uint32_t draw = drawPlaneRandom();
    std::uint32_t span = model.maxAlt - model.halfAlt;
    // A model whose altitudes span nothing flies at its lowest.
    altitude = targetAltitude = static_cast<float>(model.halfAlt + (span != 0 ? draw % span : 0));
    // Starting from the current time keeps the first fly() from counting all the time the clock
    // ran before this plane existed.
    lastUpdate = spriteTime(planeSprite);

    attachment_->setRefreshHook([](Sprite*, const AttachedObject* record) {
        static_cast<Airplane*>(record->data)->fly();
    });
    // planeSprite is a plain pointer, so this hook has to clear it when the sprite lets go of the
    // record. The hook also frees the record, and clearing attachment_ keeps the destructor from
    // using it again.
    attachment_->setDetachedHook([](Sprite*, const AttachedObject* record) {
        auto* plane = static_cast<Airplane*>(record->data);
        plane->planeSprite = nullptr;
        plane->attachment_ = nullptr;
        freeAttachedObject(record);
    });
    if (planeSprite) {
        planeSprite->pushAttached(attachment_);
        planeSprite->setActionSet(manager.planeActions);
    } else {
        // With no sprite to carry the record no hook would ever free it.
        freeAttachedObject(attachment_);
        attachment_ = nullptr;
    }
    // updateLabel reads the plane sprite's location, so the sprites are placed first.
    placeSprites();
    updateLabel();
}

PlaneManager::Airplane::~Airplane()
{
    // Once detached, the record can no longer call fly() on a destroyed plane. Both pointers are
    // null if the sprite went first.
    if (planeSprite && attachment_)
        planeSprite->detach(attachment_);
    forgetPlaneOrders(this);
}

bool PlaneManager::Airplane::owns(const Sprite* sprite) const
{
    // The null test matters: a null argument would otherwise equal a missing planeSprite. The
    // label and the leader do not count as the plane.
    return sprite && (sprite == planeSprite || sprite == selectedSprite.get());
}

bool PlaneManager::Airplane::isShown() const
{
    return (planeSprite && planeSprite->visible) || (selectedSprite && selectedSprite->visible);
}

void PlaneManager::Airplane::placeSprites()
{
    // Headings are kept in degrees and sprite angles in radians: 90 becomes about 1.571. The
    // leader gets no heading, since updateLabel turns it toward the label.
    float turned = wrapDegrees(heading) * kPi / kHalfCircle;
    for (Sprite* sprite : {planeSprite, selectedSprite.get()})
        if (sprite) {
            sprite->location = KestoPoint{x, y};
            sprite->angle = turned;
        }
    if (leaderSprite)
        leaderSprite->location = KestoPoint{x, y};
}

void PlaneManager::Airplane::updateLabel()
{
    // The cast requires the label template to be a string sprite.
    auto* label = static_cast<StringSprite*>(labelSprite.get());
    if (label && planeSprite) {
        // Three lines: the callsign; altitude, approach mark and speed; then the info text and the
        // model.
        std::u16string text = callsign + u"\n";
        appendSignedNumber(text, altitude, u"", 0);
        text += onApproach ? u" 3 " : u" 0 ";
        appendSignedNumber(text, speed, u"", 0);
        text += u"\n" + infoText + u" " + model.model;
        setSuffixText(label, text);

        const KestoPoint& at = planeSprite->location;
        // Half of both widths sets the boxes corner to corner: a label 60 wide and a plane 20 wide
        // lie 40 apart.
        float dx = (spanOf(label, true) + spanOf(planeSprite, true)) * 0.5f;
        float dy = (spanOf(label, false) + spanOf(planeSprite, false)) * 0.5f;
        float leaderAngle = 7.0f * kPi / 4.0f;
        // Stands for any quadrant but 0, 1 and 2: the label goes to larger x and smaller y.
        KestoPoint place{at.x + dx, at.y - dy};
        if (quadrant == 0) {
            place = KestoPoint{at.x + dx, at.y + dy};
            leaderAngle = kPi / 4.0f;
        } else if (quadrant == 1) {
            place = KestoPoint{at.x - dx, at.y + dy};
            leaderAngle = 3.0f * kPi / 4.0f;
        } else if (quadrant == 2) {
            place = KestoPoint{at.x - dx, at.y - dy};
            leaderAngle = 5.0f * kPi / 4.0f;
        }
        label->location = place;
        if (leaderSprite)
            leaderSprite->angle = leaderAngle;
    }
    std::uint32_t span = model.maxAlt - model.halfAlt;
    // The scale runs from 0.5 at halfAlt to 1 at maxAlt: with halfAlt 2000 and a span of 8000, an
    // altitude of 6000 gives 0.75. A zero span would divide by zero, so it gets 1.
    float scale = span != 0 ? 0.5f + 0.5f * (altitude - static_cast<float>(model.halfAlt)) / static_cast<float>(span)
                            : 1.0f;
    for (Sprite* sprite : {planeSprite, selectedSprite.get()})
        if (sprite)
            sprite->scale = scale;
}

void PlaneManager::Airplane::land()
{
    // The flag stops fly(), and hiding the sprites takes the plane out of other planes' collision
    // tests.
    landed = true;
    for (Sprite* sprite : {planeSprite, selectedSprite.get(), labelSprite.get(), leaderSprite.get()})
        if (sprite)
            sprite->setVisible(false);
}

void PlaneManager::Airplane::fly()
{
    if (landed || !planeSprite)
        return;
    std::uint32_t now = spriteTime(planeSprite);
    if (now == lastUpdate)
        return;
    float dt = static_cast<float>(now - lastUpdate) * 0.001f;
    lastUpdate = now;
    float runSpeed = planeGame().runSpeed;
    // Game seconds: a frame of 0.02 s at run speed 2 counts as 0.04.
    float k = dt * runSpeed;

    approach(speed, targetSpeed, model.accel * k, model.decel * k);
    // Climb and descent are rates per minute, unlike acceleration: a climb of 1500 over a k of
    // 0.04 raises the plane by 1.
    approach(altitude, targetAltitude, model.climb / 60.0f * k, model.descend / 60.0f * k);
    steer(k);

    // Pixels per unit of distance, with the field's diameter filling the layer's height: height
    // 600 and radius 50 give 6. A speed of 300 an hour is then 0.5 pixels a second.
    float scale = static_cast<float>(layer->height) / (2.0f * planeGame().fieldRadius);
    float pixelsPerSecond = speed / kHourSeconds * scale;
    float turned = heading * kPi / kHalfCircle;
    // Heading 0 moves toward smaller y and 90 toward larger x.
    x += std::sin(turned) * dt * pixelsPerSecond * runSpeed;
    y += -std::cos(turned) * dt * pixelsPerSecond * runSpeed;

    // After a true result this plane may no longer exist, so no member may be touched.
    if (collide())
        return;
    testLanding();
}

void PlaneManager::Airplane::steer(float k)
{
    heading = turnToward(heading, targetHeading, model.turn * k);
}

bool PlaneManager::Airplane::collide()
{
    // Both watches are locals, so they can still be asked after an event has destroyed this plane.
    Watched<SpriteContainer> inLayer(layer);
    Watched<Sprite> self(planeSprite);
    // The size is read again on each round because the event's handlers may change the list.
    for (std::size_t i = 0; i < planes->size(); ++i) {
        Airplane* other = (*planes)[i];
        if (!other->planeSprite || other->planeSprite == planeSprite)
            continue;
        // Tested inside the loop, since an earlier event may have hidden this plane.
        if (!isShown() || !other->isShown())
            continue;
        float dx = x - other->x;
        float dy = y - other->y;
        // Comparing squares saves the root. Planes that are close on screen still pass when their
        // altitudes differ enough.
        if (dx * dx + dy * dy > kCollisionPixels * kCollisionPixels)
            continue;
        if (std::fabs(altitude - other->altitude) > kCollisionAltitude)
            continue;
        fireEvent<EventCollisionOccurredArgListType>(this, other);
        // The collision's lists may have taken the layer, and this plane
        // with it, or this plane's sprite.
        if (inLayer.lost() || self.lost())
            return true;
    }
    return false;
}

void PlaneManager::Airplane::testLanding()
{
    bool approaching = false;
    Sprite* strip = runway.get();
    if (strip && isShown()) {
        // Simple landing waives the altitude and speed conditions; otherwise the plane must be
        // within 1 of its lowest altitude and no faster than its approach speed.
        bool ready = simpleLanding || (altitude <= static_cast<float>(model.halfAlt) + 1.0f &&
                                       speed <= model.approachSpeed);
        float dx = x - strip->location.x;
        float dy = y - strip->location.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        float width = spanOf(strip, true);
        // For a strip 80 wide a ready plane lands within 40 of its centre. Within 80, a plane that
        // is not ready or still too far out counts as approaching.
        if (ready && distance <= width * 0.5f) {
            // fly() comes here on every tick in range, so the flag keeps the landing event to one
            // for this plane.
            if (!landingPosted)
                postEvent<EventLandPlaneArgListType>(this);
            landingPosted = true;
        } else if (distance <= width)
            approaching = true;
    }
    onApproach = approaching;
}

} // namespace kesto::screenItems
