#pragma once

#include "core/file_handle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesto {

// Answers of file requests and fetches.
inline constexpr int kLoadFailed = 1;  // no such request, or it could not be made
inline constexpr int kLoadPending = 3; // queued or still reading
inline constexpr int kLoadDone = 4;    // the bytes are there

// Allocates the buffer of a request: the byte count, the raw allocation out,
// the alignment and the granularity the size is rounded up to; answers the
// data pointer inside the raw allocation, or null when there is no memory.
using LoadAllocator = void* (*)(std::uint32_t bytes, void** raw, std::uint32_t alignment,
                                std::uint32_t granularity);

// Allocates round-up(bytes, granularity) + alignment - 1 bytes with
// allocateArray and answers the first address in them that is a multiple of
// the alignment.
void* alignedAllocate(std::uint32_t bytes, void** raw, std::uint32_t alignment, std::uint32_t granularity);

// The parameters of one request.
struct LoadOptions {
    LoadAllocator allocate = alignedAllocate;
    // Added to the byte count before allocating.
    std::uint32_t extraBytes = 0;
    // Receives the file's size; when handleSlot holds an open handle, it gives
    // the size instead.
    std::uint32_t* sizeOut = nullptr;
    // -1 reads the whole file; otherwise sectorCount sectors from this one.
    std::int32_t firstSector = -1;
    std::int32_t sectorCount = -1;
    std::uint32_t alignment = 4;
    // Read into this memory instead of allocating; it must hold the whole
    // sectors read.
    void* buffer = nullptr;
    // Lets the caller keep a loose file's handle across requests: a closed
    // handle in the slot receives the opened one, an open one is read
    // through. The loader never closes a handle the caller keeps.
    FileHandle* handleSlot = nullptr;
    // Try a loose file before the pack archives.
    bool looseFirst = false;
    // 0 ordinary; 1 next to start when queued; 2 starts at once, beyond the
    // limit of reads in flight.
    std::int32_t queueMode = 0;
};

// The options most loads use: the aligned allocator, 100 extra bytes, the
// whole file, alignment 4.
const LoadOptions& defaultLoadOptions();

struct PackDirectoryEntry;

// Asynchronous reads of whole files, or sector ranges of them, from the
// mounted pack archives or as loose files in the working directory. A caller
// requests a path and fetches it until the bytes are there. At most three
// reads are in flight; further requests wait in request order.
namespace FileLoader {

inline constexpr int kMaxReadsInFlight = 3;

// Mounts "kesto_win\1.aeg", "kesto_win\2.aeg" and so on until one cannot be
// mounted; archives after a gap are not mounted. Application init calls it.
void mountArchives();
// Opens the archive and enters every file of its directory into the pack
// index under the archive's own folder ("kesto_win\" for
// "kesto_win\1.aeg"); a path already there is taken over, so the archive
// mounted last wins. False when the file cannot be opened or its directory
// is malformed; nothing of it is entered then. A file whose bytes would run
// past the end of the archive is left out, and the others are entered.
bool mountArchive(const char* path);
// Enters the files of a directory read from the archive into the pack index.
void addArchiveDirectory(const std::vector<PackDirectoryEntry>& entries, FileHandle archive);
// Forgets every archive entry and closes the archives (application shutdown).
void unmountAll();
std::size_t mountedArchiveCount();

// 3 when the read was started or queued; 1 when the path is already
// requested, exists in no source, or its read cannot be started. While any
// archive is mounted, a path the archives lack is looked for as a loose file
// only with looseFirst.
int request(const LoadOptions& options, const char* path);
// 4 when the read is complete: the request is forgotten and the outputs are
// filled (the byte count is the smaller of the bytes asked for and the bytes
// read); the caller owns the raw allocation from then on and frees it with
// freeArray. Without a raw output the allocation is freed here. 3 while queued
// or still reading; 1 when there is no such request, or its read failed.
int fetch(const char* path, void** raw, void** data, std::uint32_t* size);
// Forgets the request and frees its buffer; a read in flight is ended first.
void cancel(const char* path);
bool exists(const char* path);
// The next fetch of a queued path starts its read at once.
void setForceStart();

} // namespace FileLoader
} // namespace kesto
