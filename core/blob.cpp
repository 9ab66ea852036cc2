/*
 * Packs and unpacks size-prefixed zlib blobs. Inflating first reads the size field and allocates a
 * zeroed output, then decodes the rest in one call; a damaged stream can still yield an output,
 * with complete set to false. Compressing writes the same layout. The caller owns the allocation
 * returned in raw and must free that pointer, not the aligned address.
 */
#include "core/blob.h"

#include "core/array_allocation.h"
#include "core/file_loader.h"

#include <cstring>
#include <zlib.h>

namespace kesto {
namespace {

constexpr std::uint32_t kSizeField = 4;
constexpr std::uint64_t kMaxInflateRatio = 1032;

// zlib's allocations: zeroed, from the engine's array allocation.
voidpf zlibAllocate(voidpf, uInt items, uInt size)
{
    std::size_t bytes = std::size_t{items} * size;
    void* memory = allocateArray(bytes);
    if (memory)
        std::memset(memory, 0, bytes);
    return memory;
}

void zlibFree(voidpf, voidpf address)
{
    freeArray(address);
}

} // namespace

bool inflateBuffer(void* destination, std::uint32_t destinationLength, const void* source,
                   std::uint32_t sourceLength)
{
    z_stream stream{};
    // zlib reads the input only; its field is not declared const.
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(source));
    stream.avail_in = sourceLength;
    stream.next_out = static_cast<Bytef*>(destination);
    stream.avail_out = destinationLength;
    stream.zalloc = zlibAllocate;
    stream.zfree = zlibFree;
    if (inflateInit(&stream) != Z_OK)
        return false;
    int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Z_STREAM_END alone would accept a stream that ends short of the expected size, so the
    // destination must also be full.
    return result == Z_STREAM_END && stream.avail_out == 0;
}

void* allocateBlobOutput(const void* blob, std::uint32_t length, std::uint32_t& size, void*& raw)
{
    const auto* bytes = static_cast<const std::uint8_t*>(blob);
    size = 0;
    raw = nullptr;
    if (length >= kSizeField)
        size = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
               std::uint32_t{bytes[3]} << 24;
    std::uint64_t streamLength = length >= kSizeField ? length - kSizeField : 0;
    // The added 1 keeps the limit above zero for an empty stream: a 14-byte blob has 10 stream
    // bytes and may claim at most 11 x 1032 = 11352.
    if (size > (streamLength + 1) * kMaxInflateRatio) {
        size = 0;
        return nullptr;
    }
    void* output = alignedAllocate(size, &raw, 4, 4);
    if (!output) {
        size = 0;
        raw = nullptr;
        return nullptr;
    }
    // Bytes that a broken stream never reaches stay zero instead of undefined.
    std::memset(output, 0, size);
    return output;
}

void* inflateBlob(const void* blob, std::uint32_t length, std::uint32_t& size, void*& raw, bool* complete)
{
    void* output = allocateBlobOutput(blob, length, size, raw);
    bool whole = output && length >= kSizeField &&
                 inflateBuffer(output, size, static_cast<const std::uint8_t*>(blob) + kSizeField,
                               length - kSizeField);
    if (complete)
        *complete = whole;
    return output;
}

bool compressBlob(const void* bytes, std::size_t size, std::string& blob)
{
    if (size > 0xFFFFFFFFu)
        return false;
    uLongf bound = compressBound(static_cast<uLong>(size));
    // Sized for the worst case first; compress2 then puts the real length in bound, and the string
    // is cut to it.
    blob.assign(kSizeField + bound, '\0');
    // Low byte first: a size of 0x12345 is stored as the bytes 45 23 01 00.
    for (std::uint32_t i = 0; i < kSizeField; ++i)
        blob[i] = static_cast<char>(size >> (8 * i) & 0xFF);
    auto* out = reinterpret_cast<Bytef*>(blob.data() + kSizeField);
    if (compress2(out, &bound, static_cast<const Bytef*>(bytes), static_cast<uLong>(size), Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        return false;
    blob.resize(kSizeField + bound);
    return true;
}

} // namespace kesto
