#pragma once

#include "core/rect.h"
#include "core/shared_ptr.h"
#include "scene/container_view.h"
#include "script/action_list.h"
#include "script/action_sequence.h"
#include "script/action_set.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class Sprite;
struct XmlElement;

// The base of every document that owns sprites (layers, characters, the game
// data, resource layers, the splash): a loadable document whose elements the
// document loader walks over the ticks, with the action lists it runs once
// it has loaded, and the named lists, sets and sequences it declares.
class SpriteContainer {
public:
    SpriteContainer(std::string name, bool hasDocument);
    // Deletes the sprites. The level layer forgets a container that goes away.
    virtual ~SpriteContainer();

    SpriteContainer(const SpriteContainer&) = delete;
    SpriteContainer& operator=(const SpriteContainer&) = delete;

    virtual bool isLoading() = 0;
    // One load step; true while still busy.
    virtual bool loadStep() = 0;
    // Stops loading: ends the open elements and releases the file requests.
    virtual void unload() = 0;
    // "kesto_win\<name>\<name>.kls": the document the loader walks.
    virtual std::string dataFilePath() const;
    // Reads the document root's attributes once it has been parsed.
    virtual void readAttributes(const XmlElement* root);
    // The per-frame drawing, in layer-stack order; true when something was
    // drawn. The base container holds no sprites yet, so it draws nothing.
    virtual bool draw() { return false; }
    // The per-tick update; the base container has nothing to update yet.
    virtual void update() {}

    // With no background sprite: the view becomes width x height, centred on
    // its middle, upright.
    void setBackground(int width, int height);

    // The container's own load steps, which run before its document is
    // walked; true while busy. They read the container's sprites, and there
    // is nothing of its own to read while no sprite kind exists.
    bool runLoad();
    // Cancels the file requests that the own load steps wait on.
    void releaseLoadFiles();
    // Runs the start actions, then the after-start actions once those are
    // done, each as a top-level run about this container.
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

    // Points of the container's view space and display pixels of the
    // letterboxed display area, in integers.
    IntPoint toScreenPoint(IntPoint point) const;
    IntPoint fromScreenPoint(IntPoint point) const;

    std::string name;
    // The "version" of the container's sprite file; 0 until it is read.
    unsigned version = 0;
    // Whether the container has a document for the loader to walk.
    bool hasDocument;
    SharedPtr<ActionList> startActions;
    SharedPtr<ActionList> afterStartActions;
    // A pick that reaches this container stops here even when no sprite is hit.
    bool blockHitTest = false;
    // The colour the container fills its view with before its sprites.
    std::uint32_t backgroundColor = 0;
    // In draw order: the first is drawn first and picked last.
    std::vector<Sprite*> sprites;
    // Only the sprites that have a name.
    std::map<std::string, Sprite*, std::less<>> spritesByName;
    // What findSprite gives for a name the map does not hold.
    Sprite* defaultSprite = nullptr;
    // The named resources of the container's document.
    std::map<std::string, SharedPtr<ActionSequence>, std::less<>> actionSequences;
    std::map<std::string, SharedPtr<ActionSet>, std::less<>> actionSets;
    std::map<std::string, SharedPtr<ActionList>, std::less<>> actionLists;
    ContainerView view;
};

} // namespace kesto
