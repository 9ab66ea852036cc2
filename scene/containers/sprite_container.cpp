/*
 * Keeps a container's sprites in two structures, a vector in draw order that owns them and a name
 * map that only points at them, and keeps the two in step as sprites are added, removed and
 * renamed. The background calls pass through to the bound sprite when it is of the background
 * kind. Start, shown and hidden lists run about this container, and pointer events go to its
 * action set. The sprite set, solve, navigation and particle methods are neutral answers for
 * derived classes to override.
 */
#include "scene/containers/sprite_container.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/drawn_with_layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/point_conversion.h"
#include "scene/input/pointer.h"
#include "scene/script/action_list_ref.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/sprite.h"
#include "script/action_runs.h"
#include "script/context.h"
#include "script/scene_events.h"
#include "script/scene_queries.h"

#include <algorithm>
#include <utility>

namespace kesto {
namespace {

std::uint64_t nextContainerSerial()
{
    static std::uint64_t lastSerial = 0;
    // Incremented before it is returned, so the first container gets 1 and 0 stays free to mean no
    // container.
    return ++lastSerial;
}

// The action engine reaches the name and the sprites of a container through
// these answers, given when the first container is made.
void answerContainerQueries()
{
    // The static initialiser runs once, so later containers pass over this without setting the
    // answers again.
    static const bool answered = [] {
        SceneQueries& queries = sceneQueries();
        queries.containerName = [](const SpriteContainer* container) -> const std::string& { return container->name; };
        queries.containsSprite = [](const SpriteContainer* container, const Sprite* sprite) {
            return container->containsSprite(sprite);
        };
        return true;
    }();
    (void)answered;
}

} // namespace

SpriteContainer::SpriteContainer(std::string name, bool hasDocument)
    : name(std::move(name)), serial(nextContainerSerial()), hasDocument(hasDocument), clock(Clock::get(""))
{
    answerContainerQueries();
}

SpriteContainer::~SpriteContainer()
{
    if (LayerStack::state().levelLayer == this)
        LayerStack::setLevelLayer(nullptr);
    forgetDrawnWithContainer(this);
    // This has to come before the sprites are deleted, because the cast in backgroundSprite()
    // inspects the live object.
    if (BackgroundSprite* animated = backgroundSprite())
        animated->releaseFiles();
    // A sprite's destruction may look for others in the container (a copy's
    // record removes the copy), so each leaves the lists before it is deleted.
    std::vector<Sprite*> owned = std::move(sprites);
    sprites.clear();
    spritesByName.clear();
    for (Sprite* sprite : owned)
        delete sprite;
}

std::string SpriteContainer::dataFilePath() const
{
    return "kesto_win\\" + name + "\\" + name + ".kls";
}

void SpriteContainer::readAttributes(const XmlElement* root)
{
    blockHitTest = getBoolAttribute(root, "block_hit_test", blockHitTest);
    // The value just read serves as the fallback here, so "block_mouse" wins when both are given:
    // "block_hit_test" true with "block_mouse" false leaves the flag false. With neither attribute
    // the flag keeps its former value.
    blockHitTest = getBoolAttribute(root, "block_mouse", blockHitTest);
    backgroundColor = readColor(*root, "color", Context{}, 0);
}

SpriteSet* SpriteContainer::findSpriteSet(std::string_view)
{
    return nullptr;
}

SpriteSet* SpriteContainer::addSpriteSet(std::string_view)
{
    return nullptr;
}

bool SpriteContainer::removeSpriteSet(SpriteSet*)
{
    return false;
}

SolveState* SpriteContainer::solveBlock(std::string_view)
{
    return nullptr;
}

NavigationNetwork* SpriteContainer::navigationNetwork()
{
    return nullptr;
}

ParticleField* SpriteContainer::particleField()
{
    return nullptr;
}

bool SpriteContainer::updateSolveState()
{
    return true;
}

int SpriteContainer::solveTotal()
{
    return 0;
}

int SpriteContainer::solveCount()
{
    return 0;
}

int SpriteContainer::solveBaseline()
{
    return -1;
}

void SpriteContainer::collectUnsolved(std::vector<Sprite*>&) {}

int SpriteContainer::blockTotal()
{
    return 0;
}

int SpriteContainer::blockCount()
{
    return 0;
}

int SpriteContainer::blockBaseline()
{
    return -1;
}

void SpriteContainer::setSecondaryDisplay(Sprite* display, bool fromZero, std::string_view)
{
    blockDisplay = display;
    blockDisplayFromZero = fromZero;
}

void SpriteContainer::updateSolveBlocks() {}

int SpriteContainer::moveDuration(Sprite* sprite, KestoPoint target, SpriteContainer* space, int duration,
                                  KestoPoint* delta)
{
    // Must precede the subtraction, since the sprite's location is in this container's space. The
    // target is a copy, so the caller's point does not change.
    if (space)
        convertPointInPlace(space, target, this);
    // A sprite at (10, 20) with a converted target of (40, 15) gets the delta (30, -5). The sprite
    // is read only when a delta is asked for.
    if (delta)
        *delta = KestoPoint{target.x - sprite->location.x, target.y - sprite->location.y};
    // The base class hands the requested duration back unchanged, whatever the distance.
    return duration;
}

void SpriteContainer::setBackground(Sprite* sprite, unsigned newWidth, unsigned newHeight)
{
    // The sprite is only bound here: it is not added to the sprites, and the background bound
    // before is not deleted.
    background = sprite;
    width = newWidth;
    height = newHeight;
    // Comes after the new size is stored, because the default view is made from it.
    setView(nullptr);
}

BackgroundSprite* SpriteContainer::backgroundSprite() const
{
    // Casting a null background gives null, so the callers below need only one check for both a
    // missing background and one of another kind.
    return dynamic_cast<BackgroundSprite*>(background);
}

void SpriteContainer::setBackgroundLockStep(SpriteSet* set)
{
    if (BackgroundSprite* animated = backgroundSprite())
        animated->setLockStepSet(set);
}

void SpriteContainer::setBackgroundMode(std::uint32_t mode, EasingFunction curve)
{
    if (BackgroundSprite* animated = backgroundSprite())
        animated->setMode(mode, curve);
}

void SpriteContainer::playBackgroundToPage(std::uint32_t page, EasingFunction curve)
{
    if (BackgroundSprite* animated = backgroundSprite())
        animated->playToPage(page, curve);
}

void SpriteContainer::setBackgroundPage(std::uint32_t page)
{
    if (BackgroundSprite* animated = backgroundSprite())
        animated->setPage(page);
}

void SpriteContainer::setBackgroundRate(const ValueModifier& rate)
{
    if (BackgroundSprite* animated = backgroundSprite())
        animated->setRate(rate);
}

void SpriteContainer::runStartActions()
{
    if (!startActionsRef.empty()) {
        startActions = ActionListRef(startActionsRef, false).resolve(Context{this});
        // Cleared before anything runs, so that a second pass through this method does not resolve
        // and start the same list again.
        startActionsRef.clear();
    }
    if (startActions) {
        // Moved out of the member before it runs. The pass made by the callback relies on finding
        // the member empty, or it would start this list once more instead of going on to the
        // after-start list.
        SharedPtr<ActionList> list = std::move(startActions);
        bool ended = runActionList(Context{this}, nullptr, nullptr, list,
                                   [this](const SharedPtr<ActionList>&, Context, void*) { runStartActions(); });
        // The list is still running. The callback calls this method again when it is done, and
        // that pass reaches the after-start actions.
        if (!ended)
            return;
    }
    if (afterStartActions) {
        SharedPtr<ActionList> list = std::move(afterStartActions);
        runActionList(Context{this}, nullptr, nullptr, list, nullptr);
    }
}

Sprite* SpriteContainer::findSprite(std::string_view spriteName) const
{
    auto entry = spritesByName.find(spriteName);
    // The result is null when the name is unknown and no default sprite has been set, so callers
    // must be ready for that.
    return entry != spritesByName.end() ? entry->second : defaultSprite;
}

void SpriteContainer::addSprite(Sprite* sprite, Sprite* before)
{
    if (!sprite->name.empty())
        spritesByName[sprite->name] = sprite;
    // When `before` is null or not in the list, the search gives the end position and the sprite
    // is appended, to be drawn last.
    sprites.insert(std::find(sprites.begin(), sprites.end(), before), sprite);
}

bool SpriteContainer::containsSprite(const Sprite* sprite) const
{
    return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

bool SpriteContainer::removeSprite(Sprite* sprite)
{
    auto at = std::find(sprites.begin(), sprites.end(), sprite);
    if (at == sprites.end())
        return false;
    sprites.erase(at);
    auto named = spritesByName.find(sprite->name);
    // The name may belong to another sprite by now. If two sprites called "door" were added, the
    // entry points at the second; removing the first finds a foreign entry, searches by pointer,
    // finds nothing and leaves the second one's entry alone. The search also catches a sprite
    // filed under a name other than its current one.
    if (named == spritesByName.end() || named->second != sprite)
        named = std::find_if(spritesByName.begin(), spritesByName.end(),
                             [sprite](const auto& entry) { return entry.second == sprite; });
    if (named != spritesByName.end())
        spritesByName.erase(named);
    return true;
}

void SpriteContainer::renameSprite(std::string newName, Sprite* sprite)
{
    // The old name may since name a later sprite of the same name, which
    // keeps its entry.
    auto old = spritesByName.find(sprite->name);
    if (old != spritesByName.end() && old->second == sprite)
        spritesByName.erase(old);
    // A name already in use is taken over: the other sprite stays in the draw order but is no
    // longer found by that name.
    if (!newName.empty())
        spritesByName[newName] = sprite;
    // Last, because the lookup above needs the sprite's old name and the map needs the new one
    // before it is moved away.
    sprite->setName(std::move(newName));
}

bool SpriteContainer::setShown(bool value)
{
    // Setting the same state again runs no actions and fires no event.
    if (shown == value)
        return shown;
    // Stored before the actions run, so that they see the new state.
    shown = value;
    if (const SharedPtr<ActionList>& list = value ? shownActions : hiddenActions)
        runActionList(Context{this}, nullptr, nullptr, list, nullptr);
    if (!value)
        for (Sprite* sprite : sprites)
            sprite->drawnTransform = DrawnTransform{};
    fireEvent<EventUpdateItemListArgListType>();
    // Read again rather than answered from `value`, so a change made by the actions themselves
    // shows in the result.
    return shown;
}

void SpriteContainer::setAllSpritesShown(bool value)
{
    // Starting at index 1 skips the first sprite in draw order, whatever its kind; with one sprite
    // or none nothing happens.
    for (std::size_t i = 1; i < sprites.size(); ++i)
        sprites[i]->setVisible(value);
}

void SpriteContainer::setNamedSpritesEnabled(bool value)
{
    // Reaches only sprites that hold a map entry. An unnamed sprite, or one whose name a later
    // sprite took over, keeps its state.
    for (const auto& entry : spritesByName)
        entry.second->setEnabled(value);
}

bool SpriteContainer::hasEnabledSprite() const
{
    return std::any_of(sprites.begin(), sprites.end(), [](const Sprite* sprite) { return sprite->enabled; });
}

void SpriteContainer::setActionSet(SharedPtr<ActionSet> set)
{
    // The new set has to be in place before the pointers are refreshed, since they restart from
    // it.
    actionSet = std::move(set);
    refreshPointersOverLayer(this);
}

void SpriteContainer::startActionSet(Pointer* pointer)
{
    if (!pointer || !actionSet)
        return;
    Context context{this, nullptr, pointer};
    actionSet->start(&context, &pointer->containerTracker);
}

bool SpriteContainer::handleEvent(Pointer* pointer, std::string_view eventName, const GesturePattern* event,
                                  unsigned elapsed, unsigned count)
{
    // The pointer is not checked here; a null one simply leaves the context without a pointer.
    return handleEvent(eventName, event, Context{this, nullptr, pointer}, elapsed, count);
}

bool SpriteContainer::handleEvent(std::string_view cursorModeName, const GesturePattern* event,
                                  const Context& context, unsigned elapsed, unsigned count)
{
    if (!actionSet)
        return false;
    return actionSet->handleEvent(std::string(cursorModeName), event, &context, elapsed, count);
}

} // namespace kesto
