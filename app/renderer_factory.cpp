#include "app/renderer_factory.h"

#include "app/app.h"
#include "app/window.h"
#include "platform/render/direct3d10_renderer.h"
#include "platform/render/direct3d8_renderer.h"
#include "platform/render/direct3d9_renderer.h"
#include "platform/render/direct3d9ex_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/renderer_machine.h"
#include "platform/system_info.h"
#include "scene/sprites/sprite_drawing.h"

namespace kesto {

bool createRenderer(HWND window)
{
    // The sprites' state cache forgets what a new or reset device no longer has.
    setDeviceStatesResetHandler(resetRenderStateCache);
    const SystemInformation& info = systemInformation();
    rendererMachine() = {info.isVistaOrLater, info.manufacturer, info.videoMemoryMB};
    Renderer* device = nullptr;
    if (info.isVistaOrLater)
        device = Direct3D10Renderer::create(window);
    if (!device && info.isVistaOrLater)
        device = Direct3D9ExRenderer::create(window);
    if (!device)
        device = Direct3D9Renderer::create(window);
    if (!device)
        device = Direct3D8Renderer::create(window);
    if (!device)
        return false;
    setRenderer(device);
    windowSettings().rendererExists = true;
    return true;
}

void releaseRenderer()
{
    // The image bound last may be one that no name holds (a background's
    // frame): its texture goes while the device that made it still exists.
    resetRenderStateCache();
    delete renderer();
    setRenderer(nullptr);
    windowSettings().rendererExists = false;
}

void renderFrame()
{
    Renderer* device = renderer();
    if (!device || !device->beginFrame())
        return;
    App::paint();
    device->endFrame();
}

} // namespace kesto
