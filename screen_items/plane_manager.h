#pragma once

#include "core/shared_ptr.h"
#include "scene/script/action_list_ref.h"
#include "script/watched.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

class ActionSet;
class DocumentLoader;
class Sprite;
class SpriteContainer;
struct AttachedObject;
struct EventCollisionOccurredArgListType;
struct EventDestroyingLayerArgListType;
struct EventLandPlaneArgListType;
struct EventPlaneSpriteSelectedArgListType;
struct EventSetPlaneQuadrantArgListType;
struct EventSetTotalPlanesArgListType;
struct EventSpawnPlaneArgListType;
struct PlaneModel;
struct XmlElement;

namespace screenItems {

// What every plane game shares: the last manager made sets the field radius
// and the run speed; the first collision of a game names the crash.
struct PlaneGameValues {
    static constexpr float kDefaultFieldRadius = 60.0f;
    static constexpr float kDefaultRunSpeed = 1.0f;

    // Distance units from the field's centre to its top or bottom edge.
    float fieldRadius = kDefaultFieldRadius;
    // Multiplies every rate of the flight model.
    float runSpeed = kDefaultRunSpeed;
    bool crashed = false;
    std::u16string crashFirst;
    std::u16string crashSecond;
};

PlaneGameValues& planeGame();
// One step of the default random stream, its state answered.
std::uint32_t drawPlaneRandom();
// The index of a model of a set of that many; the count must not be 0.
std::size_t pickPlaneModel(std::size_t count);
// A call sign drawn from every plane set's signs; empty when there is none.
std::u16string pickPlaneSign();
// "<first> has collided with <second>" after a crash, else "All Systems Nominal".
std::u16string planeCrashStatusText();

// Where a plane sprite stood when a trail was recorded.
struct TrailPoint {
    float x = 0.0f;
    float y = 0.0f;
    std::uint32_t color = 0;
};

// The layer item "plane_manager", the hub of the plane-landing game: it
// spawns planes from a plane set, keeps the planes in flight, moves their
// icons with the radar sweep, records trails, tracks the selected plane,
// counts landings, records the result when the game is complete and runs
// the game's lists. It hangs on its plane template sprite and lives until
// its layer goes, and with it every plane it made.
class PlaneManager {
public:
    class Airplane;

    // A spawn draws a heading again while a plane flies this close to it.
    static constexpr float kHeadingSpacing = 2.0f;
    // With nearly every heading taken, the draw gives up after this many
    // redraws and takes its last draw.
    static constexpr int kMaxHeadingRedraws = 360;

    PlaneManager(SpriteContainer* layer, const XmlElement* element);
    ~PlaneManager();
    PlaneManager(const PlaneManager&) = delete;
    PlaneManager& operator=(const PlaneManager&) = delete;

    static bool create(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

    // The per-frame step: timed spawns, the collision map, trails and the sweep.
    void update();
    void drawTrails();
    // The heading a spawn draws: whole degrees, never within the spacing of
    // a plane in flight unless the redraws run out.
    float drawHeading() const;
    // Where a plane of that heading enters the field when no spawn point is given.
    void edgePoint(float heading, float& x, float& y) const;

    SpriteContainer* layer;
    // The plane template; it carries the manager's record, and null once
    // that record has left it.
    Sprite* sprite = nullptr;
    Watched<Sprite> selectedSprite;
    Watched<Sprite> leaderSprite;
    Watched<Sprite> runway;
    Watched<Sprite> collisionMap;
    Watched<Sprite> trailSprite;
    Watched<Sprite> labelTemplate;
    SharedPtr<ActionSet> planeActions;
    std::string planeSet;
    // Degrees, 0 pointing right and growing clockwise.
    float sweepAngle = 0.0f;
    bool sweepParity = false;
    bool radarSweep = true;
    bool simpleLanding = false;
    std::uint32_t lastSpawn = 0;
    std::uint32_t lastSweep = 0;
    std::uint32_t lastTrail = 0;
    ActionListRef collideActions;
    ActionListRef landedActions;
    ActionListRef completeActions;
    std::uint32_t maxPlanes = 100;
    std::uint32_t startPlanes = 1;
    std::uint32_t spawnRate = 0;
    std::uint32_t trailRate = 0;
    std::uint32_t landed = 0;
    std::uint32_t total = 10;
    std::vector<TrailPoint> trailPoints;
    // In flight, in spawn order.
    std::vector<Airplane*> planes;
    // Landed planes stay until the manager goes: the selection and the
    // plane UI may still point at them.
    std::vector<Airplane*> landedPlanes;
    Airplane* selected = nullptr;

private:
    std::uint32_t now() const;
    bool canSpawn() const;
    void testCollisionMap();
    void recordTrails(std::uint32_t time);
    void sweep(std::uint32_t time);
    void complete();
    void runList(const ActionListRef& list, Sprite* about);
    void onSpawn(const EventSpawnPlaneArgListType& args);
    void onSelect(const EventPlaneSpriteSelectedArgListType& args);
    void onQuadrant(const EventSetPlaneQuadrantArgListType& args);
    void onLand(const EventLandPlaneArgListType& args);
    void onTotal(const EventSetTotalPlanesArgListType& args);
    void onCollision(const EventCollisionOccurredArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);

    AttachedObject* attachment_ = nullptr;
    int quadrantConnection_ = 0;
    int layerConnection_ = 0;
    int collisionConnection_ = 0;
    int landConnection_ = 0;
    int totalConnection_ = 0;
    int selectConnection_ = 0;
    int spawnConnection_ = 0;
};

} // namespace screenItems
} // namespace kesto
