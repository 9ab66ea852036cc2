/*
 * Gives scene harnesses a temporary working directory with the demo game's data, a reader that
 * cuts an input into parameters, and a device or whole engine driven on virtual time.
 * enterScratchFolder comes first, since the file helpers and the engine's user folder rely on the
 * directory it sets. From there, startSoftwareDevice leaves a frame open for sprites to draw into
 * and presentFrame to turn over, while HeadlessEngine resets process-wide state, starts the
 * program and tears it down in its destructor. Window, settings, clock and message queue are
 * shared by the whole process, so what one run leaves there the next one meets.
 */
#include "fuzz/scene_fuzz_support.h"

#include "app/app.h"
#include "app/app_state.h"
#include "app/program_resources.h"
#include "app/renderer_factory.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/app_lifetime.h"
#include "core/clock.h"
#include "core/scramble.h"
#include "core/startup_hooks.h"
#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"
#include "platform/render/renderer.h"
#include "platform/render/temp_textures.h"
#include "platform/render/window_settings.h"
#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/input/system_cursor.h"
#include "scene/sprites/background_sprite.h"
#include "tools/demo-art/demo_pictures.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace kesto::fuzz {
namespace {

constexpr DWORD kStartTick = 1000;

// Empty until enterScratchFolder has made the folder; that emptiness is also how a repeated call
// is recognised.
std::string& scratchFolder()
{
    static std::string path;
    return path;
}

void removeScratchFolder()
{
    // The error_code overload reports a failed removal here instead of throwing; an exception
    // leaving an exit handler would terminate the process.
    std::error_code ignored;
    if (!scratchFolder().empty())
        std::filesystem::remove_all(scratchFolder(), ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file, so callers cannot
// tell the two apart.
std::string readHostFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const std::map<std::string, std::string>& demoPictures()
{
    static const std::map<std::string, std::string> pictures = [] {
        std::vector<art::DataFile> files;
        art::makeDemoPictures(files);
        return std::map<std::string, std::string>(files.begin(), files.end());
    }();
    return pictures;
}

// The path as the engine names it, to decide how it is stored.
std::string enginePath(std::string relative)
{
    for (char& c : relative)
        if (c == '/')
            c = '\\';
    return relative;
}

// Stores the client size in the settings before the window is made. Starting a renderer is left to
// the callers, which check the window's hwnd first.
void createWindowAndRenderer(int clientWidth, int clientHeight)
{
    windowSettings().clientWidth = clientWidth;
    windowSettings().clientHeight = clientHeight;
    registerWindowClass(GetModuleHandleW(nullptr));
    setMainWindow(Window::create());
}

// As the process's end would: the button let go, the pointer back where a
// new process has it, the messages still queued and the platform window
// gone, so that the next run starts as this one did and its window is the
// one the host gives input to.
void destroyWindow()
{
    Window* window = mainWindow();
    if (!window)
        return;
    // Injected moves take client coordinates, as in movePointer, so the screen point is converted
    // while the window still exists.
    POINT away{-1, -1};
    ScreenToClient(window->hwnd, &away);
    compat::injectMouseButton(0, false);
    compat::injectMouseMove(away.x, away.y);
    MSG message{};
    // Messages are taken off without being dispatched, so the window's handlers do not run for
    // them. This follows the injections so that anything those queued goes too.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    auto& records = compat::windows();
    // The record is found by the window's handle, so this has to come before the delete.
    std::erase_if(records, [window](const auto& record) { return record->handle() == window->hwnd; });
    compat::setFocusedWindow(nullptr);
    delete window;
    setMainWindow(nullptr);
}

// libFuzzer reads its arguments after LLVMFuzzerInitialize, relative to the
// working directory of then.
void makePathArgumentsAbsolute(int* argc, char*** argv)
{
    if (!argc || !argv)
        return;
    static const char* const kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                             "-merge_control_file=", "-features_dir=", "-seed_inputs="};
    // Static because argv is left pointing into these strings after the function returns.
    static std::vector<std::string> rewritten;
    static std::vector<char*> pointers;
    const std::string here = std::filesystem::current_path().string() + "/";
    // Plain joining keeps a trailing slash, which matters for a prefix: started in /work, "out/"
    // becomes "/work/out/". Empty and already absolute paths stay as they are.
    auto absolute = [&here](std::string_view path) {
        return path.empty() || path.front() == '/' ? std::string(path) : here + std::string(path);
    };
    rewritten.assign(*argv, *argv + *argc);
    for (std::size_t i = 1; i < rewritten.size(); ++i) {
        std::string& argument = rewritten[i];
        // Arguments without a leading dash are corpus folders or input files; the loop starts at 1
        // to leave the program's name alone.
        if (argument.empty() || argument.front() != '-') {
            argument = absolute(argument);
            continue;
        }
        for (std::string_view flag : kPathFlags) {
            if (!argument.starts_with(flag))
                continue;
            std::string value = argument.substr(flag.size());
            std::string list;
            // The seed list is comma separated; the others hold one path.
            for (std::size_t from = 0; from <= value.size();) {
                // For "a,/b" started in /work, the first pass takes 0 to 1 and gives "/work/a",
                // the second takes 2 to 4 and adds ",/b", and from = 5 ends the loop. An empty
                // value passes once and stays empty.
                std::size_t comma = flag == "-seed_inputs=" ? value.find(',', from) : std::string::npos;
                std::size_t end = comma == std::string::npos ? value.size() : comma;
                list += (from != 0 ? "," : "") + absolute(std::string_view(value).substr(from, end - from));
                from = end + 1;
            }
            argument = std::string(flag) + list;
        }
    }
    // Pointers are gathered after the last edit, since assigning to a string may move its
    // characters. The count is unchanged, so argc still fits, and the closing null keeps
    // argv[argc] null.
    pointers.clear();
    for (std::string& argument : rewritten)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();
}

} // namespace

// at_ stops at size_ however many values are taken, which keeps the range in rest() valid for
// short inputs.
std::uint8_t InputBytes::takeU8()
{
    return at_ < size_ ? data_[at_++] : 0;
}

// Lowest byte first on any host: 01 02 00 00 gives 513. An input that ends midway leaves the
// higher bytes zero.
std::uint32_t InputBytes::takeU32()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(takeU8()) << (8 * i);
    return value;
}

// Copies the bit pattern rather than converting the number: bytes 00 00 80 3F give 1.0.
float InputBytes::takeFloat()
{
    std::uint32_t bits = takeU32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Uses the input up, so parameters must be taken before it; later takes give zero.
std::vector<std::uint8_t> InputBytes::rest()
{
    std::vector<std::uint8_t> bytes(data_ + at_, data_ + size_);
    at_ = size_;
    return bytes;
}

void enterScratchFolder(int* argc, char*** argv)
{
    if (!scratchFolder().empty())
        return;
    // Must run before the working directory changes, because relative arguments are completed with
    // the current one.
    makePathArgumentsAbsolute(argc, argv);
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    scratchFolder() = pattern;
    // Registered after the path's static string was constructed, so at exit the handler runs
    // before that string is destroyed.
    std::atexit(removeScratchFolder);
    std::filesystem::current_path(pattern);
    std::filesystem::create_directories(pattern + "/user");
    installProgramResources();
    compat::useVirtualTime(kStartTick);
    compat::useUserFolders(pattern + "/user");
}

// The path resolves against the current directory, so enterScratchFolder must have run. An
// existing file is replaced, which lets a harness overwrite one demo document per input.
void writeFile(std::string_view relative, std::string_view bytes)
{
    std::filesystem::path file{std::string(relative)};
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that is not there is no error, so callers need not check first.
void removeFile(std::string_view relative)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path{std::string(relative)}, ignored);
}

// The starting counter is the text's length, so finish editing the text before scrambling it
// whole.
std::string storedDocument(std::string_view text)
{
    std::string bytes(text);
    auto counter = static_cast<std::uint32_t>(bytes.size());
    scrambleBytes(counter, bytes.data(), bytes.size());
    return bytes;
}

std::string demoDocument(std::string_view relative)
{
    return readHostFile(std::filesystem::path(KESTO_FUZZ_DEMO_DIR) / std::string(relative));
}

// An unknown path gives an empty string; the pictures are generated once, at the first lookup.
std::string demoPicture(std::string_view relative)
{
    auto found = demoPictures().find(std::string(relative));
    return found != demoPictures().end() ? found->second : std::string();
}

void prepareDemo(int* argc, char*** argv)
{
    enterScratchFolder(argc, argv);
    writeDemoData();
}

void writeDemoData()
{
    const std::filesystem::path sources(KESTO_FUZZ_DEMO_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources / "kesto_win")) {
        if (!entry.is_regular_file())
            continue;
        // Taken relative to the folder above "kesto_win", so that name stays in front:
        // "kesto_win/a/b" is written under that path, but asked about as "kesto_win\a\b" when
        // deciding whether to scramble.
        std::string relative = std::filesystem::relative(entry.path(), sources).generic_string();
        std::string text = readHostFile(entry.path());
        writeFile(relative, isStoredScrambled(enginePath(relative)) ? storedDocument(text) : text);
    }
    // Written after the documents, so a generated picture wins over a source file of the same
    // path.
    for (const auto& [path, bytes] : demoPictures())
        writeFile(path, bytes);
    writeFile("kesto_win/fonts/sans.ftf", readHostFile(KESTO_FUZZ_FONT));
}

// The clock moves first, so that the engine's global time is updated from the new value.
void advanceTime(DWORD milliseconds)
{
    compat::advanceVirtualTime(milliseconds);
    updateGlobalTime();
}

bool startSoftwareDevice(int clientWidth, int clientHeight)
{
    createWindowAndRenderer(clientWidth, clientHeight);
    clearTempTextureTable();
    if (!mainWindow()->hwnd || !createRenderer(mainWindow()->hwnd))
        return false;
    ShowWindow(mainWindow()->hwnd, SW_SHOWDEFAULT);
    App::layoutView();
    App::setCurrentView(centredView(static_cast<float>(clientWidth), static_cast<float>(clientHeight)), clientWidth,
                        clientHeight);
    // The frame stays open for the caller to draw into; presentFrame counts on that, as it ends a
    // frame before beginning one.
    return renderer()->beginFrame();
}

bool startSmallDevice()
{
    registerNames();
    return startSoftwareDevice(64, 48);
}

void presentFrame()
{
    renderer()->endFrame();
    renderer()->beginFrame();
}

HeadlessEngine::HeadlessEngine()
{
    // Registration happens for the first engine of the process and is kept for those after it.
    static const bool registered = [] {
        registerNames();
        return true;
    }();
    (void)registered;
    // Every run starts as a new process of the program would: no user data
    // from an earlier run, the clock at the same tick, no exit under way.
    std::filesystem::remove_all(scratchFolder() + "/user");
    std::filesystem::create_directories(scratchFolder() + "/user");
    removeFile("config.kgc");
    compat::useVirtualTime(kStartTick);
    appLifetime() = AppLifetime{};
    appState() = AppState{};
    systemCursorWishes() = SystemCursorWishes{};

    connectStartupHooks();
    App::init();
    createWindowAndRenderer(kClientWidth, kClientHeight);
    // Leaves started_ false, so frame() refuses to run. The object is still constructed, so the
    // destructor cleans up the partial start.
    if (!mainWindow()->hwnd || !createRenderer(mainWindow()->hwnd))
        return;
    App::start();
    Window::showAndCreateMousePointer(mainWindow());
    App::layoutView();
    App::setFullscreen(windowSettings().startFullScreen);
    Window::setMaximized(mainWindow(), windowSettings().startMaximized);
    started_ = true;
}

// Undoes the start in reverse: the renderer was made for the window's handle and goes before it,
// and the hooks, connected before App::init, go last.
HeadlessEngine::~HeadlessEngine()
{
    App::shutdown();
    releaseRenderer();
    destroyWindow();
    disconnectStartupHooks();
}

bool HeadlessEngine::frame(DWORD milliseconds, bool paint)
{
    if (!started_ || quit_)
        return false;
    // Time moves before the messages are delivered, so their handlers already run at this frame's
    // time.
    compat::advanceVirtualTime(milliseconds);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (message.message == WM_QUIT) {
            // The quit is remembered: this frame neither ticks nor paints, and later calls return
            // false at once.
            quit_ = true;
            return false;
        }
    }
    App::tick();
    if (paint)
        renderFrame();
    return true;
}

void HeadlessEngine::movePointer(int viewX, int viewY)
{
    // Multiplies before dividing, as 80 / 800 would be zero in integers: (400, 380) becomes (40,
    // 38). Ten view units share a window pixel.
    compat::injectMouseMove(viewX * kClientWidth / 800, viewY * kClientHeight / 600);
}

int HeadlessEngine::playDemo()
{
    constexpr DWORD kFrameMilliseconds = 100;
    int frames = 0;
    for (; frames < kDemoFrames; ++frames) {
        // Input is injected before the frame runs, so that frame's message loop delivers it. The
        // button goes down at 32, two frames after the pointer arrives, and up at 34, held for 200
        // ms.
        switch (frames) {
        case 5:
            movePointer(20, 20);
            break;
        case 30:
            movePointer(400, 380);
            break;
        case 32:
            compat::injectMouseButton(0, true);
            break;
        case 34:
            compat::injectMouseButton(0, false);
            break;
        case 48:
            compat::injectKey(VK_ESCAPE, true);
            compat::injectKey(VK_ESCAPE, false);
            break;
        default:
            break;
        }
        // Drawing costs most of a frame (the pictures decode as they are
        // first drawn): each screen is drawn once it has loaded.
        bool paint = frames == 27 || frames == 43 || frames == kDemoFrames - 1;
        if (!frame(kFrameMilliseconds, paint))
            break;
    }
    // A frame that returned false is not counted: a quit during frame 10 answers 10, and an engine
    // that did not start answers 0.
    return frames;
}

bool writeInputDocument(std::string_view relative, const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxDocumentBytes)
        return false;
    writeFile(relative, storedDocument(std::string_view(reinterpret_cast<const char*>(data), size)));
    return true;
}

int playDemoWithDocument(std::string_view relative, const std::uint8_t* data, std::size_t size)
{
    // The document replaces the demo's own and stays in the folder after the run, until the next
    // input overwrites it; the rest of the demo must have been written before.
    if (!writeInputDocument(relative, data, size))
        return -1;
    HeadlessEngine engine;
    engine.playDemo();
    return 0;
}

// Draws into the frame in progress, so a device must have been started and its frame left open.
void playBackground(const std::string& name)
{
    constexpr int kLoadSteps = 100;
    constexpr int kTicks = 6;
    BackgroundSprite sprite(nullptr, std::string(), nullptr, Clock::get(""));
    sprite.setBackground(name, kPlayModeLoop, easeLinear, false);
    sprite.setFrameSource(BackgroundSprite::kNoPage, name);
    // Stops when loadStep answers false or after 100 steps, so a background that never finishes
    // loading cannot hang the run.
    for (int step = 0; step < kLoadSteps && sprite.loadStep(); ++step) {
    }
    for (int tick = 0; tick < kTicks; ++tick) {
        // Tick 3 jumps a full second where the others move 100 ms, so playback also meets a large
        // time step.
        advanceTime(tick == 3 ? 1000 : 100);
        sprite.update();
        // Both changes fall between update and draw: tick 2 is already drawn without the frame
        // source, and playToPage at tick 4 leaves tick 5 as the one update that follows it.
        if (tick == 2)
            sprite.setFrameSource(0, std::string());
        if (tick == 4)
            sprite.playToPage(1, easeLinear);
        sprite.draw();
    }
}

} // namespace kesto::fuzz
