#pragma once

#include "actions/clock_actions.h"
#include "core/event.h"
#include "screen_items/plane_actions.h"
#include "screen_items/plane_ui.h"
#include "screen_items/airplane.h"
#include "screen_items/plane_events.h"
#include "screen_items/plane_manager.h"
#include "tests/screen_items/screen_item_scene.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesto::test {

// A plane game in an 800 x 600 room: one plane set "jets" of one model
// (altitudes 15 to 30, cruising at 360, approach speed 140.7) and three
// call signs, the templates, a runway 100 wide at the centre, and the
// label template "status".
class PlaneScene : public ScreenItemScene {
protected:
    using Airplane = screenItems::PlaneManager::Airplane;
    using PlaneManager = screenItems::PlaneManager;

    PlaneScene()
    {
        registerClockActions();
        registerPlaneActions();
        screenItems::registerPlaneValues();
        room->width = 800;
        room->height = 600;
        define("<plane_set name=\"jets\"><jet model=\"B737\" climb=\"1200\" descend=\"1800\" turn=\"3\" "
               "accel=\"2\" decel=\"2\" approach_speed=\"140.7\" stall_speed=\"100\" max_alt=\"30000\" "
               "max_vel=\"450\" max_climb=\"3000\"/><plane sign=\"AB123\"/><plane sign=\"CD456\"/>"
               "<plane sign=\"EF789\"/></plane_set>");
        for (const char* name : {"plane", "sel", "slash", "trail"})
            onClock(addSprite(room, name));
        runway = onClock(addSprite(room, "runway"));
        runway->location = KestoPoint{400.0f, 300.0f};
        runway->bounds = IntRect{-50, 50, -10, 10};
        addString(room, "status", "<string key=\"greeting\"/>");
    }
    ~PlaneScene() override { screenItems::planeGame() = screenItems::PlaneGameValues{}; }

    static Sprite* onClock(Sprite* sprite)
    {
        sprite->clock = Clock::get("");
        return sprite;
    }
    // A manager of the room's templates with further attributes.
    PlaneManager* manager(std::string_view attributes)
    {
        return make<PlaneManager>(PlaneManager::create,
                                  joined({"<plane_manager sprite=\"plane\" selected=\"sel\" slash=\"slash\" "
                                          "status=\"status\" runway=\"runway\" trail_sprite=\"\" plane_set=\"jets\" "
                                          "plane_actions=\"\" ",
                                          attributes, "/>"}));
    }
    // A plane spawned by the action at a new marker there, with the heading.
    Airplane* spawnAt(PlaneManager* game, float x, float y, const std::string& heading)
    {
        Sprite* marker = addSprite(room, "m" + std::to_string(++markers_));
        marker->location = KestoPoint{x, y};
        std::string action = "<spawn_plane marker=\"" + marker->name + "\" heading=\"" + heading + "\"/>";
        runActions(action, Context{room});
        std::size_t before = game->planes.size();
        dispatch();
        return game->planes.size() > before ? game->planes.back() : nullptr;
    }
    // One frame: the manager's step, then every plane's, as the layer runs them.
    static void frame(PlaneManager* game, unsigned milliseconds)
    {
        advance(milliseconds);
        game->update();
        std::vector<Airplane*> flying = game->planes;
        for (Airplane* plane : flying)
            plane->fly();
    }

    Sprite* runway = nullptr;

private:
    int markers_ = 0;
};

// Counts the collisions dispatched while it lives.
class CollisionCount {
public:
    CollisionCount()
    {
        id_ = Event<EventCollisionOccurredArgListType>::connect(
            [this](const EventCollisionOccurredArgListType&) { ++count; });
    }
    ~CollisionCount() { Event<EventCollisionOccurredArgListType>::disconnect(id_); }
    CollisionCount(const CollisionCount&) = delete;
    CollisionCount& operator=(const CollisionCount&) = delete;

    int count = 0;

private:
    int id_ = 0;
};

} // namespace kesto::test
