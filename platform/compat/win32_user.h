/*
 * Declares the windowing half of the Win32 API with the numeric values Windows uses, so that
 * callers written for Win32 work against the compat layer. A window begins with RegisterClassExW
 * and CreateWindowExW, and one thread then loops over PeekMessageW, TranslateMessage and
 * DispatchMessageW. Dispatch reaches the class's WNDPROC, which hands what it does not treat to
 * DefWindowProcW. Painting, timers and quitting travel through that same loop, so a handler that
 * blocks holds all of them up.
 */
#pragma once

// Windows, the message queue, input, display metrics and message boxes.

#include "platform/compat/win32.h"

// The tag structures here are only declared, which makes each handle a distinct pointer type:
// passing an HMENU for an HDC fails to compile. HCURSOR is the exception, being the same type as
// HICON.
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HDC__;
using HDC = HDC__*;
struct HHOOK__;
using HHOOK = HHOOK__*;
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
struct HTOUCHINPUT__;
using HTOUCHINPUT = HTOUCHINPUT__*;

struct POINT {
    LONG x;
    LONG y;
};

// The right and bottom edges are exclusive, so a width is right - left with no 1 added: left 100
// and right 900 span 800 pixels.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// pt is the cursor in screen coordinates, whereas lParam of a client mouse message holds client
// coordinates.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int code, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
// lParam packs the client origin as two 16-bit halves that must be read as signed: 0xFFF8 in the
// low half is x = -8, not 65528.
inline constexpr UINT WM_MOVE = 0x0003;
// wParam is a SIZE_ value and lParam packs the client width low and the height high: 800 x 600
// arrives as 0x02580320.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_NCCREATE = 0x0081;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
// Unlike WM_MOUSEMOVE, its lParam is in screen coordinates and needs ScreenToClient before the two
// can be compared.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// Keys pressed while Alt is held, and F10, come as WM_SYSKEYDOWN instead of WM_KEYDOWN, so a
// shortcut such as Alt+F4 has to be looked for here.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_TOUCH = 0x0240;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_APPCOMMAND = 0x0319;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
// Start of the range left to the program's own messages; values below it can collide with system
// or control messages.
inline constexpr UINT WM_APP = 0x8000;

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;
inline constexpr WPARAM SIZE_MAXSHOW = 3;
inline constexpr WPARAM SIZE_MAXHIDE = 4;

inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr LRESULT MA_ACTIVATE = 1;

// Bits that are combined in wParam of a mouse message, so test them with &: left and right held
// together give 0x0003.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr int APPCOMMAND_HELP = 27;

// Virtual keys.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_HELP = 0x2F;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F4 = 0x73;
inline constexpr int VK_F10 = 0x79;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
// Two bits, the border (0x00800000) and the dialog frame (0x00400000). A test must compare the
// masked value with the whole constant, since a non-zero result may mean a border alone.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_CLASSDC = 0x0040;

// Negative indices select the system's own slots of a window. A pointer kept under GWLP_USERDATA
// has to go through the LongPtr calls, because LONG holds 32 bits on Windows and would cut it.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWLP_USERDATA = -21;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// lParam of WM_NCCREATE and WM_CREATE points to this. lpCreateParams is the last argument of
// CreateWindowExW, which lets the procedure learn its object before the creating call has returned
// a handle. Note the order cy, cx, y, x when filling it by position.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};

// lParam of WM_COPYDATA points to this. The data belongs to the sender and is valid only while the
// message is handled, so a receiver that needs it later must copy cbData bytes.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};

// Has to succeed before CreateWindowExW can name the class; 0 means failure.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Creates the window hidden; WM_NCCREATE and WM_CREATE are sent before it
// returns, and a WM_CREATE answer of -1 fails the creation.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
int GetClassNameA(HWND window, LPSTR className, int maxCount);
BOOL EnumDesktopWindows(HANDLE desktop, WNDENUMPROC callback, LPARAM param);

// Answers the previous value, so 0 may mean either a failure or a slot that held 0.
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtrW(HWND window, int index);

// The cast through intptr_t widens -2 to pointer size with its sign before it becomes a handle. It
// is a marker for insertAfter and never a window to look up.
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
// Needed after a style change through SetWindowLongW, so that the frame is worked out again for
// the new style.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;

// Takes the outer rectangle; the client area is what is left inside the frame
// of the window's style (GetSystemMetrics gives the frame sizes).
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The answer tells whether the window was visible before the call, not whether the call worked.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL OpenIcon(HWND window);
BOOL IsIconic(HWND window);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetWindowTextW(HWND window, LPCWSTR text);
// left and top come back as 0, so right and bottom are the client width and height.
BOOL GetClientRect(HWND window, RECT* rect);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// A paint handler that draws without BeginPaint must call this: WM_PAINT is made for as long as
// the window is invalid, and would otherwise come back on every retrieval.
BOOL ValidateRect(HWND window, const RECT* rect);

// The window's device context, and whether any part of a rectangle of it can
// be seen (false only while the window is minimised or hidden).
HDC GetDC(HWND window);
// Pairs with each successful GetDC.
int ReleaseDC(HWND window, HDC dc);
BOOL RectVisible(HDC dc, const RECT* rect);

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_DIGITIZER = 94;
// The NID_ values are bits in the answer for SM_DIGITIZER, not indices. Multi-touch that is ready
// for use has both set, 0xC0.
inline constexpr int NID_MULTI_INPUT = 0x40;
inline constexpr int NID_READY = 0x80;
int GetSystemMetrics(int index);

inline constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID value, UINT winIni);

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
HMONITOR MonitorFromPoint(POINT point, DWORD flags);

// Holds only some of the fields of the Windows structure, so its layout differs and it must not be
// exchanged as raw bytes with code that expects the full one.
struct DEVMODEW {
    WORD dmSize;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

inline constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
BOOL EnumDisplaySettingsW(LPCWSTR deviceName, DWORD modeNumber, DEVMODEW* mode);

// The message queue of the one user-interface thread. Retrieval order:
// posted messages, then input, then WM_QUIT once quitting and nothing else
// waits, then WM_PAINT while the window is invalid, then due timers. Messages
// sent from elsewhere (the window manager, another instance) are dispatched
// inside retrieval.
inline constexpr UINT PM_REMOVE = 0x0001;
// Answers FALSE at once when nothing waits. Both filters at 0 let every message through, and
// without PM_REMOVE the message stays queued and is seen again.
BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Returns once something arrived since the last retrieval (a fresh
// invalidation or a due timer counts).
BOOL WaitMessage();
// Call it before DispatchMessageW: it leaves the message as it is and adds a WM_CHAR for a key
// press that makes a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageW(const MSG* message);
// Returns without waiting for the message to be handled, so anything lParam points to must outlive
// the call. SendMessageW returns the procedure's answer instead.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Only marks the thread as quitting; the loop ends when it retrieves WM_QUIT, whose wParam is this
// exit code.
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The extra value of the last retrieved input message (pen and touch carry a
// signature in it).
LPARAM GetMessageExtraInfo();

// Using the id of a running timer of the same window replaces that timer. With a callback,
// dispatching WM_TIMER calls it in place of the window procedure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback);
BOOL KillTimer(HWND window, UINT_PTR id);

inline constexpr int WH_MSGFILTER = -1;
inline constexpr int MSGF_MOVE = 3;
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
DWORD GetCurrentThreadId();

// Input state: as of the last retrieved message.
short GetKeyState(int virtualKey);
HWND SetCapture(HWND window);
BOOL ReleaseCapture();

inline constexpr DWORD TME_LEAVE = 0x00000002;
// A request serves once: after WM_MOUSELEAVE it has to be made again, usually at the next
// WM_MOUSEMOVE.
struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// Gives screen coordinates; ScreenToClient then converts the point in place.
BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// A display counter: the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

// Touch input, found at run time through GetProcAddress on "user32.dll".
inline constexpr ULONG TWF_FINETOUCH = 0x00000001;
inline constexpr ULONG TWF_WANTPALM = 0x00000002;
inline constexpr DWORD TOUCHEVENTF_MOVE = 0x0001;
inline constexpr DWORD TOUCHEVENTF_DOWN = 0x0002;
inline constexpr DWORD TOUCHEVENTF_UP = 0x0004;
inline constexpr DWORD TOUCHEVENTF_INRANGE = 0x0008;
inline constexpr DWORD TOUCHEVENTF_PRIMARY = 0x0010;

// Positions and contact sizes are in hundredths of a pixel on the screen: x = 12345 is pixel 123.
// dwID stays the same for one finger from down to up, and dwMask tells which optional fields are
// filled.
struct TOUCHINPUT {
    LONG x;
    LONG y;
    HANDLE hSource;
    DWORD dwID;
    DWORD dwFlags;
    DWORD dwMask;
    DWORD dwTime;
    ULONG_PTR dwExtraInfo;
    DWORD cxContact;
    DWORD cyContact;
};

using RegisterTouchWindowFn = BOOL (*)(HWND, ULONG);
using GetTouchInputInfoFn = BOOL (*)(HTOUCHINPUT, UINT, TOUCHINPUT*, int);
using CloseTouchInputHandleFn = BOOL (*)(HTOUCHINPUT);

// Message boxes have no owner window here.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

inline constexpr std::uintptr_t IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
// The pointer carries the number 32512 and no text, so it must not be read as a string.
inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);

