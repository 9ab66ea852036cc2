#pragma once

#include "tests/support/kesto_pack.h"
#include "tests/support/temp_folder.h"

namespace kesto {
class SpriteContainer;
}

namespace kesto::test {

// A working folder whose data is one pack archive built with kesto-pack, as
// the engine finds it: "kesto_win/1.aeg", mounted. Unmounted at the end.
class PackedData {
public:
    PackedData();
    ~PackedData();

    PackedData(const PackedData&) = delete;
    PackedData& operator=(const PackedData&) = delete;

    // Packs the files and mounts the archive; false when the tool failed.
    bool pack(const DataFiles& files);

    TempFolder folder;
};

// One tick of the scene as the application runs it, without the rest of the
// application: the posted events, the layer stack's update, the runs step.
void tickScene();
// Ticks until the container has loaded; the number of ticks, or -1 when it
// still loads after `limit`.
int ticksToLoad(SpriteContainer* container, int limit = 100);

} // namespace kesto::test
