#pragma once

#include "screen_items/plane_manager.h"
#include "state/plane_set.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class StringSprite;

namespace screenItems {

// One plane of the plane game: a copy of its model, its call sign, current
// and target heading, speed and altitude, its true position, and four
// sprites cloned from the manager's templates. A record on its plane sprite
// flies it every frame; the sprites show the true position only when the
// radar sweep says so.
class PlaneManager::Airplane {
public:
    // Turns closer than this snap to the target heading.
    static constexpr float kSnapDegrees = 10.0f;
    // Planes this close and within kCollisionAltitude collide.
    static constexpr float kCollisionPixels = 30.0f;
    static constexpr float kCollisionAltitude = 1.0f;

    // Clones the manager's templates into its layer and draws the call sign
    // and the altitude from the default random stream.
    Airplane(PlaneManager& manager, float x, float y, float heading, const PlaneModel& model);
    ~Airplane();
    Airplane(const Airplane&) = delete;
    Airplane& operator=(const Airplane&) = delete;

    // The plane and selected sprites at the true position, turned to the
    // heading; the leader at the position.
    void placeSprites();
    // Writes the label's three lines and puts it in its quadrant.
    void updateLabel();
    // The flight step of one frame.
    void fly();
    // Whether the sprite is this plane's plane or selected sprite.
    bool owns(const Sprite* sprite) const;
    // Whether the plane shows in one of its two forms: a selected plane
    // flies as much as any other, a landed one shows in neither.
    bool isShown() const;
    // Hides the four sprites; the plane no longer flies.
    void land();

    PlaneModel model;
    std::u16string callsign = u"AA0000";
    float heading = 0.0f;
    float targetHeading = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    float altitude = 0.0f;
    float targetAltitude = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // Where the label stands: 0 below right, 1 below left, 2 above left,
    // anything else above right.
    int quadrant = 0;
    std::u16string infoText = u"ISP";
    bool onApproach = false;
    bool radarFlag = true;
    bool simpleLanding = false;
    bool landed = false;
    // The landing is posted once: the plane waits for the manager from then on.
    bool landingPosted = false;
    // Null once the plane's record has left it.
    Sprite* planeSprite = nullptr;
    Watched<Sprite> selectedSprite;
    Watched<Sprite> labelSprite;
    Watched<Sprite> leaderSprite;
    Watched<Sprite> runway;
    std::vector<Airplane*>* planes;
    SpriteContainer* layer;
    std::uint32_t lastUpdate = 0;

private:
    void steer(float k);
    // True when the step must stop: the collision's lists took the layer
    // or this plane's sprite away.
    bool collide();
    void testLanding();

    AttachedObject* attachment_ = nullptr;
};

// The turn of one step from heading toward target by at most `step`
// degrees the shorter way round; within kSnapDegrees it snaps. The result
// lies in [0, 360) when both angles do.
float turnToward(float heading, float target, float step);

} // namespace screenItems
} // namespace kesto
