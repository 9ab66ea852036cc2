// The configuration documents read as the program reads them. The engine
// starts in the program's order (names registered once, the start-up
// listeners connected for each run) on the headless host, with the demo
// game's archive and a second archive mounted after it that holds
// "sysconfig.kgc" (stored scrambled) and "default.kgc" from the input;
// "config.kgc" from the input lies where the engine looks for the user's
// file. Every section reader registered at start-up reads them, the view and
// the splash are made with what they read, and the engine exits as the
// platform has it exit: the configuration it writes must read back.
//
// Built twice. config_fuzzer runs a few frames without a window, which is
// fast. config_startup_fuzzer (KESTO_CONFIG_WITH_WINDOW) also makes the
// window and the renderer for what was read and runs on to the demo's title
// screen, so that texts, hit masks and textures are made with the settings
// too; it takes about a second an input.
//
// The input holds the three documents one after another, separated by NUL
// bytes, in that order; a default the input does not reach is the demo's, a
// user's configuration it does not reach is missing.

#include "app/app.h"
#include "app/app_state.h"
#include "app/config_documents.h"
#include "app/renderer_factory.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/app_lifetime.h"
#include "core/pack_builder.h"
#include "core/startup_hooks.h"
#include "core/user_folders.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/compat/paths.h"
#include "platform/compat/testing.h"
#include "platform/render/renderer_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kesto {
namespace {

#ifdef KESTO_CONFIG_WITH_WINDOW
// Far apart on virtual time: the splash is shown for 1.4 s, then the title
// screen loads and is drawn; every eighth frame is drawn.
constexpr bool kWithWindow = true;
constexpr int kFrames = 24;
constexpr DWORD kFrameMilliseconds = 100;
#else
constexpr bool kWithWindow = false;
constexpr int kFrames = 4;
constexpr DWORD kFrameMilliseconds = 16;
#endif

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "config fuzzer: %s\n", what);
        std::abort();
    }
}

// The user's folder is named by the system configuration and made below the
// user's application data; a name that climbs out of it would have the
// harness make folders and write files anywhere on the machine. Such inputs
// are passed over (false), judged as the engine's own reader reads the
// section. For the others the section is read ahead of the engine, so that
// the user's configuration can be put where the engine will look for it: the
// engine keeps the first folder it made for the rest of the process, and the
// harness empties the working folder before each input.
bool readUserPathAhead(std::string_view sysConfig)
{
    XmlElement* root = fuzz::parseDocument(sysConfig, "config");
    if (!root)
        return true;
    bool climbs = false;
    if (const XmlElement* section = root->findChild("user_path")) {
        for (const char* name : {"path", "suffix"}) {
            std::u16string decoded;
            if (const char* text = section->findAttribute(name))
                decodeXmlText(text, decoded);
            climbs = climbs || decoded.find(u"..") != std::u16string::npos;
        }
    }
    if (!climbs)
        readUserPathSection(root);
    freeXmlDocument(root);
    return !climbs;
}

// Files at paths as the engine names them.
void writeFile(const std::string& enginePath, std::string_view bytes)
{
    if (std::optional<std::string> path = compat::toHostPath(enginePath)) {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string readFile(const std::string& enginePath)
{
    std::optional<std::string> path = compat::toHostPath(enginePath);
    if (!path)
        return {};
    std::ifstream file(*path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The demo's archive, and the input's system configuration and default in an
// archive mounted after it, whose files win.
void writeArchives(const std::vector<std::string_view>& documents)
{
    fuzz::writeFile("kesto_win/1.aeg", fuzz::demoArchiveBytes());
    std::vector<PackFile> files{{"kesto_win\\sysconfig.kgc", fuzz::scrambled(documents[0])}};
    if (documents.size() > 1)
        files.push_back({"kesto_win\\default.kgc", std::string(documents[1])});
    std::string archive;
    std::string error;
    check(buildPackArchive(files, archive, error), "the configuration does not pack");
    fuzz::writeFile("kesto_win/2.aeg", archive);
}

// The compat layer keeps a platform window for the life of the process, so
// one window serves every run: each run gives it what Window::create gives a
// new one from the settings just read, and places it for them.
Window* windowForRun()
{
    static Window* window = nullptr;
    if (!window) {
        registerWindowClass(GetModuleHandleW(nullptr));
        window = Window::create();
        return window;
    }
    HWND hwnd = window->hwnd;
    *window = Window{};
    window->hwnd = hwnd;
    Window::takeSettings(window);
    Window::applyStyle(window, false);
    Window::setClientSize(window, window->restoredWidth, window->restoredHeight, 0);
    return window;
}

// A renderer for the window, or for the game's own size when the device
// refuses the window's, as the program makes it.
bool createRendererForRun(Window* window)
{
    if (createRenderer(window->hwnd))
        return true;
    const WindowSettings& settings = windowSettings();
    App::onSetWindowedSize(EventSetWindowedSizeArgListType{settings.defaultClientWidth, settings.defaultClientHeight});
    resetTempTextureSize();
    return createRenderer(window->hwnd);
}

void runFrames()
{
    for (int frame = 0; frame < kFrames; ++frame) {
        compat::advanceVirtualTime(kFrameMilliseconds);
        App::tick();
        if (!kWithWindow)
            App::paint();
        else if (frame % 8 == 7)
            renderFrame();
    }
}

// Starts the engine as the program does, runs its frames, and ends it: the
// exit as the platform's answer to the exit event begins it, then the
// shutdown.
void runEngine()
{
    // What the exit of the previous run left set, a new process has clear.
    appLifetime() = AppLifetime{};
    appState() = AppState{};
    compat::useVirtualTime(1000);
    connectStartupHooks();
    App::init();
    bool started = true;
    if (kWithWindow) {
        Window* window = windowForRun();
        setMainWindow(window);
        started = createRendererForRun(window);
        if (started) {
            App::start();
            Window::showAndCreateMousePointer(window);
        }
    } else {
        App::start();
    }
    if (started) {
        App::layoutView();
        App::setFullscreen(windowSettings().startFullScreen);
        if (kWithWindow)
            Window::setMaximized(mainWindow(), windowSettings().startMaximized);
        runFrames();
        App::beginExit();
    }
    App::shutdown();
    if (kWithWindow) {
        releaseRenderer();
        setMainWindow(nullptr);
    }
    disconnectStartupHooks();
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::setUp(argc, argv);
    kesto::registerNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    std::vector<std::string_view> documents = fuzz::splitAtNul(fuzz::asText(data, size), 3);
    fuzz::InWorkFolder inFolder;
    fuzz::clearWorkFolder();
    if (!readUserPathAhead(documents[0]))
        return -1;
    writeArchives(documents);
    std::string userConfig = configFilePath();
    createDirectories(userConfig);
    if (documents.size() > 2)
        writeFile(userConfig, documents[2]);

    runEngine();

    // A configuration the engine did not write (it ended before its start)
    // is the input's own.
    std::string written = readFile(userConfig);
    bool rewritten = documents.size() > 2 ? written != documents[2] : !written.empty();
    if (rewritten) {
        XmlElement* root = fuzz::parseDocument(written, "config");
        check(root != nullptr, "the configuration written at exit does not parse");
        check(std::strcmp(root->name, "config") == 0, "the configuration written at exit is not a config");
        freeXmlDocument(root);
    }
    return 0;
}
