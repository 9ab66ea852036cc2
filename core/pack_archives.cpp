#include "core/array_allocation.h"
#include "core/async_read.h"
#include "core/file_loader.h"
#include "core/file_loader_lock.h"
#include "core/file_sectors.h"
#include "core/pack_directory.h"
#include "core/pack_index.h"
#include "core/scoped_lock.h"
#include "core/wait_until.h"
#include "platform/compat/win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace kesto {
namespace {

std::vector<FileHandle>& archiveHandles()
{
    static std::vector<FileHandle> handles;
    return handles;
}

struct ArrayDeleter {
    void operator()(std::uint8_t* array) const { freeArray(array); }
};

// Reads whole sectors from the archive; answers the bytes read, 0 when the
// read failed. Archives are opened for ordinary access, so the read is over
// when it has started; the wait is there for a system that says otherwise.
std::uint32_t readSectors(FileHandle archive, std::uint32_t firstSector, std::uint32_t count, void* buffer)
{
    std::uint64_t offset = std::uint64_t{firstSector} * kSectorSize;
    LONG high = static_cast<LONG>(offset >> 32);
    SetFilePointer(archive.native(), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    AsyncRead read;
    if (read.start(archive, count, buffer, false) != kLoadPending)
        return 0;
    std::uint32_t bytes = 0;
    auto ended = [&] { return read.poll(archive, bytes); };
    if (!ended())
        waitUntil(ended, 100);
    return read.failed() ? 0 : bytes;
}

// Reads the directory sectors and lists the archive's files. A size field
// beyond the file is refused before anything is allocated for it. So is each
// file whose bytes would run past the end: a request allocates a file's whole
// claimed size before it reads any of it. The other files stay listed.
bool readArchiveDirectory(FileHandle archive, const std::string& prefix, std::vector<PackDirectoryEntry>& entries)
{
    std::uint8_t first[kSectorSize];
    std::uint32_t read = readSectors(archive, 0, 1, first);
    std::uint32_t size = packDirectorySize(first, read);
    DWORD high = 0;
    DWORD fileSize = GetFileSize(archive.native(), &high);
    if (size < kPackRootNode || high != 0 || fileSize == INVALID_FILE_SIZE || size > fileSize)
        return false;

    std::uint32_t sectors = sectorsOf(size);
    std::unique_ptr<std::uint8_t, ArrayDeleter> directory(
        static_cast<std::uint8_t*>(allocateArray(std::size_t{sectors} * kSectorSize)));
    if (!directory)
        return false;
    std::memcpy(directory.get(), first, std::min<std::uint32_t>(read, kSectorSize));
    std::size_t available = read;
    if (sectors > 1 && read == kSectorSize)
        available += readSectors(archive, 1, sectors - 1, directory.get() + kSectorSize);
    if (!readPackDirectory(directory.get(), available, prefix, entries))
        return false;
    std::erase_if(entries, [fileSize](const PackDirectoryEntry& entry) { return !packEntryFits(entry, fileSize); });
    return true;
}

// The archive's own folder: its path up to and including the last '\'.
std::string folderOf(const char* path)
{
    std::string text = path;
    std::size_t slash = text.rfind('\\');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

} // namespace

void FileLoader::mountArchives()
{
    for (int number = 1;; ++number) {
        std::string path = "kesto_win\\" + std::to_string(number) + ".aeg";
        if (!mountArchive(path.c_str()))
            return;
    }
}

bool FileLoader::mountArchive(const char* path)
{
    FileHandle archive = FileHandle::fromNative(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!archive.isOpen())
        return false;
    std::vector<PackDirectoryEntry> entries;
    if (!readArchiveDirectory(archive, folderOf(path), entries)) {
        archive.close();
        return false;
    }
    ScopedLock lock(fileLoaderLock());
    archiveHandles().push_back(archive);
    addArchiveDirectory(entries, archive);
    return true;
}

void FileLoader::addArchiveDirectory(const std::vector<PackDirectoryEntry>& entries, FileHandle archive)
{
    ScopedLock lock(fileLoaderLock());
    for (const PackDirectoryEntry& file : entries) {
        PackEntry& entry = PackIndex::insert(file.path);
        entry.firstSector = file.firstSector;
        entry.size = file.size;
        entry.archive = archive;
    }
}

void FileLoader::unmountAll()
{
    ScopedLock lock(fileLoaderLock());
    PackIndex::clear();
    for (FileHandle& archive : archiveHandles())
        archive.close();
    archiveHandles().clear();
}

std::size_t FileLoader::mountedArchiveCount()
{
    ScopedLock lock(fileLoaderLock());
    return archiveHandles().size();
}

} // namespace kesto
