/*
 * Passes WM_COPYDATA between processes over Unix stream sockets in one per-user folder. The
 * receiving side binds a single socket for a named window and answers at most one waiting
 * connection per poll. The sending side turns the socket files it finds into window handles, which
 * must come from an enumeration before a message can be sent to them. A request is a Header
 * followed by its payload, and the reply is one 64-bit answer. Both sides keep their state in
 * plain globals without a lock, so callers have to stay on one thread.
 */
#include "platform/compat/instance_channel.h"

#include "platform/compat/testing.h"
#include "platform/compat/window_records.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace compat {
namespace {

constexpr std::uint32_t kMagic = 0x4B435044; // "KCPD"
// Checked on both ends: the sender refuses a larger payload, and the receiver drops the connection
// before allocating for it.
constexpr std::uint32_t kMaxCopyData = 4096;
constexpr int kReplyTimeoutMs = 5000;
constexpr int kRecordTimeoutMs = 1000;
constexpr LRESULT kNotTaken = 1;

// Sent as raw memory, so both ends must agree on the layout: 4 + 4 + 8 = 16 bytes without padding.
struct Header {
    std::uint32_t magic;
    std::uint32_t size;
    std::uint64_t data;
};

struct Listener {
    int socket = -1;
    std::string path;
    WindowRecord* window = nullptr;
};

struct RemoteWindow {
    std::string className;
    std::string path;
};

Listener listener;
// A deque, because the address of an element serves as its HWND and push_back leaves existing
// elements in place. Entries are not removed, so handles from earlier enumerations keep working.
std::deque<RemoteWindow> remotes;

// The folder holds only this user's sockets: it must be ours, a real folder
// and closed to others.
bool usableDirectory(const std::string& dir)
{
    if (dir.empty())
        return false;
    // The result is ignored because the folder usually exists already; the lstat below decides,
    // and it does not follow a symbolic link.
    mkdir(dir.c_str(), 0700);
    struct stat info {};
    return lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

bool fillAddress(sockaddr_un& address, const std::string& path)
{
    // An equal size is refused too, since the terminating null must also fit.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool samePeerUser(int socket)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// Reads or writes exactly `size` bytes before the deadline.
bool transfer(int socket, void* buffer, std::size_t size, bool reading, int timeoutMs)
{
    auto* bytes = static_cast<char*>(buffer);
    // The time limit covers the whole transfer, not each chunk: with 1000 ms allowed and 400 ms
    // gone, the next poll waits at most 600 ms.
    DWORD start = GetTickCount();
    while (size > 0) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        pollfd wait{socket, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
        if (left <= 0 || poll(&wait, 1, left) <= 0)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
        ssize_t done = reading ? recv(socket, bytes, size, 0) : send(socket, bytes, size, MSG_NOSIGNAL);
        if (done <= 0) {
            if (done < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return false;
        }
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

std::string socketPath(const std::string& className)
{
    // The process id keeps instances of one class apart: class "Main" in process 812 gives
    // "Main.812.sock".
    return options().instanceDirectory + "/" + className + "." + std::to_string(getpid()) + ".sock";
}

void answerOne(int connection)
{
    Header header{};
    // The order matters: the peer's user is checked before a byte is read, and the size before it
    // is used for the allocation.
    if (!samePeerUser(connection) || !transfer(connection, &header, sizeof header, true, kRecordTimeoutMs) ||
        header.magic != kMagic || header.size > kMaxCopyData)
        return;
    std::vector<char> data(header.size);
    if (!transfer(connection, data.data(), data.size(), true, kRecordTimeoutMs))
        return;
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(header.data), header.size, data.data()};
    // Without a matching window this value is still sent back, so the sender need not wait out its
    // timeout.
    LRESULT answer = kNotTaken;
    if (WindowRecord* window = findWindow(listener.window ? listener.window->handle() : nullptr))
        answer = sendToWindow(*window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    std::int64_t reply = answer;
    transfer(connection, &reply, sizeof reply, false, kRecordTimeoutMs);
}

} // namespace

void publishWindow(WindowRecord& window)
{
    if (listener.socket >= 0 || window.className.empty() || !usableDirectory(options().instanceDirectory))
        return;
    std::string className;
    // Slashes and non-ASCII characters become '_' to keep the name a single path component, so
    // "a/b" is published as "a_b" and other instances see that form.
    for (char16_t c : window.className)
        className.push_back(c < 0x80 && c != u'/' ? static_cast<char>(c) : '_');
    std::string path = socketPath(className);
    sockaddr_un address;
    if (!fillAddress(address, path))
        return;
    // Non-blocking, so that accept4 in pollInstanceChannel returns at once when nobody is waiting.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // A socket file left by an ended process with the same id would make bind fail.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    listener = {fd, path, &window};
}

void closeInstanceChannel()
{
    if (listener.socket < 0)
        return;
    close(listener.socket);
    unlink(listener.path.c_str());
    listener = {};
}

void pollInstanceChannel()
{
    if (listener.socket < 0)
        return;
    int connection = accept4(listener.socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    answerOne(connection);
    close(connection);
}

void enumerateOtherInstances(WNDENUMPROC callback, LPARAM param)
{
    const std::string& dir = options().instanceDirectory;
    if (!usableDirectory(dir))
        return;
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return;
    // Names are gathered first so that the folder is closed before any callback runs.
    std::vector<std::string> names;
    while (dirent* entry = readdir(folder))
        names.emplace_back(entry->d_name);
    closedir(folder);

    constexpr std::string_view kSuffix = ".sock";
    for (const std::string& name : names) {
        std::string path = dir + "/" + name;
        if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0 ||
            path == listener.path)
            continue;
        std::string stem = name.substr(0, name.size() - kSuffix.size());
        // The last dot separates the process id, so a class name may contain dots: "A.B.812"
        // yields "A.B".
        std::size_t dot = stem.rfind('.');
        if (dot == std::string::npos)
            continue;
        remotes.push_back({stem.substr(0, dot), path});
        if (!callback(reinterpret_cast<HWND>(&remotes.back()), param))
            return;
    }
}

bool otherInstanceClassName(HWND window, std::string& className)
{
    for (const RemoteWindow& remote : remotes) {
        // Handles are compared by address and not dereferenced, so an unknown one simply gives
        // false.
        if (reinterpret_cast<HWND>(const_cast<RemoteWindow*>(&remote)) == window) {
            className = remote.className;
            return true;
        }
    }
    return false;
}

LRESULT sendToOtherInstance(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    const RemoteWindow* remote = nullptr;
    for (const RemoteWindow& candidate : remotes)
        if (reinterpret_cast<HWND>(const_cast<RemoteWindow*>(&candidate)) == window)
            remote = &candidate;
    auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!remote || message != WM_COPYDATA || !copy || copy->cbData > kMaxCopyData)
        return kNotTaken;

    sockaddr_un address;
    if (!fillAddress(address, remote->path))
        return kNotTaken;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNotTaken;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Nobody listens any more: the instance ended without removing it.
        if (errno == ECONNREFUSED)
            unlink(remote->path.c_str());
        close(fd);
        return kNotTaken;
    }
    Header header{kMagic, copy->cbData, static_cast<std::uint64_t>(copy->dwData)};
    std::int64_t reply = kNotTaken;
    // A zero cbData skips the loop in transfer, so lpData is not touched then.
    bool answered = samePeerUser(fd) && transfer(fd, &header, sizeof header, false, kReplyTimeoutMs) &&
                    transfer(fd, copy->lpData, copy->cbData, false, kReplyTimeoutMs) &&
                    transfer(fd, &reply, sizeof reply, true, kReplyTimeoutMs);
    close(fd);
    return answered ? static_cast<LRESULT>(reply) : kNotTaken;
}

} // namespace compat
