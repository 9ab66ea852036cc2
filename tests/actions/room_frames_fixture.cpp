/*
 * Brings up a minimal scene on the null host for tests that look at rendered frames, and takes it
 * down again. Kinds and actions are registered and the archive is mounted before the room enters
 * the layer stack, whose updates then load it.
 */
#include "tests/actions/room_frames_fixture.h"

#include "actions/scene_action_registration.h"
#include "core/element_registries.h"
#include "core/file_loader.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_registration.h"
#include "scene/sprites/sprite_kinds.h"
#include "script/action_runs.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <gtest/gtest.h>

namespace kesto::test {

void RoomFramesFixture::loadRoom(const DataFiles& files, unsigned backgroundWidth, unsigned backgroundHeight)
{
    folder.enter();
    registerSpriteKinds();
    TestPicture::registerKind();
    registerActions();
    registerSceneActions();
    connectActionRunHooks();
    ASSERT_TRUE(buildArchive(folder, "kesto_win/1.aeg", files));
    FileLoader::mountArchives();
    ASSERT_TRUE(start(160, 120));
    room = new TestContainer(baseElementRegistry(), "room", true);
    LayerStack::insert(room, nullptr);
    // Loading advances with the stack's updates; the cap of 20 makes a room that never finishes a
    // failure, not a hang.
    for (int tick = 0; tick < 20 && room->isLoading(); ++tick)
        LayerStack::updateAll();
    ASSERT_FALSE(room->isLoading());
    room->setBackground(nullptr, backgroundWidth, backgroundHeight);
}

void RoomFramesFixture::TearDown()
{
    // Runs stop first, while the layers they may refer to still exist.
    stopAllActionRuns();
    LayerStack::shutdown();
    FileLoader::unmountAll();
}

} // namespace kesto::test
