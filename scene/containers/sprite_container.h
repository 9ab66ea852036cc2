#pragma once

#include "core/angles.h"
#include "core/easing.h"
#include "core/rect.h"
#include "core/shared_ptr.h"
#include "scene/containers/container_view.h"
#include "scene/input/action_set.h"
#include "scene/script/action_sequence.h"
#include "script/action_list.h"
#include "script/value_modifier.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class BackgroundSprite;
class Clock;
class NavigationNetwork;
class ParticleField;
class Pointer;
class SolveState;
class Sprite;
class SpriteSet;
struct Context;
struct GesturePattern;
struct PickResult;
struct XmlElement;

// The base of every document that owns sprites (layers, characters, the game
// data, resource layers, the splash). It is at once a loadable document (its
// own sprite file ".kel", the sprite points ".ked", then the document that
// the member's loader walks) and a drawable, pickable set of sprites with its
// own view, clock, colours, action lists and solve bookkeeping. The layer
// stack owns the containers, updates them once per tick and draws them once
// per paint.
class SpriteContainer {
public:
    SpriteContainer(std::string name, bool hasDocument);
    // Lets the background's files go, then deletes the sprites. The level
    // layer forgets a container that goes away, and sprites drawn with it go
    // back to their own containers.
    virtual ~SpriteContainer();

    SpriteContainer(const SpriteContainer&) = delete;
    SpriteContainer& operator=(const SpriteContainer&) = delete;

    virtual bool isLoading() = 0;
    // One load step; true while still busy.
    virtual bool loadStep() = 0;
    // Stops loading: ends the open elements and releases the file requests.
    virtual void unload() = 0;
    // "kesto_win\<name>\<name>.kel": the container's own sprite file.
    virtual std::string layerFilePath() const;
    // "kesto_win\<name>\<name>.kls": the document the loader walks.
    virtual std::string dataFilePath() const;
    // Reads the document root's attributes once it has been parsed.
    virtual void readAttributes(const XmlElement* root);

    // What the layers keep and answer; a plain container has none of it.
    virtual SpriteSet* findSpriteSet(std::string_view setName);
    virtual SpriteSet* addSpriteSet(std::string_view setName);
    virtual bool removeSpriteSet(SpriteSet* set);
    virtual SolveState* solveBlock(std::string_view blockName);
    virtual NavigationNetwork* navigationNetwork();
    virtual ParticleField* particleField();
    // True when solved; a container without solve items always is.
    virtual bool updateSolveState();
    virtual int solveTotal();
    virtual int solveCount();
    // -1: no baseline.
    virtual int solveBaseline();
    virtual void collectUnsolved(std::vector<Sprite*>& out);
    virtual int blockTotal();
    virtual int blockCount();
    virtual int blockBaseline();
    virtual void setSecondaryDisplay(Sprite* display, bool fromZero, std::string_view blockName);
    virtual void updateSolveBlocks();
    // The time a sprite takes to move to the target (given in `space`, or in
    // this container's space when that is null or this container); `delta`
    // receives the way to go in this container's space.
    virtual int moveDuration(Sprite* sprite, KestoPoint target, SpriteContainer* space, int duration,
                             KestoPoint* delta);

    // Draws the container below `cover` suppressed (see the layer stack's
    // opaque cover); false only while it is loading.
    virtual bool draw(SpriteContainer* cover);
    // Steps the load while loading; else updates the particle field and every
    // sprite.
    virtual void update();
    // The topmost sprite that hides everything under it in the container's
    // view; null when none does, or the container is not drawn.
    virtual Sprite* findOpaqueCover();
    // Makes the container's view the current view of drawing.
    void useView() const;

    // The container's own load steps, which run before its document is
    // walked: the sprite file, then the sprite points. True while busy.
    bool runLoad();
    // Cancels the file requests that the own load steps wait on.
    void releaseLoadFiles();
    // Resolves the start list named by `startActionsRef`, runs it, then runs
    // the after-start actions once it is done; each as a top-level run about
    // this container.
    void runStartActions();

    // The sprite of that name, else the default sprite.
    Sprite* findSprite(std::string_view spriteName) const;
    // Takes ownership of the sprite and puts it into the draw order before
    // `before` (at the end when that is null or absent); a named sprite
    // replaces the entry of its name.
    void addSprite(Sprite* sprite, Sprite* before);
    bool containsSprite(const Sprite* sprite) const;
    // Takes the sprite out of the draw order and the names without deleting
    // it; false when the container does not hold it.
    bool removeSprite(Sprite* sprite);
    void renameSprite(std::string newName, Sprite* sprite);

    // Runs the shown or hidden actions on a change; hiding also makes every
    // sprite unpickable until it is drawn again. Answers the flag.
    bool setShown(bool value);
    // Every sprite but the first (normally the background).
    void setAllSpritesShown(bool value);
    void setNamedSpritesEnabled(bool value);
    bool hasEnabledSprite() const;
    bool hasFlag(std::string_view flagName) const { return flags.find(flagName) != flags.end(); }

    // Replaces the action set and restarts it for the pointers whose last
    // press was on the container.
    void setActionSet(SharedPtr<ActionSet> set);
    // Starts the action set's entries that need no pointer event in the
    // pointer's tracking of its pressed container.
    void startActionSet(Pointer* pointer);
    // A pointer or gesture event for the container itself; true when an entry
    // of its action set ran.
    bool handleEvent(Pointer* pointer, std::string_view eventName, const GesturePattern* event, unsigned elapsed,
                     unsigned count);
    // The same about a context of the caller's choice (a scripted gesture
    // may run its entry about another object).
    bool handleEvent(std::string_view cursorModeName, const GesturePattern* event, const Context& context,
                     unsigned elapsed, unsigned count);

    // The sprite under a point of this container's space, top first: the
    // sprites drawn with the container above its own, its own, then those
    // below. True when the pick stops at this container (a sprite took it, or
    // the container blocks picks or pans).
    bool pick(const float point[2], std::string_view cursorModeName, PickResult& result, IntPoint& grabOffset,
              Sprite* excluded);

    // Binds the background (or none) and makes the container width x height
    // with the default view of that size: centred on its middle, upright.
    void setBackground(Sprite* sprite, unsigned newWidth, unsigned newHeight);
    // The bound background when it is of the background kind; null without
    // one, or when a sprite of another kind gave the container its size.
    BackgroundSprite* backgroundSprite() const;
    // The sprite set whose flipbook sprites follow the background's frame
    // ("lock_step"); nothing without a background.
    void setBackgroundLockStep(SpriteSet* set);
    // These four drive the background's player and do nothing without a
    // background; the first three end a held frame first. The mode with its
    // easing curve.
    void setBackgroundMode(std::uint32_t mode, EasingFunction curve);
    // Plays page by page toward the page, forward when it lies after the
    // current page and backward when before; the current page stands still.
    void playBackgroundToPage(std::uint32_t page, EasingFunction curve);
    // Shows the page at once, the player idle on it.
    void setBackgroundPage(std::uint32_t page);
    // Keeps the rate modifier on the background and sets the player's frame
    // time from the rate it gives against the background's own rate.
    void setBackgroundRate(const ValueModifier& rate);

    // Copies the view, or without one takes the default view of the
    // container's size; the aspect follows.
    void setView(const ContainerView* newView);
    void setZoomLimits(float minimum, float maximum);
    // New limits that the view follows at once only while a pointer pans it;
    // otherwise at its next clamp.
    void limitZoom(float minimum, float maximum);
    // Keeps the view's size within the zoom limits of the container's size,
    // and the view within its bounds (centred between bounds narrower than it).
    void clampView();
    // Two pointers on the container pan and pinch-zoom its view, and turn it
    // with `rotate`; the view stays within `bounds`.
    void enablePan(bool rotate, const IntRect& bounds);
    void disablePan();
    // The pointer code's calls for the container under a pointer.
    void panPointerPressed(Pointer* pointer);
    void panPointerMoved(Pointer* pointer);
    void panPointerReleased(Pointer* pointer);

    // Points of the container's view space and display pixels of the
    // letterboxed display area; a view or display without extent maps nothing.
    KestoPoint toScreen(KestoPoint point) const;
    KestoPoint fromScreen(KestoPoint point) const;
    IntPoint toScreenPoint(IntPoint point) const;
    IntPoint fromScreenPoint(IntPoint point) const;
    void fromScreenPointInPlace(IntPoint& point) const;

    // The name of an action list to run once the container has loaded;
    // cleared once resolved.
    std::string startActionsRef;
    SharedPtr<ActionList> startActions;
    SharedPtr<ActionList> afterStartActions;
    SharedPtr<ActionList> shownActions;
    SharedPtr<ActionList> hiddenActions;
    // The flipbook sprites that show this container's solve progress, and
    // whether they count from zero rather than from the baseline.
    Sprite* solveDisplay = nullptr;
    bool solveDisplayFromZero = false;
    Sprite* blockDisplay = nullptr;
    bool blockDisplayFromZero = false;
    std::string name;
    // Never the same for two containers of one run, unlike their addresses,
    // which a new container may take over from a destroyed one.
    const std::uint64_t serial;
    // The "version" of the container's sprite file; 0 until it is read.
    unsigned version = 0;
    // Whether the container has a document for the loader to walk.
    bool hasDocument;
    // The size of the container's space; nothing is drawn while either is 0.
    unsigned width = 0;
    unsigned height = 0;
    Sprite* background = nullptr;
    ContainerView view;
    // View width over view height, kept by zooming.
    float aspect = 1.0f;
    // Limits of the view size over the container size.
    float zoomMin = 0.01f;
    float zoomMax = 1.0f;
    // The two-pointer pan, zoom and rotation of the view.
    bool panEnabled = false;
    bool rotateEnabled = false;
    IntRect viewBounds;
    Pointer* panPointers[2] = {nullptr, nullptr};
    IntPoint panPointerPositions[2];
    // The named layer flags.
    std::set<std::string, std::less<>> flags;
    bool shown = true;
    // Holds on the container's removal: a "remove_layer" of it waits (hidden)
    // until every hold has been released.
    unsigned removeHold = 0;
    // A pick that reaches this container stops here even when no sprite is hit.
    bool blockHitTest = false;
    // The bindings of the container's own pointer and gesture events.
    SharedPtr<ActionSet> actionSet;
    // In draw order: the first is drawn first and picked last.
    std::vector<Sprite*> sprites;
    // Only the sprites that have a name.
    std::map<std::string, Sprite*, std::less<>> spritesByName;
    // What findSprite gives for a name the map does not hold.
    Sprite* defaultSprite = nullptr;
    // Modulates every sprite the container draws.
    std::uint32_t tint = 0xFFFFFFFF;
    // Filled behind and over the sprites.
    std::uint32_t backgroundColor = 0;
    std::uint32_t foregroundColor = 0;
    // The clock of the container's sprites: the one its sprite file names.
    Clock* clock;
    // The named resources of the container's document.
    std::map<std::string, SharedPtr<ActionSequence>, std::less<>> actionSequences;
    std::map<std::string, SharedPtr<ActionSet>, std::less<>> actionSets;
    std::map<std::string, SharedPtr<ActionList>, std::less<>> actionLists;
    // Runs before the container's solve state is evaluated.
    SharedPtr<ActionList> solveCheckHook;
    // The step of runLoad: 0 request the sprite file, 1 read it, 2 read the
    // sprite points, 3 done.
    int loadState = 0;
    // Whether the sprite file was found: a container with neither it nor its
    // document names something no archive holds.
    bool spriteFileFound = false;

private:
    bool parseOwnFile();
    bool loadDataFile();
    std::string pointsFilePath() const;
    void drawSprites();
    // The sprites drawn with this container, below or above its own.
    void drawBoundSprites(bool above);
    bool pickBoundSprites(bool above, const float point[2], std::string_view cursorModeName, PickResult& result,
                          IntPoint& grabOffset, Sprite* excluded);
    IntRect fillArea() const;
};

} // namespace kesto
