#include "tools/kesto-pack/host_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kesto::pack {
namespace {

// Every format here counts its bytes in 32 bits.
constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

// A descriptor closed at the end of the scope.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return descriptor_; }
    // Closes now, for the writer that must know whether the last bytes got out.
    bool close()
    {
        int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

std::string reason(int error)
{
    return std::strerror(error);
}

// Why a file of the mode cannot be read whole; null for a regular file. A
// FIFO or a device would be read without end (or wait for a writer).
const char* notReadableBecause(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    return "is not a regular file";
}

// Reads `size` bytes, or fewer where the file ends first; -1 on a failure.
long long readUpTo(int descriptor, char* out, std::size_t size)
{
    std::size_t filled = 0;
    while (filled < size) {
        ssize_t got = ::read(descriptor, out + filled, size - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(filled);
}

bool writeAll(int descriptor, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t put = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        written += static_cast<std::size_t>(put);
    }
    return true;
}

// Checks that the opened file is a regular file that the formats can count
// and gives its size.
bool checkReadable(const std::string& path, const OpenFile& file, std::size_t& size, std::string& error)
{
    if (file.descriptor() < 0) {
        error = "cannot open " + path + ": " + reason(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.descriptor(), &status) != 0) {
        error = "cannot read " + path + ": " + reason(errno);
        return false;
    }
    if (const char* because = notReadableBecause(status.st_mode)) {
        error = path + " " + because;
        return false;
    }
    if (static_cast<std::uint64_t>(status.st_size) > kMaxFileSize) {
        error = path + " is 4 GiB or more";
        return false;
    }
    size = static_cast<std::size_t>(status.st_size);
    return true;
}

// Reads the file of the size checkReadable gave. One byte more than that
// means that the file grows while it is read, and what was read would not be
// the whole of it.
bool readWhole(const std::string& path, const OpenFile& file, std::size_t size, std::string& bytes,
               std::string& error)
{
    std::string content(size, '\0');
    long long got = readUpTo(file.descriptor(), content.data(), content.size());
    char beyond = 0;
    long long more = got == static_cast<long long>(size) ? readUpTo(file.descriptor(), &beyond, 1) : 0;
    if (got < 0 || more < 0) {
        error = "cannot read " + path + ": " + reason(errno);
        return false;
    }
    if (more > 0) {
        error = "cannot read " + path + ": it grows while it is read";
        return false;
    }
    content.resize(static_cast<std::size_t>(got));
    bytes = std::move(content);
    return true;
}

} // namespace

bool readHostFile(const std::string& path, std::string& bytes, std::string& error)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer; with it, the
    // open returns at once and checkReadable refuses the FIFO.
    OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::size_t size = 0;
    return checkReadable(path, file, size, error) && readWhole(path, file, size, bytes, error);
}

bool writeHostFile(const std::string& path, const std::string& bytes, std::string& error)
{
    std::string temporary = path + ".tmp";
    OpenFile file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.descriptor() < 0) {
        error = "cannot write " + path + ": " + reason(errno);
        return false;
    }
    bool written = writeAll(file.descriptor(), bytes);
    int writeError = errno;
    if (!file.close() && written) {
        written = false;
        writeError = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        error = "cannot write " + path + ": " + reason(writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace kesto::pack
