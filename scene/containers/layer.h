#pragma once

#include "scene/containers/document_loader.h"
#include "scene/containers/layer_solve_hooks.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/containers/sprite_container.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

class NavigationNetwork;
class SpriteSet;

// The container of one screen layer: its sprites from the sprite file
// "kesto_win\<name>\<name>.kel", their points from the ".ked" file, and its
// document ".kls" beside them, walked through the layer registry, whose
// sections fill its solve states, sprite sets and action lists and give it a
// navigation network and a particle field.
class Layer : public SpriteContainer {
public:
    // A secondary solve state: named, with a display and a baseline of its own.
    struct SecondarySolveState {
        std::string name;
        SolveStatePtr state;
        SolveBlockCursorPtr cursor;
        Sprite* display = nullptr;
        int baseline = -1;
        bool fromZero = false;
    };

    // What the walk of the document is reading.
    enum SectionStatus : int {
        kNoSection = 0,
        kWaitingForLoadActions = 1,
        kInSolveState = 2,
        kInSolveBlock = 3,
    };

    Layer(std::string name, bool hasDocument);
    // Deletes the sprite sets, the solve states with their blocks and items,
    // the navigation network and the particle field, then the sprites.
    ~Layer() override;

    bool isLoading() override { return !loader.done; }
    bool loadStep() override { return loader.loadStep(); }
    // Cancels the file requests still outstanding and ends the open elements.
    void unload() override { loader.unload(); }

    SpriteSet* findSpriteSet(std::string_view setName) override;
    // Null when a set of that name exists.
    SpriteSet* addSpriteSet(std::string_view setName) override;
    bool removeSpriteSet(SpriteSet* set) override;
    // The main state for the empty name, else the first secondary state of
    // that name.
    SolveState* solveBlock(std::string_view blockName) override;
    NavigationNetwork* navigationNetwork() override { return navigationNetworkPtr.get(); }
    ParticleField* particleField() override { return particleFieldPtr.get(); }
    // Brings the main state and every secondary state up to date; the first
    // evaluation of each sets its baseline to its solved count. Answers the
    // main state's result.
    bool updateSolveState() override;
    int solveTotal() override;
    int solveCount() override;
    int solveBaseline() override { return mainBaseline; }
    void collectUnsolved(std::vector<Sprite*>& out) override;
    // Sums over the secondary states that have been evaluated.
    int blockTotal() override;
    int blockCount() override;
    // 0 when no secondary state has been evaluated.
    int blockBaseline() override;
    // A name sets the display of every secondary state of that name.
    void setSecondaryDisplay(Sprite* display, bool fromZero, std::string_view blockName) override;
    void updateSolveBlocks() override;

    // A later set of a name replaces (and deletes) the earlier one.
    void putSpriteSet(std::unique_ptr<SpriteSet> set);
    // A new secondary state of the name, at the end; null, adding none,
    // without registered solve hooks.
    SolveState* addSecondaryState(std::string stateName);

    std::map<std::string, std::unique_ptr<SpriteSet>, std::less<>> spriteSets;
    // Null, as every secondary state, without registered solve hooks.
    SolveStatePtr solveState;
    SolveBlockCursorPtr solveCursor;
    // -1 until the first evaluation, then the solved count seen then.
    int mainBaseline = -1;
    std::vector<SecondarySolveState> secondaryStates;
    // The state the walk is filling: the main one or the last secondary one.
    // It stays set after its section ends, so it is then the state read last.
    SolveState* currentSolveTarget = nullptr;
    std::unique_ptr<NavigationNetwork> navigationNetworkPtr;
    ParticleFieldPtr particleFieldPtr;
    DocumentLoader loader;
    int sectionStatus = kNoSection;
};

// The layer of the name: a layer whose removal is pending is taken back and
// moved to the place asked for; otherwise a new layer, put on the stack below
// `before` (on top without it) when `push` is set. It loads through the
// stack's update, or the preload list.
Layer* loadLayer(const std::string& name, bool hasDocument, bool push, SpriteContainer* before);
// Whether "kesto_win\<name>\<name>.kel" exists in the archives or as a file.
bool layerFileExists(const std::string& name);
// Makes the screen the only layer of the stack; false, changing nothing, when
// its sprite file does not exist.
bool setScreen(const std::string& name);
// Makes the screen the topmost layer and loads it before returning; with
// runActions the named action list then runs without a context.
void setTopmostScreen(const std::string& name, bool runActions, const std::string& actionListName);
// The listeners of the screen changes.
void connectLayerHooks();

} // namespace kesto
