/*
 * Creates and destroys the global renderer and runs one frame through it, keeping the
 * rendererExists setting in step.
 */
#include "platform/render/renderer_factory.h"

#include "core/app.h"
#include "platform/render/blank_renderer.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace kesto {

bool createRenderer(HWND window)
{
    Renderer* device = createBlankRenderer(window);
    if (!device)
        return false;
    // Reached only on success, so a failed creation leaves the global pointer as it was.
    setRenderer(device);
    windowSettings().rendererExists = true;
    return true;
}

void releaseRenderer()
{
    delete renderer();
    setRenderer(nullptr);
    windowSettings().rendererExists = false;
}

void renderFrame()
{
    Renderer* device = renderer();
    // endFrame() runs only after a beginFrame() that succeeded.
    if (!device || !device->beginFrame())
        return;
    App::paint();
    device->endFrame();
}

} // namespace kesto
