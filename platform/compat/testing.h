#pragma once

// Options of the compat layer for headless runs and tests: virtual time, the
// simulated machine, scripted answers, injected input, records of what the
// program showed, and fault points.

#include "platform/compat/win32.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace compat {

// Virtual time: GetTickCount answers startTick plus the virtual milliseconds,
// and Sleep advances the virtual clock instead of waiting.
void useVirtualTime(DWORD startTick);
void useRealTime();
bool isVirtualTime();
void advanceVirtualTime(DWORD milliseconds);

enum class HostKind { Null, Sdl };

// A display mode the monitor offers (32-bit colour).
struct DisplayMode {
    int width;
    int height;
    int refreshRate;
};

// What the compat layer simulates; set before the program starts.
struct Options {
    HostKind host = HostKind::Null;
    // The Windows version reported.
    DWORD osMajor = 6;
    DWORD osMinor = 1;
    // The user's locales (ConvertDefaultLocale answers): 0 takes them from
    // the environment's locale once, at start.
    LCID uiLanguage = 0;
    LCID userLocale = 0;
    // Whether the program carries its version record, and a product name
    // that replaces the record's (empty keeps it).
    bool versionRecord = true;
    std::u16string productName;
    // The folder where running instances publish themselves; empty gives
    // the per-user runtime folder.
    std::string instanceDirectory;
    // Headless display: monitors (the primary first), work area, refresh.
    std::vector<RECT> monitors{{0, 0, 1024, 768}};
    RECT workArea{0, 0, 1024, 728};
    int refreshRate = 60;
    // GetSystemMetrics(SM_DIGITIZER) and whether the touch functions exist.
    int digitizer = 0;
    bool touchFunctions = true;
    // Measurements (headless: as given; with the SDL host: read from /proc
    // and /sys unless set).
    std::string manufacturer;
    std::uint64_t totalMemoryBytes = 0;
    std::uint32_t cpuMaxMHz = 0;
    bool measureMachine = false;
    // Ask the program to close after this many presented frames (0: never).
    int quitAfterFrames = 0;
    // Headless display modes of the primary monitor.
    std::vector<DisplayMode> displayModes{{800, 600, 75}, {1024, 768, 60}, {1280, 1024, 60}};
    // Which Direct3D libraries load: "d3d9.dll" exports Direct3DCreate9Ex
    // (from Vista on) and Direct3DCreate9 as these allow.
    bool direct3d9Ex = true;
    bool direct3d9 = true;
    // Whether "d3d8.dll" loads, and the 16-bit (R5G6B5) modes its adapter
    // lists before the 32-bit ones: a back end must score the 32-bit modes
    // alone.
    bool direct3d8 = true;
    std::vector<DisplayMode> displayModes16{{640, 480, 60}, {1024, 768, 85}, {1600, 1200, 60}};
    // Whether "d3d10.dll" loads (its DXGI output lists the monitor's 60 Hz
    // modes at 59940/1000).
    bool direct3d10 = true;
    // Direct3D 9 devices sample pixels at their centres, as Direct3D 10
    // does: only for comparing the two back ends' frames.
    bool direct3d9PixelCentres = false;
    // The graphics adapter's description.
    std::string adapterDescription = "Kesto Software Adapter";
    // What a discarded back buffer holds after a present (a loud colour
    // shows any reliance on the old content).
    std::uint32_t discardFill = 0xFF000000;
    // Sound: the SDL host opens SDL's dummy driver (an audio thread with no
    // sound card); the headless host reports this many frames of output
    // latency and keeps at most this many captured frames.
    bool audioDummyDriver = false;
    int audioLatencyFrames = 0;
    int audioCaptureLimitFrames = 48000 * 60;
};

Options& options();

// Loads only the Direct3D libraries a comma-separated list names: "10",
// "9ex" (the 9Ex entry point), "9", "8"; any other text loads none.
void selectDirect3DLibraries(std::string_view list);

// Faults the tests can force on the next calls of a platform function.
enum class Fault {
    CoInitializeEx,
    CoInitializeSecurity,
    CoCreateInstance,
    ConnectServer,
    CoSetProxyBlanket,
    ExecQuery,
    EnumeratorNext,
    ClassObjectGet,
    VariantChangeType,
    GetVersionExW,
    RegisterClassExW,
    CreateWindowExW,
    GetDC,
    GetTouchInputInfo,
    EnumDesktopWindows,
    LoadDirect3D9,
    Direct3DCreate9,
    Direct3DCreate9Ex,
    CreateDevice,
    GetAdapterIdentifier,
    CreateTexture,
    CreateVertexBuffer,
    // Present fails and the device is lost until it is reset.
    PresentDeviceLost,
    Reset,
    LockRect,
    StretchRect,
    LoadDirect3D8,
    Direct3DCreate8,
    CopyRects,
    LoadDirect3D10,
    CreateDeviceAndSwapChain,
    CreateEffect,
    CreateTexture2D,
    Map,
    // The output's mode list grows between the count and the list.
    DisplayModeListChanged,
    DirectSoundCreate8,
    CreateSoundBuffer,
    DuplicateSoundBuffer,
    // The buffer asked for its status is lost (its samples gone) until a
    // Restore succeeds.
    SoundBufferLost,
    Restore,
    Count
};

// Lets `after` calls through, then fails the next `count` (-1: every call).
void failNext(Fault fault, int count = 1, int after = 0);
bool shouldFail(Fault fault);

// Message boxes the program showed, and the answers the headless host gives
// (IDOK or IDYES once the script is empty).
struct MessageBoxRecord {
    std::u16string text;
    std::u16string caption;
    UINT type;
};
std::vector<MessageBoxRecord>& messageBoxes();
void scriptMessageBoxAnswer(int answer);
int nextMessageBoxAnswer(UINT type);

// Targets handed to the shell (headless runs start nothing).
std::vector<std::string>& shellOpens();

// Headless input, delivered at the next message retrieval. Coordinates are
// client pixels; mouse buttons are 0 left, 1 right, 2 middle.
void injectMouseMove(int x, int y, bool fromTouch = false);
void injectMouseButton(int button, bool down, bool fromTouch = false);
void injectKey(int virtualKey, bool down, bool alt = false, bool repeat = false);
void injectText(const std::u16string& text);
void injectTouch(DWORD contact, DWORD flags, int clientX, int clientY);
void injectAppCommand(int command);
void injectFocus(bool gained);
void injectClose();
void injectMinimize();
void injectMaximize();
void injectRestore();
void injectResize(int clientWidth, int clientHeight);
void injectMove(int clientX, int clientY);
void injectDisplayChange(int width, int height, int refreshRate);

// Runs a modal move loop for that much virtual time, as Windows does while
// the player drags the window: WM_ENTERSIZEMOVE, messages retrieved and
// dispatched through the message-filter hooks, WM_EXITSIZEMOVE.
void simulateModalLoop(DWORD milliseconds);

// Frames the headless host presented so far, and a callback run after each
// present (by either host) with the frame's index (from 1); tests inject
// input and look at the screen from it.
int presentedFrames();
void onPresent(std::function<void(int frame)> callback);
// Called by the hosts after each present.
void notifyPresented(int frame);

// The last frame the headless host presented, as 0xAARRGGBB pixels.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // FNV-1a over the size and the pixels.
    std::uint64_t hash() const;
};
const Frame& lastFrame();

// Whether the headless host shows the system cursor (as ShowCursor's counter
// last left it; shown at start), and how often the counter changed.
bool systemCursorShown();
int systemCursorDisplayCalls();

// Objects of the Direct3D 9 library still alive, and whether the library is
// loaded (a back end that failed half-way must leave 0 and false).
int liveDirect3D9Objects();
bool isDirect3D9Loaded();
// SetRenderState calls every Direct3D 9 device received so far (a back end
// that caches its states sends only changes).
int direct3D9RenderStateCalls();
// Objects of the Direct3D 8 library still alive (its wrappers; what they
// wrap counts among the Direct3D 9 objects), and whether it is loaded.
int liveDirect3D8Objects();
bool isDirect3D8Loaded();
// Objects of the Direct3D 10 library (DXGI's included) still alive, whether
// it is loaded, and the flags the last MakeWindowAssociation gave.
int liveDirect3D10Objects();
bool isDirect3D10Loaded();
UINT dxgiWindowAssociation();
// Objects of the DirectSound library (devices and buffers) still alive.
int liveDirectSoundObjects();

// What the headless host's sound output played while its output was open:
// interleaved 16-bit stereo at 48000 Hz, mixed as virtual time advances.
const std::vector<std::int16_t>& audioCapture();
void clearAudioCapture();
// Writes the capture as a WAV file to listen to; false when it cannot.
bool audioWav(const std::string& path);

// The program's entry, which the program defines (WinMain) and the process
// entry hands to runProgram.
using ProgramEntry = int (*)(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Runs the program's entry as the process entry does (host chosen by the
// options) and returns what it returned.
int runProgram(ProgramEntry entry);

// How overlapped reads and writes on handles opened with FILE_FLAG_OVERLAPPED
// complete. Synchronous (the default): at once, inside the call. Asynchronous:
// later, on a worker thread. Deferred: the data moves inside the call, but the
// call answers ERROR_IO_PENDING and the first incompletePolls results asked
// without waiting answer ERROR_IO_INCOMPLETE, so both polling paths can be
// driven step by step.
enum class FileIoMode { Synchronous, Asynchronous, Deferred };
void setFileIoMode(FileIoMode mode, int incompletePolls = 0);

// Makes the next count reads or writes fail (ERROR_READ_FAULT or
// ERROR_WRITE_FAULT): in the call itself, or, for overlapped operations with
// atCompletion set, when their result is asked for.
void failNextFileIo(int count, bool atCompletion);

// SHGetFolderPathW answers this host folder for both the roaming and the local
// application data; an empty text goes back to the XDG folders.
void useUserFolders(const std::string& hostFolder);

} // namespace compat
