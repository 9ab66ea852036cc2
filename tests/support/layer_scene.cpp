/*
 * Prepares the global registries and listeners that loaded layers depend on, and takes them down
 * after each test. The constructor sets the virtual time, registers names and types, starts the
 * profile manager and then connects the hooks. The destructor ends the layer stack and the
 * profiles before it disconnects the hooks.
 */
#include "tests/support/layer_scene.h"

#include "actions/scene_action_registration.h"
#include "core/startup_hooks.h"
#include "games/puzzle_registration.h"
#include "games/solve_item_registration.h"
#include "particles/particle_registration.h"
#include "platform/compat/testing.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/scene_elements.h"
#include "scene/containers/sound_resource_elements.h"
#include "scene/filters/item_transformer.h"
#include "scene/script/action_registration.h"
#include "scene/script/delayed_actions.h"
#include "screen_items/screen_item_registration.h"
#include "script/action_runs.h"
#include "state/profile_manager.h"
#include "state/state_registration.h"
#include "tests/support/recording_section.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"
#include "tests/support/test_solve_item.h"

namespace kesto::test {

LayerScene::LayerScene()
{
    compat::useVirtualTime(1000);
    registerActions();
    registerSceneElements();
    registerSceneActions();
    registerGameStateNames();
    registerPuzzleNames();
    registerSolveItemKinds();
    registerParticleNames();
    screenItems::registerScreenItems();
    RecordingSection::registerType();
    TestSolveItem::registerKind();
    registerTestActions();
    TestPicture::registerKind();
    registerSoundResources();
    ProfileManager::init();
    connectActionRunHooks();
    connectDelayedActionHooks();
    LayerStack::connectStartupHooks();
    connectLayerHooks();
    connectItemTransformerHooks();
    connectSoundResourceHooks();
    // The log is shared by the whole program, so marks from an earlier test or from the set-up
    // above are dropped before the test body runs.
    markLog().clear();
}

LayerScene::~LayerScene()
{
    // The layer stack goes first, while the profile manager is still up and the hooks are still
    // connected.
    LayerStack::shutdown();
    ProfileManager::shutdown();
    disconnectStartupHooks();
}

} // namespace kesto::test
