/*
 * Turns the elements of a layer's document into the layer's states, sets, lists and other parts.
 * registerLayerSections enters each element with an accept test and a begin function; the document
 * loader calls these as it walks. A begin function that answers true is still busy and is asked
 * again, with the user data slot telling the first call from a repeat. The layer's sectionStatus
 * decides which elements are accepted, and currentSolveTarget says which solve state receives the
 * blocks and lists, so both must be set before the children are read.
 */
#include "scene/containers/layer_sections.h"

#include "core/bool_attribute.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/xml_element.h"
#include "scene/characters/navigation_network.h"
#include "scene/containers/document_loader.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_solve_hooks.h"
#include "scene/containers/particle_field_hooks.h"
#include "scene/containers/solve_progress_hooks.h"
#include "scene/sprites/sprite_set.h"
#include "script/action_list.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <memory>
#include <utility>

namespace kesto {
namespace {

// Null for a document that is not a layer, which makes each accept test refuse the element.
Layer* asLayer(SpriteContainer* document)
{
    return dynamic_cast<Layer*>(document);
}

// A block lies inside a state, so both values count as being within a solve section.
bool inSolveSection(const Layer* layer)
{
    return layer->sectionStatus == Layer::kInSolveState || layer->sectionStatus == Layer::kInSolveBlock;
}

// Waiting for load actions also counts as top level, because the test excludes just the two solve
// statuses.
bool acceptAtTopLevel(const XmlElement*, SpriteContainer* document)
{
    Layer* layer = asLayer(document);
    return layer && !inSolveSection(layer);
}

// While a block is being read the status is kInSolveBlock, so this test refuses a block nested in
// another block.
bool acceptInSolveState(const XmlElement*, SpriteContainer* document)
{
    Layer* layer = asLayer(document);
    return layer && layer->sectionStatus == Layer::kInSolveState;
}

// Lists may stand directly in a state or inside one of its blocks.
bool acceptInSolveSection(const XmlElement*, SpriteContainer* document)
{
    Layer* layer = asLayer(document);
    return layer && inSolveSection(layer);
}

// The accept tests let only layers through.
Layer* layerOf(SpriteContainer* document)
{
    return static_cast<Layer*>(document);
}

// The end of a solve state's children: the state's cursor starts at its
// first block.
void endSolveState(void* arg)
{
    Layer* layer = static_cast<Layer*>(arg);
    layer->sectionStatus = Layer::kNoSection;
    // The cursor made together with the state predates its blocks, so it is replaced now that they
    // have been read. A target other than the main state is the last secondary one, because
    // addSecondaryState appends.
    if (layer->currentSolveTarget == layer->solveState.get())
        layer->solveCursor = newSolveBlockCursor();
    else if (!layer->secondaryStates.empty())
        layer->secondaryStates.back().cursor = newSolveBlockCursor();
}

// Busy until the children of the section have been read.
bool readSolveChildren(const XmlElement* element, Layer* layer, DocumentLoader* loader, void** userData)
{
    // The slot just needs a value that is not null to mark the section as started. Without the
    // mark, each repeated call would push the children again.
    if (!*userData) {
        *userData = layer;
        layer->sectionStatus = Layer::kInSolveState;
        loader->pushTree(element, endSolveState, layer);
    }
    // The status goes from kInSolveState to kInSolveBlock and back for each block, and to
    // kNoSection in endSolveState. Testing for kInSolveState alone would report the section
    // finished in the middle of its first block.
    return inSolveSection(layer);
}

bool beginSolveState(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader, void** userData)
{
    Layer* layer = layerOf(document);
    // The target is null without registered hooks; the children are then still walked, but their
    // blocks and lists are dropped.
    if (!*userData)
        layer->currentSolveTarget = layer->solveState.get();
    return readSolveChildren(element, layer, loader, userData);
}

bool beginSecondarySolveState(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                              void** userData)
{
    Layer* layer = layerOf(document);
    // The state is added on the first call alone, as a repeat would append another one each time
    // the loader asks. A missing name becomes the empty name, which solveBlock answers with the
    // main state, so such a state cannot be reached by name.
    if (!*userData) {
        const char* stateName = element->findAttribute("name");
        layer->currentSolveTarget = layer->addSecondaryState(stateName ? stateName : "");
    }
    return readSolveChildren(element, layer, loader, userData);
}

// The end of a solve block's children: the state reads its own items again,
// and the game state learns that the block has been read.
void endSolveBlock(void* arg)
{
    Layer* layer = static_cast<Layer*>(arg);
    // Reset before the test for a state, so that the next solve_block is accepted even when there
    // is no state to fill.
    layer->sectionStatus = Layer::kInSolveState;
    SolveState* state = layer->currentSolveTarget;
    if (!state)
        return;
    const LayerSolveHooks& hooks = layerSolveHooks();
    hooks.closeBlock(state);
    // Closing leaves the block in the state as its last one, so its name can still be read here.
    // The listener is optional.
    if (auto loaded = solveProgressHooks().blockLoaded)
        loaded(hooks.blockName(hooks.lastBlock(state)));
}

// Done at once: its children are walked as a level of their own, before the
// rest of the state's children.
bool beginSolveBlock(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader, void**)
{
    Layer* layer = layerOf(document);
    // Set before the children are pushed, because their accept tests read it. endSolveBlock sets
    // it back.
    layer->sectionStatus = Layer::kInSolveBlock;
    if (SolveState* state = layer->currentSolveTarget)
        layerSolveHooks().openBlock(state, element, layer);
    loader->pushTree(element, endSolveBlock, layer);
    return false;
}

SharedPtr<ActionList> listOf(const XmlElement* element)
{
    return makeActionList(element, true);
}

// The last block of the state being read; null without one.
SolveBlock* lastBlockOf(SpriteContainer* document)
{
    // This is the last block whether it is open or closed, so a bypass or start list that follows
    // a block directly in the state still goes to that block.
    SolveState* state = layerOf(document)->currentSolveTarget;
    return state ? layerSolveHooks().lastBlock(state) : nullptr;
}

bool beginBypassActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    // Before the first block there is nothing to hold the list, and the element is skipped without
    // being read.
    if (SolveBlock* block = lastBlockOf(document))
        layerSolveHooks().setBypassActions(block, listOf(element));
    return false;
}

bool beginSolveActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    // The list is handed to the state, not to a block; the hook itself decides between the open
    // block and the state.
    if (SolveState* state = layerOf(document)->currentSolveTarget)
        layerSolveHooks().setSolveActions(state, listOf(element));
    return false;
}

bool beginUnsolveActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (SolveState* state = layerOf(document)->currentSolveTarget)
        layerSolveHooks().setUnsolveActions(state, listOf(element));
    return false;
}

bool beginBlockStartActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    if (SolveBlock* block = lastBlockOf(document))
        layerSolveHooks().setStartActions(block, listOf(element));
    return false;
}

bool beginAllFoundActions(const XmlElement* element, SpriteContainer*, DocumentLoader*, void**)
{
    // The list belongs to the overall solve progress, not to this layer, and is passed over when
    // no reader is registered.
    if (auto read = solveProgressHooks().readAllFoundActions)
        read(element);
    return false;
}

bool beginSpriteSet(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    Layer* layer = layerOf(document);
    // A second element with the same set name replaces the first set, so pointers to the earlier
    // one must not be kept across the load.
    layer->putSpriteSet(std::make_unique<SpriteSet>(element, Context{layer}));
    return false;
}

// With "wait" the walk of the layer pauses while the list waits. A list that
// ends without its callback (every run stops at a layer transition) lets the
// walk go on as well.
bool beginLoadActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    Layer* layer = layerOf(document);
    // A repeated call for a waiting list. It answers true while the status is
    // kWaitingForLoadActions and the layer still has runs; the callback, or the absence of runs,
    // sets kNoSection and the next answer is false.
    if (*userData) {
        if (layer->sectionStatus == Layer::kWaitingForLoadActions && !ownerHasRuns(layer))
            layer->sectionStatus = Layer::kNoSection;
        return layer->sectionStatus == Layer::kWaitingForLoadActions;
    }
    SharedPtr<ActionList> list = listOf(element);
    // Without "wait" the list is started and the walk goes on at once. The slot stays null, so
    // endLoadActions leaves such a run alone.
    if (!getBoolAttribute(element, "wait", false)) {
        runActionList(Context{layer}, layer, nullptr, list, nullptr);
        return false;
    }
    *userData = layer;
    // The callback holds a bare pointer to the layer, so the run must not outlive it with the
    // callback attached.
    bool ended = runActionList(Context{layer}, layer, nullptr, list,
                               [layer](const SharedPtr<ActionList>&, Context, void*) {
                                   layer->sectionStatus = Layer::kNoSection;
                               });
    // A list that ended during the call leaves nothing to wait for.
    if (ended)
        return false;
    // Set after the start, once it is known that the list is still running.
    layer->sectionStatus = Layer::kWaitingForLoadActions;
    return true;
}

// The walk was stopped while the list waited: its runs go without callbacks.
void endLoadActions(const XmlElement*, SpriteContainer* document, DocumentLoader*, void* userData)
{
    // Cancelled without callbacks, as the callback would write to a layer whose walk has been
    // stopped.
    if (userData)
        cancelOwnerRuns(layerOf(document), false);
}

bool beginShownActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    // The list is a member of the base container, so no cast to a layer is needed. A second
    // element replaces the list of the first.
    document->shownActions = listOf(element);
    return false;
}

bool beginHiddenActions(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    document->hiddenActions = listOf(element);
    return false;
}

bool beginNavigationNetwork(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    Layer* layer = layerOf(document);
    // With a second element the new network is built completely before the earlier one is deleted.
    layer->navigationNetworkPtr = std::make_unique<NavigationNetwork>(element, layer);
    return false;
}

bool beginParticleField(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    layerOf(document)->particleFieldPtr = readParticleField(element);
    return false;
}

// Puts the section into the layer registry. The end function comes last here so that it can be
// left out, while registerElement takes it before the defer flag.
void registerSection(const char* name, ElementCreate create, ElementAccept accept, bool defer,
                     ElementEnd end = nullptr)
{
    ElementRegistry::registerElement(name, layerElementRegistry(), create, accept, end, defer);
}

} // namespace

void registerLayerSections()
{
    registerSection("solve_state", beginSolveState, acceptAtTopLevel, true);
    registerSection("secondary_solve_state", beginSecondarySolveState, acceptAtTopLevel, true);
    registerSection("sprite_set", beginSpriteSet, acceptAtTopLevel, true);
    // The one section with an end function, because a waiting list leaves a run behind that has to
    // be cancelled.
    registerSection("load_actions", beginLoadActions, acceptAtTopLevel, true, endLoadActions);
    registerSection("shown_actions", beginShownActions, acceptAtTopLevel, false);
    registerSection("hidden_actions", beginHiddenActions, acceptAtTopLevel, false);
    registerSection("navigation_network", beginNavigationNetwork, acceptAtTopLevel, false);
    registerSection("particle_field", beginParticleField, acceptAtTopLevel, false);
    // From here on the elements are accepted just within a solve section, so the same names at the
    // top level are refused.
    registerSection("solve_block", beginSolveBlock, acceptInSolveState, true);
    registerSection("bypass_actions", beginBypassActions, acceptInSolveSection, false);
    registerSection("solve_actions", beginSolveActions, acceptInSolveSection, false);
    registerSection("unsolve_actions", beginUnsolveActions, acceptInSolveSection, false);
    registerSection("start_actions", beginBlockStartActions, acceptInSolveSection, false);
    registerSection("all_found_actions", beginAllFoundActions, acceptInSolveSection, false);
}

} // namespace kesto
