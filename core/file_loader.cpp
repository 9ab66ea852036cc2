/*
 * Reads files in the background. A request finds the path's sectors in a loose file or an archive,
 * gets a buffer, and is either started or queued; the caller then fetches the path until the read
 * is over. A finished read keeps its place among those in flight until it is fetched or cancelled,
 * and that is also when queued reads get their turn. The requests, the queue and the force-start
 * flag are shared state under one lock, which the request functions take and the helpers expect to
 * be held.
 */
#include "core/file_loader.h"

#include "core/array_allocation.h"
#include "core/async_read.h"
#include "core/file_loader_lock.h"
#include "core/file_sectors.h"
#include "core/pack_index.h"
#include "core/scoped_lock.h"
#include "platform/compat/win32.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace kesto {
namespace {

// One requested path, queued or in flight.
struct Request {
    void* raw = nullptr;
    void* data = nullptr;
    // Absolute within the loose file or the archive.
    std::uint32_t firstSector = 0;
    // Whole sectors are read, so the last one can bring more than reportedBytes, which counts only
    // the file's own bytes in the range.
    std::uint32_t sectorCount = 0;
    AsyncRead read;
    // The loose file's handle; none for a file inside an archive.
    FileHandle ownHandle;
    // The handle the sectors are read from: the own one or the archive's.
    FileHandle readHandle;
    std::uint32_t reportedBytes = 0;
    bool callerKeepsHandle = false;
    // Place in the queue; the lowest number starts first.
    std::uint32_t number = 0;
};

// A path is in at most one of the two maps: a request refuses a path found in either, and starting
// a queued read moves it across.
struct Loader {
    Lock lock;
    std::map<std::string, Request> queued;
    std::map<std::string, Request> inFlight;
    std::uint32_t requestCounter = 0;
    bool forceStart = false;
};

Loader& loader()
{
    static Loader instance;
    return instance;
}

// For a file inside an archive the own handle is none, so closing it does nothing and the shared
// archive handle stays open.
void closeOwnHandle(Request& request)
{
    if (!request.callerKeepsHandle)
        request.ownHandle.close();
    request.ownHandle = FileHandle();
}

void discard(Request& request)
{
    closeOwnHandle(request);
    freeArray(request.raw);
    request.raw = nullptr;
}

bool startRead(Request& request)
{
    // Widened before multiplying, since a sector far into a large archive can lie beyond 4 GiB.
    // The read is given no offset, and requests share an archive's handle, so the position is set
    // just before each start.
    std::uint64_t offset = std::uint64_t{request.firstSector} * kSectorSize;
    LONG high = static_cast<LONG>(offset >> 32);
    SetFilePointer(request.readHandle.native(), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    return request.read.start(request.readHandle, request.sectorCount, request.data, false) == kLoadPending;
}

// Starts a queued read; a read that cannot start is dropped.
void startQueued(Loader& state, std::map<std::string, Request>::iterator queued)
{
    // Path and request are moved out before the erase destroys them; the caller's iterator is
    // invalid afterwards.
    std::string path = queued->first;
    Request request = std::move(queued->second);
    state.queued.erase(queued);
    if (startRead(request))
        state.inFlight.emplace(std::move(path), std::move(request));
    else
        discard(request);
}

void pumpQueue(Loader& state)
{
    // A read that fails to start takes no place, so the loop goes on to the next one. The dropped
    // path answers kLoadFailed when it is fetched.
    while (!state.queued.empty() && state.inFlight.size() < FileLoader::kMaxReadsInFlight) {
        // Requests that share number 0 tie, and the first in path order is taken.
        auto next = std::min_element(state.queued.begin(), state.queued.end(), [](const auto& a, const auto& b) {
            return a.second.number < b.second.number;
        });
        startQueued(state, next);
    }
}

// Opens the loose file for the request, or reads through the caller's handle;
// the size comes with it. False when there is no loose file.
bool useLooseFile(const LoadOptions& options, const char* path, Request& request, std::uint32_t& size)
{
    request.callerKeepsHandle = options.handleSlot != nullptr;
    if (options.handleSlot && options.handleSlot->isOpen()) {
        request.ownHandle = *options.handleSlot;
        // With an open handle the path is not opened at all, and sizeOut is an input: it must
        // already hold the file's size, or be null to have the system asked.
        size = options.sizeOut ? *options.sizeOut : GetFileSize(request.ownHandle.native(), nullptr);
        return true;
    }
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    size = GetFileSize(file, &high);
    if (high != 0 || size == INVALID_FILE_SIZE) {
        // Offsets are 32-bit sector byte counts: files stay below 4 GiB.
        CloseHandle(file);
        return false;
    }
    request.ownHandle = FileHandle::fromNative(file);
    // From here the handle belongs to the caller and stays open in the slot even if the request
    // fails later.
    if (options.handleSlot)
        *options.handleSlot = request.ownHandle;
    return true;
}

// Chooses the sectors to read and the bytes to report for the requested range
// of a file of `size` bytes starting at sector `base`.
void chooseRange(const LoadOptions& options, std::uint32_t base, std::uint32_t size, Request& request)
{
    std::uint32_t fileSectors = sectorsOf(size);
    if (options.firstSector == -1) {
        request.firstSector = base;
        request.sectorCount = fileSectors;
        request.reportedBytes = size;
        return;
    }
    // A range that starts at or past the end reads nothing.
    std::uint32_t first = options.firstSector < 0 ? fileSectors : static_cast<std::uint32_t>(options.firstSector);
    // Zero or a negative count asks for no sectors, not for the rest of the file.
    std::uint32_t count = options.sectorCount > 0 ? static_cast<std::uint32_t>(options.sectorCount) : 0;
    request.firstSector = base + std::min(first, fileSectors);
    if (first >= fileSectors) {
        request.sectorCount = 0;
        request.reportedBytes = 0;
    } else if (std::uint64_t{first} + count < fileSectors) {
        request.sectorCount = count;
        request.reportedBytes = count * kSectorSize;
    } else {
        request.sectorCount = fileSectors - first;
        request.reportedBytes = size - first * kSectorSize;
    }
}

} // namespace

Lock& fileLoaderLock()
{
    return loader().lock;
}

void* alignedAllocate(std::uint32_t bytes, void** raw, std::uint32_t alignment, std::uint32_t granularity)
{
    alignment = std::max(alignment, 1u);
    granularity = std::max(granularity, 1u);
    // For 1000 bytes, granularity 512 and alignment 4, this gives 1024 and 1027 bytes are
    // allocated. If they begin at an address that leaves remainder 2, the data starts 2 bytes in.
    // The caller must keep raw, because that is the pointer to free.
    std::uint64_t rounded = (std::uint64_t{bytes} + granularity - 1) / granularity * granularity;
    *raw = allocateArray(static_cast<std::size_t>(rounded + alignment - 1));
    if (!*raw)
        return nullptr;
    auto address = reinterpret_cast<std::uintptr_t>(*raw);
    std::uintptr_t misalignment = address % alignment;
    return static_cast<unsigned char*>(*raw) + (misalignment ? alignment - misalignment : 0);
}

const LoadOptions& defaultLoadOptions()
{
    static const LoadOptions options = [] {
        LoadOptions defaults;
        defaults.extraBytes = 100;
        return defaults;
    }();
    return options;
}

int FileLoader::request(const LoadOptions& options, const char* path)
{
    Loader& state = loader();
    ScopedLock lock(state.lock);
    std::string key = path;
    // Requests are known by path alone, so a second one could not be told apart when fetched. The
    // first carries on undisturbed.
    if (state.inFlight.count(key) || state.queued.count(key))
        return kLoadFailed;

    Request request;
    std::uint32_t size = 0;
    std::uint32_t base = 0;
    bool loose = (options.looseFirst || PackIndex::count() == 0) && useLooseFile(options, path, request, size);
    if (loose) {
        request.readHandle = request.ownHandle;
    } else {
        const PackEntry* entry = PackIndex::find(key);
        if (!entry)
            return kLoadFailed;
        base = entry->firstSector;
        size = entry->size;
        request.readHandle = entry->archive;
    }
    if (options.sizeOut)
        *options.sizeOut = size;
    chooseRange(options, base, size, request);

    // With the caller's buffer raw stays null, so discarding the request does not free that
    // memory.
    if (options.buffer) {
        request.data = options.buffer;
    } else {
        std::uint64_t bytes = std::uint64_t{request.reportedBytes} + options.extraBytes;
        // A total that does not fit 32 bits leaves data null and fails below. Rounding up to whole
        // sectors leaves room for the tail of the last sector read.
        if (bytes <= 0xFFFFFFFFu)
            request.data = options.allocate(static_cast<std::uint32_t>(bytes), &request.raw, options.alignment,
                                            kSectorSize);
        if (!request.data) {
            discard(request);
            return kLoadFailed;
        }
    }

    ++state.requestCounter;
    // The counter was raised first, so ordinary numbers begin at 1 and 0 goes ahead of them.
    request.number = options.queueMode == 1 ? 0 : state.requestCounter;
    // Mode 2 can make a fourth read in flight; queued ones then wait until the count drops below
    // three again.
    if (options.queueMode != 2 && state.inFlight.size() >= kMaxReadsInFlight) {
        state.queued.emplace(std::move(key), std::move(request));
        return kLoadPending;
    }
    if (!startRead(request)) {
        discard(request);
        return kLoadFailed;
    }
    state.inFlight.emplace(std::move(key), std::move(request));
    return kLoadPending;
}

int FileLoader::fetch(const char* path, void** raw, void** data, std::uint32_t* size)
{
    Loader& state = loader();
    ScopedLock lock(state.lock);
    std::string key = path;
    auto queued = state.queued.find(key);
    if (queued != state.queued.end()) {
        if (!state.forceStart)
            return kLoadPending;
        startQueued(state, queued);
    }
    // A fetch that gets this far uses the flag up even if its path was not queued, so set it right
    // before the fetch it is meant for.
    state.forceStart = false;

    // Looked up afresh, because a queued read that could not start has just been dropped.
    auto found = state.inFlight.find(key);
    if (found == state.inFlight.end())
        return kLoadFailed;
    Request& request = found->second;
    std::uint32_t transferred = 0;
    if (!request.read.poll(request.readHandle, transferred))
        return kLoadPending;

    int result = kLoadFailed;
    if (!request.read.failed()) {
        result = kLoadDone;
        // If 1000 bytes were asked for and 1024 transferred, the caller gets 1000; a short read
        // gives the smaller transferred count.
        if (size)
            *size = std::min(request.reportedBytes, transferred);
        if (data)
            *data = request.data;
        // Taking the pointer out of the request keeps the discard below from freeing what the
        // caller now owns.
        if (raw)
            *raw = std::exchange(request.raw, nullptr);
    }
    discard(request);
    // The entry must go before the queue is pumped, or its place would still count as taken.
    state.inFlight.erase(found);
    pumpQueue(state);
    return result;
}

void FileLoader::cancel(const char* path)
{
    Loader& state = loader();
    ScopedLock lock(state.lock);
    std::string key = path;
    auto queued = state.queued.find(key);
    if (queued != state.queued.end()) {
        discard(queued->second);
        state.queued.erase(queued);
        // A queued request held no place in flight, so there is nothing to refill.
        return;
    }
    auto found = state.inFlight.find(key);
    if (found == state.inFlight.end())
        return;
    // The read has to end before its buffer is freed, or the system could still write into that
    // memory.
    found->second.read.cancel(found->second.readHandle);
    discard(found->second);
    state.inFlight.erase(found);
    pumpQueue(state);
}

bool FileLoader::exists(const char* path)
{
    Loader& state = loader();
    ScopedLock lock(state.lock);
    // Both sources are checked whatever the load options, so a loose file found here still needs
    // looseFirst to be requested while archives are mounted.
    if (PackIndex::find(path))
        return true;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

void FileLoader::setForceStart()
{
    Loader& state = loader();
    ScopedLock lock(state.lock);
    state.forceStart = true;
}

} // namespace kesto
