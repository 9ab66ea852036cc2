#pragma once

#include "core/event_policy.h"
#include "screen_items/plane_manager.h"
#include "script/watched.h"

namespace kesto {

class Sprite;
class SpriteContainer;

// The plane game's events. The manager, the plane UI, the plane info and
// the plane actions meet only through them.

// Asks the manager for a new plane at the spawn point (none: at the field's
// edge); a negative heading asks for a random one. Posted, so the spawn
// point is watched: it may go before the event fires.
struct EventSpawnPlaneArgListType {
    using Policy = Dispatcher;
    Watched<Sprite> spawnPoint;
    float heading = -1.0f;
};

// Posted by a plane that reached the runway low and slow enough.
struct EventLandPlaneArgListType {
    using Policy = Dispatcher;
    screenItems::PlaneManager::Airplane* plane = nullptr;
};

// Two planes came too close; a null second plane is the collision map.
struct EventCollisionOccurredArgListType {
    using Policy = Dispatcher;
    screenItems::PlaneManager::Airplane* first = nullptr;
    screenItems::PlaneManager::Airplane* second = nullptr;
};

struct EventSetTotalPlanesArgListType {
    using Policy = Dispatcher;
    unsigned total = 0;
};

// The sprite the player picked; null deselects.
struct EventPlaneSpriteSelectedArgListType {
    using Policy = Dispatcher;
    Sprite* sprite = nullptr;
};

// The manager's answer to a pick: the plane now selected, or null.
struct EventPlaneSelectedArgListType {
    using Policy = Dispatcher;
    screenItems::PlaneManager::Airplane* plane = nullptr;
};

struct EventSetPlaneQuadrantArgListType {
    using Policy = Dispatcher;
    int quadrant = -1;
};

// Sends the plane UI's pending orders to the selected plane.
struct EventUpdatePlaneArgListType {
    using Policy = Dispatcher;
    SpriteContainer* layer = nullptr;
};

// A pending order changed; the plane UI shows its texts again.
struct EventUpdatePlaneDisplayArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

} // namespace kesto
