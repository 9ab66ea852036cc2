#pragma once

#include "tests/support/packed_data.h"

#include <gtest/gtest.h>

namespace kesto::test {

// Layers loaded from packed data on virtual time: the script's actions, the
// scene's element types and actions, the game state's names with a section
// recording the solve-block notifications, the test solve item, actions and
// picture kind, the default profile, and the listeners of the runs, the
// delayed lists, the layer stack, the screen changes and the transformers.
// The layer stack is shut down at the end.
class LayerScene : public ::testing::Test {
protected:
    LayerScene();
    ~LayerScene() override;

    PackedData data;
};

} // namespace kesto::test
