/*
 * Builds and mounts one archive for a test, and steps the scene by hand until a container has
 * loaded.
 */
#include "tests/support/packed_data.h"

#include "core/deferred_call_queue.h"
#include "core/file_loader.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "script/action_runs.h"

namespace kesto::test {

PackedData::PackedData()
{
    folder.enter();
}

PackedData::~PackedData()
{
    FileLoader::unmountAll();
}

bool PackedData::pack(const DataFiles& files)
{
    if (!buildArchive(folder, "kesto_win/1.aeg", files))
        return false;
    FileLoader::mountArchives();
    // A successful build is not enough: exactly one archive must be mounted afterwards.
    return FileLoader::mountedArchiveCount() == 1;
}

void tickScene()
{
    DeferredCallQueue::instance().run();
    LayerStack::updateAll();
    updateActionRuns();
}

int ticksToLoad(SpriteContainer* container, int limit)
{
    // The container is asked only after a tick, so the smallest answer is 1, even for one that had
    // loaded before.
    for (int tick = 1; tick <= limit; ++tick) {
        tickScene();
        if (!container->isLoading())
            return tick;
    }
    return -1;
}

} // namespace kesto::test
