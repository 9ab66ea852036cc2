#include "bench/bench_window.h"

#include "app/app.h"
#include "app/renderer_factory.h"
#include "app/window.h"
#include "platform/compat/testing.h"
#include "platform/render/window_settings.h"
#include "platform/system_info.h"

namespace kesto::bench {

BenchWindow::BenchWindow(const char* libraries, int clientWidth, int clientHeight)
{
    compat::useVirtualTime(1000);
    if (libraries) {
        compat::selectDirect3DLibraries(libraries);
        systemInformation().isVistaOrLater = true;
    }
    compat::options().monitors = {{0, 0, 1920, 1200}};
    compat::options().workArea = {0, 0, 1920, 1160};
    windowSettings().clientWidth = clientWidth;
    windowSettings().clientHeight = clientHeight;
    registerWindowClass(GetModuleHandleW(nullptr));
    setMainWindow(Window::create());
    ready_ = mainWindow()->hwnd && createRenderer(mainWindow()->hwnd);
    if (!ready_)
        return;
    ShowWindow(mainWindow()->hwnd, SW_SHOWDEFAULT);
    App::layoutView();
}

BenchWindow::~BenchWindow()
{
    releaseRenderer();
    delete mainWindow();
    setMainWindow(nullptr);
}

} // namespace kesto::bench
