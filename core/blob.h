#pragma once

#include <cstdint>
#include <string>

namespace kesto {

// Compressed blobs: the uncompressed size as a little-endian u32, then one
// zlib stream (header, deflate data, checksum) that inflates to exactly that
// many bytes. Pictures and background frames are stored this way.

// Decodes one zlib stream in a single call. True when the stream was whole
// and filled the destination exactly; otherwise the destination holds what
// was decoded. The engine's readers take the output as it is.
bool inflateBuffer(void* destination, std::uint32_t destinationLength, const void* source,
                   std::uint32_t sourceLength);

// Allocates the output of the blob: round-up(size, 4) + 3 bytes with `raw`
// receiving the allocation (freed with freeArray), zeroed, and answers its
// first 4-aligned address. A blob shorter than its size field gives size 0.
// Null, with size 0 and no allocation, when there is no memory or when the
// size is beyond anything the stream could inflate to (deflate gives at most
// 1032 bytes for each byte of its data), so damaged data allocates nothing huge.
void* allocateBlobOutput(const void* blob, std::uint32_t length, std::uint32_t& size, void*& raw);

// Inflates the blob into a new output (as allocateBlobOutput) and answers it;
// `complete` (optional) tells whether the stream decoded whole.
void* inflateBlob(const void* blob, std::uint32_t length, std::uint32_t& size, void*& raw,
                  bool* complete = nullptr);

// Makes a blob of the bytes at the default compression level; false when
// they are 4 GiB or more.
bool compressBlob(const void* bytes, std::size_t size, std::string& blob);

} // namespace kesto
