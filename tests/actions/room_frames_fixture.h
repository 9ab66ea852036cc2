#pragma once

#include "tests/support/kesto_pack.h"
#include "tests/support/renderer_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_container.h"

namespace kesto::test {

// Frames of the scene's actions: the renderer on the null host with a
// 160 x 120 window, the sprite kinds, the test picture and the actions
// registered, and one container "room" loaded from a kesto-pack archive.
class RoomFramesFixture : public RendererFixture {
protected:
    // Packs the files (the room's "kesto_win/room/..." documents and
    // pictures), starts the renderer and loads the room with a background of
    // that size; a failed step is a fatal failure of the test.
    void loadRoom(const DataFiles& files, unsigned backgroundWidth, unsigned backgroundHeight);
    void TearDown() override;

    TempFolder folder;
    TestContainer* room = nullptr;
};

} // namespace kesto::test
