/*
 * Takes the program from WinMain to its exit code. Names and hooks are set up first, then the
 * desktop's windows are searched for a running instance, whose reply decides whether this start
 * goes on. runApplication brings up COM, the system information, the window class, the engine, the
 * window and the renderer in that order, then runs the message loop. Failures before App::init
 * undo only COM, while later ones leave through endEngine.
 */
#include "app/program_entry.h"

#include "app/app.h"
#include "app/app_state.h"
#include "app/renderer_factory.h"
#include "app/startup.h"
#include "app/system_specs.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "core/version_info.h"
#include "platform/caption_word.h"
#include "platform/compat/com.h"
#include "platform/render/renderer_settings.h"
#include "platform/system_info.h"
#include "platform/text/string_table.h"
#include "platform/user_language.h"

#include <cstring>

namespace kesto {
namespace {

constexpr int kExitNoWindow = -1;
constexpr int kExitNoWindowClass = -2;
constexpr int kExitNoSystemInformation = -3;
constexpr int kExitNoCom = -4;
constexpr DWORD kErrorInvalidHandle = 6;

// record.lpData points into directory of the same object, so the object must stay in place until
// the enumeration has finished.
struct InstanceSearch {
    BYTE startThisInstance = 1;
    COPYDATASTRUCT record{};
    char directory[kHandOverBytes] = {};
};

void showStartupError(const char16_t* text)
{
    MessageBoxW(nullptr, text, captionWord().c_str(), MB_OK);
}

void destroyWindowObject()
{
    delete mainWindow();
    setMainWindow(nullptr);
}

// Blocks without handling messages until poll answers false, since the DirectX failure is reported
// before the message loop has started.
void waitForStringTable()
{
    while (StringTable::instance().poll())
        Sleep(100);
}

void reportDirectXFailure()
{
    waitForStringTable();
    std::u16string text;
    loadStringResource(kStringDirectXError, text);
    // The title is looked up by the first two characters of the language code, then under "en";
    // the caption word stands in when both are empty.
    std::u16string caption = StringTable::lookupTitle(userLanguageCode().substr(0, 2));
    if (caption.empty())
        caption = StringTable::lookupTitle("en");
    if (caption.empty())
        caption = captionWord();
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

// A renderer that cannot take the window's size may take the game's own: a
// stored size that no device accepts would otherwise fail every start.
bool createRendererForWindow(Window* window)
{
    if (createRenderer(window->hwnd))
        return true;
    const WindowSettings& settings = windowSettings();
    // At the default size already, a second attempt would only repeat the first, so the failure
    // stands.
    if (window->restoredWidth == settings.defaultClientWidth && window->restoredHeight == settings.defaultClientHeight)
        return false;
    App::onSetWindowedSize(EventSetWindowedSizeArgListType{settings.defaultClientWidth, settings.defaultClientHeight});
    // The temporary texture pages grew to fit the size that was refused.
    resetTempTextureSize();
    return createRenderer(window->hwnd);
}

void runMessageLoop()
{
    MSG message{};
    for (;;) {
        // The queue is drained before each tick: a handled message goes straight back to the next
        // one, and WM_QUIT leaves only after it has been dispatched.
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            if (message.message == WM_QUIT)
                return;
            continue;
        }
        App::tick();
        Window* window = mainWindow();
        // A windowed client area that cannot be seen is ticked at most 20 times a second, because
        // each pass sleeps 50 ms.
        if (!window->fullScreen && !Window::isClientVisible(window))
            Sleep(50);
        // Makes a WM_PAINT due, which draws the next frame and wakes the wait below; without it
        // the loop would stand still until some other message came.
        InvalidateRect(window->hwnd, nullptr, FALSE);
        WaitMessage();
    }
}

// Every way out after the engine started ends it in this order, so that
// nothing it holds is left to static destruction.
void endEngine()
{
    App::shutdown();
    // The renderer was created on the window's handle, so it goes before the window object.
    releaseRenderer();
    destroyWindowObject();
    CoUninitialize();
}

} // namespace

BOOL findRunningInstance(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<InstanceSearch*>(param);
    // Once an instance has answered 0 the remaining windows are passed over. The answer is still
    // TRUE, because stopping the enumeration would make it return FALSE, which WinMain checks as a
    // possible error.
    if (search->startThisInstance == 0)
        return TRUE;
    char className[65] = {};
    GetClassNameA(window, className, 64);
    if (std::strcmp(className, "KestoQWT_WndClass") == 0) {
        // SendMessageW returns only after the receiver has handled the message, so the record may
        // live on WinMain's stack.
        LRESULT reply = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&search->record));
        search->startThisInstance = reply != 0 ? 1 : 0;
    }
    return TRUE;
}

int runApplication(HINSTANCE instance)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        showStartupError(u"Failed to initialize COM");
        return kExitNoCom;
    }
    if (FAILED(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr))) {
        showStartupError(u"Failed to initialize COM security object");
        CoUninitialize();
        return kExitNoCom;
    }
    if (!readSystemInformation()) {
        CoUninitialize();
        return kExitNoSystemInformation;
    }
    if (!registerWindowClass(instance)) {
        CoUninitialize();
        return kExitNoWindowClass;
    }
    readVersionInfo();
    App::init();

    setMainWindow(Window::create());
    Window* window = mainWindow();
    if (!window->hwnd) {
        endEngine();
        return kExitNoWindow;
    }
    if (!createRendererForWindow(window)) {
        // The user has been told of this failure, and the exit code is 0, unlike the -1 for a
        // missing window.
        reportDirectXFailure();
        endEngine();
        return 0;
    }

    App::start();
    if (!checkSystemSpecs()) {
        endEngine();
        return 0;
    }
    Window::showAndCreateMousePointer(window);
    App::layoutView();
    App::setFullscreen(windowSettings().startFullScreen);
    Window::setMaximized(window, windowSettings().startMaximized);

    runMessageLoop();
    endEngine();
    return 0;
}

} // namespace kesto

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    using namespace kesto;
    registerNames();
    connectStartupHooks();

    InstanceSearch search;
    GetCurrentDirectoryA(kHandOverBytes, search.directory);
    // The whole 260-byte block is sent whatever the path's length, and the zero in its last byte
    // guarantees the receiver a terminated string.
    search.directory[kHandOverBytes - 1] = '\0';
    search.record.dwData = kHandOverId;
    search.record.cbData = kHandOverBytes;
    search.record.lpData = search.directory;

    int exitCode = 0;
    // Error 6 does not end the start: the search result then decides, and it is still 1 if no
    // window answered. Any other enumeration error gives exit code -4.
    if (!EnumDesktopWindows(nullptr, findRunningInstance, reinterpret_cast<LPARAM>(&search)) &&
        GetLastError() != kErrorInvalidHandle)
        exitCode = kExitNoCom;
    else if (search.startThisInstance != 0)
        exitCode = runApplication(instance);

    disconnectStartupHooks();
    return exitCode;
}
