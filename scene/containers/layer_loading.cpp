// Layers by name: the load of a layer for the stack or the preload list, and
// the two screen changes that the layer events ask for.

#include "core/event.h"
#include "core/file_loader.h"
#include "core/startup_hooks.h"
#include "core/wait_until.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_events.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_list_ref.h"
#include "script/action_runs.h"
#include "script/context.h"

namespace kesto {
namespace {

constexpr std::uint32_t kTopmostLoadPollMilliseconds = 100;
// The topmost screen loads before anything else happens, but a step that
// never ends (a list it waits for cannot run meanwhile) must not hold the
// program: after this many polls the layer goes on loading over the ticks.
constexpr int kTopmostLoadPolls = 600;

void onSetScreen(const EventSetScreenArgListType& args)
{
    setScreen(args.name);
}

void onSetTopmostScreen(const EventSetTopmostScreenArgListType& args)
{
    setTopmostScreen(args.name, args.runActions, args.actionListName);
}

} // namespace

Layer* loadLayer(const std::string& name, bool hasDocument, bool push, SpriteContainer* before)
{
    SpriteContainer* pending = nullptr;
    fireEvent<EventCancelPendingRemoveLayerArgListType>(name, &pending);
    if (auto* layer = dynamic_cast<Layer*>(pending)) {
        LayerStack::move(layer, before);
        return layer;
    }
    auto* layer = new Layer(name, hasDocument);
    if (push)
        LayerStack::insert(layer, before);
    return layer;
}

bool layerFileExists(const std::string& name)
{
    return FileLoader::exists(("kesto_win\\" + name + "\\" + name + ".kel").c_str());
}

bool setScreen(const std::string& name)
{
    if (!layerFileExists(name))
        return false;
    resetScreenState();
    LayerStack::destroyAll(LayerStack::state().stack);
    loadLayer(name, true, true, nullptr);
    return true;
}

void setTopmostScreen(const std::string& name, bool runActions, const std::string& actionListName)
{
    resetScreenState();
    LayerStack::destroyAll(LayerStack::state().stack);
    // The slot may still hold an earlier topmost layer, which must not leak.
    LayerStack::removeTopmost();
    auto* layer = new Layer(name, true);
    LayerStack::state().topmostLayer = layer;
    auto loaded = [layer] { return !layer->loadStep(); };
    if (!loaded())
        waitUntil(loaded, kTopmostLoadPollMilliseconds, kTopmostLoadPolls);
    if (runActions)
        runActionList(Context{}, nullptr, nullptr, ActionListRef(actionListName, false).resolve(Context{}), nullptr);
}

void connectLayerHooks()
{
    connectForProcess<EventSetScreenArgListType>(onSetScreen);
    connectForProcess<EventSetTopmostScreenArgListType>(onSetTopmostScreen);
}

} // namespace kesto
