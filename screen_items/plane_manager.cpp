/*
 * Runs the plane game of one layer: spawning, radar sweep, trails, map collisions, landings,
 * crashes and completion. The constructor connects the events and hangs a record on the template
 * sprite, whose hooks then drive update and drawTrails; without that sprite no plane is spawned.
 * Commands come in as events, and script lists answer collisions, landings and completion. Such a
 * list may destroy the layer and the manager with it, so code that carries on afterwards first
 * checks a watch on the layer. Field radius, run speed and the crash record live in one struct
 * shared by the whole program.
 */
#include "screen_items/plane_manager.h"

#include "core/app_lifetime.h"
#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/random_stream.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/action_set.h"
#include "scene/script/action_set_ref.h"
#include "scene/script/object_ref.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_drawing.h"
#include "scene/sprites/string_sprite.h"
#include "screen_items/airplane.h"
#include "screen_items/plane_events.h"
#include "screen_items/slider_value.h"
#include "script/action_runs.h"
#include "script/name_expression.h"
#include "script/scene_events.h"
#include "state/high_scores_section.h"
#include "state/levels_section.h"
#include "state/plane_set.h"
#include "state/profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kesto::screenItems {
namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
// The sweep turns 72 degrees a second, once round in five seconds.
constexpr float kSweepDegreesPerMs = 72.0f * 0.001f;
// The sweep refreshes the icons at most every 50 ms.
constexpr std::uint32_t kSweepStepMs = 50;
// Start planes past this many are not posted: each one is a plane of four
// sprites, and every plane tests every other on every frame.
constexpr std::uint32_t kMaxStartPlanes = 500;
// The list's first reservation; it grows past it when it must.
constexpr std::uint32_t kMaxReserve = 128;
constexpr int kLandedRank = 2;

int managerRecordTypeId()
{
    // Drawn once, at the first call, so the records of all managers carry the same type.
    static const int id = newAttachmentTypeId();
    return id;
}

std::uint32_t templateTime(const Sprite* sprite)
{
    // Without a sprite or a clock the time stands at 0, so no interval measured with it ever runs
    // out.
    return sprite && sprite->clock ? sprite->clock->now() : 0;
}

// A value the flight model can divide by and multiply with: a radius that
// is not positive, or a speed that is negative, takes the default.
float usableValue(float value, float fallback, bool mayBeZero)
{
    // NaN and infinity fail the first test and take the default in both modes.
    bool usable = std::isfinite(value) && (mayBeZero ? value >= 0.0f : value > 0.0f);
    return usable ? value : fallback;
}

} // namespace

PlaneGameValues& planeGame()
{
    // The struct outlives every manager, so what one game leaves in it is still there for the
    // next.
    static PlaneGameValues values;
    return values;
}

std::u16string planeCrashStatusText()
{
    const PlaneGameValues& game = planeGame();
    if (!game.crashed)
        return u"All Systems Nominal";
    return game.crashFirst + u" has collided with " + game.crashSecond;
}

std::uint32_t drawPlaneRandom()
{
    // Headings, models and call signs draw from the same stream, so adding, dropping or reordering
    // one draw changes the ones that follow.
    RandomStream* stream = RandomStream::get("");
    stream->step();
    return stream->state();
}

std::size_t pickPlaneModel(std::size_t count)
{
    // The count must not be 0, as the remainder would divide by it; onSpawn turns back on an empty
    // model list before it gets here.
    return drawPlaneRandom() % count;
}

std::u16string pickPlaneSign()
{
    const std::vector<std::u16string>& signs = planeCallSigns();
    if (signs.empty())
        return std::u16string();
    return signs[drawPlaneRandom() % signs.size()];
}

PlaneManager::PlaneManager(SpriteContainer* owner, const XmlElement* element) : layer(owner)
{
    radarSweep = getBoolAttribute(element, "radar_sweep", true);
    simpleLanding = getBoolAttribute(element, "simple_landing", false);
    collideActions.parse(element->readText("collide_actions"), false);
    landedActions.parse(element->readText("landed_actions"), false);
    completeActions.parse(element->readText("complete_actions"), false);
    ActionSetRef planeActionsRef(element->readText("plane_actions"), false);

    attachment_ = newAttachedObject(managerRecordTypeId(), "plane_manager", this);
    Event<EventSetPlaneQuadrantArgListType>::connect(this, &PlaneManager::onQuadrant, quadrantConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &PlaneManager::onDestroyingLayer, layerConnection_);
    Event<EventCollisionOccurredArgListType>::connect(this, &PlaneManager::onCollision, collisionConnection_);
    Event<EventLandPlaneArgListType>::connect(this, &PlaneManager::onLand, landConnection_);
    Event<EventSetTotalPlanesArgListType>::connect(this, &PlaneManager::onTotal, totalConnection_);
    Event<EventPlaneSpriteSelectedArgListType>::connect(this, &PlaneManager::onSelect, selectConnection_);
    Event<EventSpawnPlaneArgListType>::connect(this, &PlaneManager::onSpawn, spawnConnection_);

    Context inLayer{layer, nullptr, nullptr};
    sprite = ObjectRef(element->readText("sprite")).resolve(inLayer);
    runway = ObjectRef(element->readText("runway")).resolve(inLayer);
    trailSprite = ObjectRef(element->readText("trail_sprite")).resolve(inLayer);
    // The time comes from the clock of the sprite, so these can be set only once the sprite is
    // resolved. Starting from now makes the first intervals run from the manager's creation rather
    // than from the clock's zero.
    lastSpawn = lastSweep = lastTrail = now();
    planeSet = NameExpression(element->readText("plane_set")).expand(layer, std::string(), std::string());
    labelTemplate = dynamic_cast<StringSprite*>(
        ObjectRef(element->readText("status"), StringSprite::registeredKindId()).resolveTyped(inLayer));
    selectedSprite = ObjectRef(element->readText("selected")).resolve(inLayer);
    leaderSprite = ObjectRef(element->readText("slash")).resolve(inLayer);
    if (!planeActionsRef.isEmpty())
        planeActions = planeActionsRef.resolve(inLayer);

    PlaneGameValues& game = planeGame();
    element->readFloat("field_radius", game.fieldRadius, PlaneGameValues::kDefaultFieldRadius);
    element->readFloat("run_speed", game.runSpeed, PlaneGameValues::kDefaultRunSpeed);
    // The values were read straight into the shared struct, so they are checked here, before the
    // first plane can be made from them.
    game.fieldRadius = usableValue(game.fieldRadius, PlaneGameValues::kDefaultFieldRadius, false);
    game.runSpeed = usableValue(game.runSpeed, PlaneGameValues::kDefaultRunSpeed, true);
    std::string mapText = element->readText("collision_map");
    if (!mapText.empty())
        collisionMap = ObjectRef(mapText).resolve(inLayer);
    element->readUnsigned("max_planes", maxPlanes, 100);
    element->readUnsigned("start_planes", startPlanes, 1);
    element->readMilliseconds("spawn_rate", spawnRate, 0);
    // Read only when given, so that an absent rate leaves the member as it is instead of setting
    // it to 0.
    if (element->findAttribute("trail_rate"))
        element->readMilliseconds("trail_rate", trailRate, 0);
    planes.reserve(std::min(maxPlanes, kMaxReserve));
    // With 800 start planes and a maximum of 100, 100 events are posted. Posting rather than
    // firing puts the spawns after this constructor, when the hooks are in place.
    std::uint32_t posts = std::min({startPlanes, maxPlanes, kMaxStartPlanes});
    for (std::uint32_t i = 0; i < posts; ++i)
        postEvent<EventSpawnPlaneArgListType>(nullptr, -1.0f);

    // The hooks capture nothing and find the manager through the record's data pointer, so the
    // record must not stay on the sprite once the manager is gone.
    attachment_->setRefreshHook([](Sprite*, const AttachedObject* record) {
        static_cast<PlaneManager*>(record->data)->update();
    });
    attachment_->setAfterDrawHook([](Sprite*, const AttachedObject* record) {
        static_cast<PlaneManager*>(record->data)->drawTrails();
    });
    // When the record leaves its sprite, both pointers are cleared before it is freed, so the
    // destructor does not detach it again.
    attachment_->setDetachedHook([](Sprite*, const AttachedObject* record) {
        auto* manager = static_cast<PlaneManager*>(record->data);
        manager->sprite = nullptr;
        manager->attachment_ = nullptr;
        freeAttachedObject(record);
    });
    if (sprite) {
        sprite->pushAttached(attachment_);
    } else {
        // With no sprite to hold the record its detached hook would never run, so it is freed
        // here.
        freeAttachedObject(attachment_);
        attachment_ = nullptr;
    }
}

PlaneManager::~PlaneManager()
{
    // Detached first, so that no hook can reach a manager that is being taken apart.
    if (sprite && attachment_)
        sprite->detach(attachment_);
    selected = nullptr;
    // The manager owns the flying planes and the landed ones; landing only moves a plane from one
    // list to the other, and it is deleted here.
    for (Airplane* plane : planes)
        delete plane;
    for (Airplane* plane : landedPlanes)
        delete plane;
    planes.clear();
    landedPlanes.clear();
    PlaneGameValues& game = planeGame();
    // onCollision ignores everything while this flag is set, so leaving it on would keep the next
    // game from noting a crash.
    game.crashed = false;
    trailPoints.clear();
    Event<EventSetPlaneQuadrantArgListType>::disconnect(quadrantConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    Event<EventCollisionOccurredArgListType>::disconnect(collisionConnection_);
    Event<EventLandPlaneArgListType>::disconnect(landConnection_);
    Event<EventSetTotalPlanesArgListType>::disconnect(totalConnection_);
    Event<EventPlaneSpriteSelectedArgListType>::disconnect(selectConnection_);
    Event<EventSpawnPlaneArgListType>::disconnect(spawnConnection_);
}

bool PlaneManager::create(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    // A manager already held in userData is kept, so a repeated call does not start a second game
    // in the layer.
    if (!*userData)
        *userData = new PlaneManager(document, element);
    return false;
}

std::uint32_t PlaneManager::now() const
{
    return templateTime(sprite);
}

bool PlaneManager::canSpawn() const
{
    // The total limits flying and landed planes together, the maximum only those flying: with a
    // total of 10, 4 in the air and 6 landed leave no room. The sum is made in 64 bits so that it
    // cannot wrap.
    std::uint64_t counted = static_cast<std::uint64_t>(planes.size()) + landed;
    return counted < total && planes.size() < maxPlanes;
}

void PlaneManager::update()
{
    std::uint32_t time = now();
    // A spawn rate of 0 turns timed spawns off. The interval restarts in onSpawn, when the posted
    // event arrives, not here.
    if (canSpawn() && spawnRate != 0 && time - lastSpawn > spawnRate)
        postEvent<EventSpawnPlaneArgListType>(nullptr, -1.0f);
    if (collisionMap) {
        Watched<SpriteContainer> inLayer(layer);
        testCollisionMap();
        // The collision's lists may have taken the layer and this manager.
        if (inLayer.lost())
            return;
    }
    if (trailSprite && time - lastTrail > trailRate)
        recordTrails(time);
    // Returning here leaves lastSweep alone, so the skipped time adds up: at 16 ms a frame three
    // frames wait at 48 ms, and the fourth turns the sweep by 64 ms, about 4.6 degrees.
    if (radarSweep && time - lastSweep <= kSweepStepMs)
        return;
    float centreX = static_cast<float>(layer->width) * 0.5f;
    float centreY = static_cast<float>(layer->height) * 0.5f;
    for (Airplane* plane : planes) {
        if (!plane->planeSprite)
            continue;
        if (radarSweep) {
            // The bearing is that of the sprite as it stands on the screen, not of the plane's own
            // x and y.
            const KestoPoint& shown = plane->planeSprite->location;
            double bearing = std::atan2(static_cast<double>(shown.y - centreY), static_cast<double>(shown.x - centreX));
            // atan2 gives -180 to 180 degrees, while the sweep counts from 0 to 360; -90 becomes
            // 270.
            if (bearing < 0.0)
                bearing += 2.0 * std::numbers::pi;
            // A plane is placed once per turn, when the sweep has passed its bearing. Its flag
            // then equals the parity and holds it back until the next full turn flips the parity.
            if (bearing / kDegreesToRadians < sweepAngle && plane->radarFlag != sweepParity) {
                plane->radarFlag = sweepParity;
                plane->placeSprites();
            }
        } else {
            plane->radarFlag = sweepParity;
            plane->placeSprites();
        }
        // Labels are refreshed on each pass, also for planes the sweep has not reached.
        plane->updateLabel();
    }
    // The angle moves on only after the planes were compared with it, and this also restarts the
    // 50 ms wait.
    sweep(time);
}

void PlaneManager::testCollisionMap()
{
    Watched<SpriteContainer> inLayer(layer);
    for (std::size_t i = 0; i < planes.size(); ++i) {
        // Fetched anew for each plane, since the lists run by a collision may have destroyed the
        // map sprite.
        Sprite* map = collisionMap.get();
        if (!map)
            return;
        Airplane* plane = planes[i];
        const float world[2] = {plane->x, plane->y};
        if (!map->hitTestWorld(world, map->clickMode))
            continue;
        // A plane that stays on the map fires this on every update; the crashed flag in
        // onCollision lets only the first one through.
        fireEvent<EventCollisionOccurredArgListType>(plane, nullptr);
        if (inLayer.lost())
            return;
    }
}

void PlaneManager::recordTrails(std::uint32_t time)
{
    lastTrail = time;
    std::uint32_t color = trailSprite ? trailSprite->color : 0;
    for (Airplane* plane : planes)
        if (plane->planeSprite)
            trailPoints.push_back(TrailPoint{plane->planeSprite->location.x, plane->planeSprite->location.y, color});
}

// Whole turns are taken off at once, so that a long pause between frames
// leaves the angle on the circle; the parity flips once per turn.
void PlaneManager::sweep(std::uint32_t time)
{
    // From 350 degrees, a pause of 11000 ms adds 792 and gives 1142: three turns come off, 62
    // degrees remain, and the odd count flips the parity. An even count leaves it alone, as two
    // flips cancel out.
    sweepAngle += static_cast<float>(time - lastSweep) * kSweepDegreesPerMs;
    if (sweepAngle > 360.0f) {
        float turns = std::floor(sweepAngle / 360.0f);
        sweepAngle -= turns * 360.0f;
        if (std::fmod(turns, 2.0f) != 0.0f)
            sweepParity = !sweepParity;
    }
    lastSweep = time;
}

void PlaneManager::drawTrails()
{
    Sprite* dot = trailSprite.get();
    if (!dot || trailPoints.empty())
        return;
    SpriteDrawData data;
    float anchor[2] = {0.0f, 0.0f};
    if (dot->buildDrawData(data, anchor) != 2)
        return;
    data.applyAnchor(anchor[0], anchor[1]);
    // Trail points are sprite locations, but the quad is drawn from its anchored corner. The
    // distance is worked out once: with the sprite at 100 and the quad at 96, a point at 200 is
    // drawn at 196.
    float offsetX = data.x - dot->location.x;
    float offsetY = data.y - dot->location.y;
    for (std::size_t i = 0; i < trailPoints.size(); ++i) {
        data.x = trailPoints[i].x + offsetX;
        data.y = trailPoints[i].y + offsetY;
        if (i == 0)
            drawSpriteData(data);
        else
            drawTexturedQuad(data);
    }
}

float PlaneManager::drawHeading() const
{
    auto taken = [this](std::uint32_t heading) {
        return std::any_of(planes.begin(), planes.end(), [heading](const Airplane* plane) {
            return std::fabs(static_cast<float>(heading) - plane->heading) < kHeadingSpacing;
        });
    };
    std::uint32_t heading = drawPlaneRandom() % 360;
    // Another heading is drawn while a flying plane's is closer than the spacing. The redraws are
    // limited, so a crowded field ends with a taken heading instead of an endless loop.
    for (int redraws = 0; redraws < kMaxHeadingRedraws && taken(heading); ++redraws)
        heading = drawPlaneRandom() % 360;
    return static_cast<float>(heading);
}

// The plane enters opposite its heading: along the reverse direction from
// the centre to the first edge it meets. The comparison is made without
// dividing, so that the axis headings, whose direction has no vertical or
// no horizontal part, need no case of their own.
void PlaneManager::edgePoint(float heading, float& outX, float& outY) const
{
    double reverse = std::fmod(std::trunc(static_cast<double>(heading)) + 180.0, 360.0) * kDegreesToRadians;
    double dx = std::sin(reverse);
    double dy = -std::cos(reverse);
    double halfWidth = layer->width * 0.5;
    double halfHeight = layer->height * 0.5;
    // In a layer of 800 by 600, heading 45 reverses to 225, so dx is -0.71 and dy 0.71. 0.71 * 300
    // is not above 400 * 0.71, so the line meets the bottom edge first, at x = 400 - 300 = 100 and
    // y = 600.
    if (std::fabs(dx) * halfHeight > halfWidth * std::fabs(dy)) {
        outX = dx < 0.0 ? 0.0f : static_cast<float>(layer->width);
        outY = static_cast<float>(halfHeight + dy * halfWidth / std::fabs(dx));
    } else {
        outX = static_cast<float>(dy != 0.0 ? halfWidth + dx * halfHeight / std::fabs(dy) : halfWidth);
        outY = dy < 0.0 ? 0.0f : static_cast<float>(layer->height);
    }
}

void PlaneManager::onSpawn(const EventSpawnPlaneArgListType& args)
{
    if (!sprite)
        return;
    // Set before the checks below, so a request that yields no plane restarts the interval too.
    lastSpawn = now();
    const std::vector<PlaneModel>& models = resourceItems::PlaneSet::planes(planeSet);
    // A template or runway that did not resolve only leaves its part out.
    if (models.empty() || planeCallSigns().empty())
        return;
    float heading = args.heading;
    // A heading of 725 is brought back to 5, while a negative or non-finite one is replaced by a
    // drawn heading.
    if (!std::isfinite(heading) || heading < 0.0f)
        heading = drawHeading();
    else
        heading = std::fmod(heading, 360.0f);
    float x = 0.0f;
    float y = 0.0f;
    // The spawn point is a watch, so a sprite destroyed since the event was posted reads null and
    // the plane enters at the edge.
    if (const Sprite* at = args.spawnPoint.get()) {
        x = at->location.x;
        y = at->location.y;
    } else {
        edgePoint(heading, x, y);
    }
    PlaneModel model = models[pickPlaneModel(models.size())];
    planes.push_back(new Airplane(*this, x, y, heading, model));
}

void PlaneManager::onSelect(const EventPlaneSpriteSelectedArgListType& args)
{
    Watched<SpriteContainer> inLayer(layer);
    if (!args.sprite) {
        fireEvent<EventPlaneSelectedArgListType>(nullptr);
        if (inLayer.lost())
            return;
    }
    for (std::size_t i = 0; i < planes.size(); ++i) {
        Airplane* plane = planes[i];
        // For a null pick no plane is chosen, so the loop shows every plain sprite and hides every
        // selected one.
        bool chosen = args.sprite && plane->owns(args.sprite);
        if (plane->planeSprite)
            plane->planeSprite->setVisible(!chosen);
        if (plane->selectedSprite)
            plane->selectedSprite->setVisible(chosen);
        if (chosen) {
            // Set before the event fires, so that a quadrant order sent by its listeners already
            // reaches the new plane.
            selected = plane;
            // The plane UI's quadrant lists run now and may take the layer.
            fireEvent<EventPlaneSelectedArgListType>(plane);
            if (inLayer.lost())
                return;
        }
    }
    fireEvent<EventUpdateSliderArgListType>(~0u);
}

void PlaneManager::onQuadrant(const EventSetPlaneQuadrantArgListType& args)
{
    if (!selected)
        return;
    selected->quadrant = args.quadrant;
    selected->updateLabel();
}

void PlaneManager::onLand(const EventLandPlaneArgListType& args)
{
    // A plane of another manager, or one that has already landed, is not in the list, so a landing
    // posted twice counts once.
    auto found = std::find(planes.begin(), planes.end(), args.plane);
    if (found == planes.end())
        return;
    Airplane* plane = *found;
    planes.erase(found);
    plane->land();
    landedPlanes.push_back(plane);
    ++landed;
    // The watch must be taken before complete, whose list may destroy the layer; the landed list
    // then no longer runs.
    Watched<SpriteContainer> inLayer(layer);
    if (landed >= total) {
        complete();
        if (inLayer.lost())
            return;
    }
    runList(landedActions, nullptr);
}

void PlaneManager::onTotal(const EventSetTotalPlanesArgListType& args)
{
    total = args.total;
    // A total that is already reached, say 5 after 6 landings, completes the game now instead of
    // at the next landing.
    if (landed >= total)
        complete();
}

// The best count is kept when this one is not lower; the best time when
// none is stored yet or this one is not longer.
void PlaneManager::complete()
{
    // Without a game clock the elapsed time is taken as 0.
    const Timer* clock = App::gameClock();
    std::uint32_t elapsed = clock ? clock->elapsed() : 0;
    if (auto* scores = activeSection<profileSections::HighScores>()) {
        std::uint32_t& best = scores->value("landed");
        // Count and time are judged apart, so the two stored bests may come from different games.
        if (landed >= best)
            best = landed;
        std::uint32_t& time = scores->value("time");
        if (time == 0 || elapsed <= time)
            time = elapsed;
    }
    if (auto* levels = activeSection<profileSections::Levels>())
        levels->recordResult(LevelResult{levels->currentLevel, kLandedRank, elapsed, 0});
    // Runs last, so its actions find the new scores stored, and because the manager may be gone
    // when it returns.
    runList(completeActions, nullptr);
}

void PlaneManager::onCollision(const EventCollisionOccurredArgListType& args)
{
    PlaneGameValues& game = planeGame();
    // Only the first crash is kept, until the manager's destructor clears the flag.
    if (game.crashed || !args.first)
        return;
    // The flag and names are set before the list runs, so a status shown by the list tells of this
    // crash. The call signs are copied and outlast the planes.
    game.crashed = true;
    game.crashFirst = args.first->callsign;
    game.crashSecond = args.second ? args.second->callsign : u"the Wall";
    runList(collideActions, args.first->planeSprite);
}

void PlaneManager::runList(const ActionListRef& list, Sprite* about)
{
    if (list.isEmpty())
        return;
    Context context{layer, about, nullptr};
    // The local shared pointer keeps the list alive while it runs, even if it takes the layer
    // away; no member is touched after the run.
    SharedPtr<ActionList> actions = list.resolve(context);
    if (actions)
        runActionList(context, nullptr, nullptr, actions, nullptr);
}

void PlaneManager::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // The end of any other layer is ignored. For its own, the destructor drops the connections and
    // the planes, so nothing may follow the delete.
    if (args.container == layer)
        delete this;
}

} // namespace kesto::screenItems
