/*
 * Keeps a screen layer's sprite sets by name and tracks how far its puzzles are solved. Solving
 * runs over one unnamed main state and a list of named secondary ones, reached through the
 * registered solve hooks. updateSolveState has to run first: it evaluates the states and fixes
 * their baselines, on which the block sums and the displays refreshed by updateSolveBlocks depend.
 * Without a main state, the update and the main counts fall back to SpriteContainer.
 */
#include "scene/containers/layer.h"

#include "core/element_registries.h"
#include "core/float_convert.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/solve_display.h"
#include "scene/sprites/sprite_set.h"

#include <cstdint>
#include <utility>

namespace kesto {

// The solve hooks have to be registered before a layer is built, since the main state is created
// here and no method below creates it later. The loader is declared after the states and sets, so
// it is destroyed before them.
Layer::Layer(std::string name, bool hasDocument)
    : SpriteContainer(std::move(name), hasDocument),
      solveState(newSolveState()),
      solveCursor(newSolveBlockCursor()),
      loader(this, layerElementRegistry())
{
}

// The members go before the base's sprites, which the sets, the states'
// items and the network point to.
Layer::~Layer() = default;

SpriteSet* Layer::findSpriteSet(std::string_view setName)
{
    auto entry = spriteSets.find(setName);
    return entry != spriteSets.end() ? entry->second.get() : nullptr;
}

SpriteSet* Layer::addSpriteSet(std::string_view setName)
{
    if (findSpriteSet(setName))
        return nullptr;
    auto set = std::make_unique<SpriteSet>(std::string(setName));
    // Taken before the move, which leaves set empty.
    SpriteSet* added = set.get();
    spriteSets.emplace(std::string(setName), std::move(set));
    return added;
}

bool Layer::removeSpriteSet(SpriteSet* set)
{
    // The search goes by address, so a set is found even if its name no longer matches its key.
    for (auto entry = spriteSets.begin(); entry != spriteSets.end(); ++entry) {
        if (entry->second.get() == set) {
            spriteSets.erase(entry);
            return true;
        }
    }
    return false;
}

void Layer::putSpriteSet(std::unique_ptr<SpriteSet> set)
{
    // The set must not be null, as its own name supplies the key.
    std::string setName = set->name;
    spriteSets[setName] = std::move(set);
}

SolveState* Layer::addSecondaryState(std::string stateName)
{
    SolveStatePtr state = newSolveState();
    if (!state)
        return nullptr;
    // Names are not checked for duplicates, so several records can share one.
    secondaryStates.push_back(SecondarySolveState{std::move(stateName), std::move(state), newSolveBlockCursor()});
    // The state lives on the heap behind its owner, so this pointer stays valid when the vector
    // grows; a pointer to the record would not.
    return secondaryStates.back().state.get();
}

SolveState* Layer::solveBlock(std::string_view blockName)
{
    if (blockName.empty())
        return solveState.get();
    for (SecondarySolveState& secondary : secondaryStates)
        if (secondary.name == blockName)
            return secondary.state.get();
    return nullptr;
}

bool Layer::updateSolveState()
{
    if (!solveState)
        return SpriteContainer::updateSolveState();
    const LayerSolveHooks& hooks = layerSolveHooks();
    bool solved = hooks.update(solveState.get(), this, solveCursor.get());
    // Read after the update, so what is solved at the first evaluation becomes the starting point:
    // 3 items solved then give a baseline of 3, which later updates leave alone.
    if (mainBaseline == -1)
        mainBaseline = hooks.solvedCount(solveState.get());
    for (SecondarySolveState& secondary : secondaryStates) {
        // A secondary state's result is dropped; it shows only through the block figures.
        hooks.update(secondary.state.get(), this, secondary.cursor.get());
        if (secondary.baseline == -1)
            secondary.baseline = hooks.solvedCount(secondary.state.get());
    }
    return solved;
}

int Layer::solveTotal()
{
    return solveState ? layerSolveHooks().total(solveState.get()) : SpriteContainer::solveTotal();
}

int Layer::solveCount()
{
    return solveState ? layerSolveHooks().solvedCount(solveState.get()) : SpriteContainer::solveCount();
}

void Layer::collectUnsolved(std::vector<Sprite*>& out)
{
    if (solveState)
        layerSolveHooks().collectUnsolved(solveState.get(), this, out);
}

namespace {

// A figure summed over the secondary states that have been evaluated; the
// states' figures come from the documents, so the sum stops at the int limits.
template <class Figure>
int sumOverEvaluated(const std::vector<Layer::SecondarySolveState>& records, Figure figure)
{
    // The 64-bit sum lets each addition finish before it is limited: 2147483647 plus 5 is held at
    // 2147483647 instead of overflowing an int.
    std::int64_t sum = 0;
    for (const Layer::SecondarySolveState& secondary : records)
        if (secondary.baseline != -1)
            sum = saturate(sum + figure(secondary));
    return static_cast<int>(sum);
}

} // namespace

int Layer::blockTotal()
{
    return sumOverEvaluated(secondaryStates,
                            [](const SecondarySolveState& s) { return layerSolveHooks().total(s.state.get()); });
}

int Layer::blockCount()
{
    return sumOverEvaluated(secondaryStates, [](const SecondarySolveState& s) {
        return layerSolveHooks().solvedCount(s.state.get());
    });
}

int Layer::blockBaseline()
{
    return sumOverEvaluated(secondaryStates, [](const SecondarySolveState& s) { return s.baseline; });
}

void Layer::setSecondaryDisplay(Sprite* display, bool fromZero, std::string_view blockName)
{
    if (blockName.empty()) {
        SpriteContainer::setSecondaryDisplay(display, fromZero, blockName);
        return;
    }
    // The loop does not stop at the first match, unlike solveBlock, so records that share a name
    // share the display. An unknown name changes nothing.
    for (SecondarySolveState& secondary : secondaryStates) {
        if (secondary.name == blockName) {
            secondary.display = display;
            secondary.fromZero = fromZero;
        }
    }
}

void Layer::updateSolveBlocks()
{
    const LayerSolveHooks& hooks = layerSolveHooks();
    for (const SecondarySolveState& secondary : secondaryStates)
        if (secondary.display)
            updateSolveDisplay(hooks.solvedCount(secondary.state.get()), hooks.total(secondary.state.get()),
                               secondary.display, secondary.fromZero ? 0 : secondary.baseline);
}

} // namespace kesto
