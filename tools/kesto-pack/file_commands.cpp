/*
 * Each command reads its whole input into memory, transforms it there and writes the output file
 * last, so a failed read or transform leaves the output path untouched. Paths come straight from
 * args[0] and args[1], so the caller must have checked the argument count.
 */
#include "core/array_allocation.h"
#include "core/blob.h"
#include "core/scramble.h"
#include "tools/kesto-pack/commands.h"
#include "tools/kesto-pack/host_files.h"

namespace kesto::pack {

bool scrambleCommand(const std::vector<std::string>& args, std::string& error)
{
    std::string bytes;
    if (!readHostFile(args[0], bytes, error))
        return false;
    // The counter starts from the byte count, which scrambling leaves unchanged, so a second run
    // over the output starts from the same value.
    auto counter = static_cast<std::uint32_t>(bytes.size());
    scrambleBytes(counter, bytes.data(), bytes.size());
    return writeHostFile(args[1], bytes, error);
}

bool blobCommand(const std::vector<std::string>& args, std::string& error)
{
    std::string bytes;
    std::string blob;
    if (!readHostFile(args[0], bytes, error))
        return false;
    if (!compressBlob(bytes.data(), bytes.size(), blob)) {
        error = "cannot compress " + args[0];
        return false;
    }
    return writeHostFile(args[1], blob, error);
}

bool unblobCommand(const std::vector<std::string>& args, std::string& error)
{
    std::string blob;
    if (!readHostFile(args[0], blob, error))
        return false;
    void* raw = nullptr;
    std::uint32_t size = 0;
    bool complete = false;
    void* output = inflateBlob(blob.data(), static_cast<std::uint32_t>(blob.size()), size, raw, &complete);
    std::string bytes = output ? std::string(static_cast<const char*>(output), size) : std::string();
    // The bytes are copied out before the buffer is released, and releasing it ahead of the check
    // covers both the failure and the success path.
    freeArray(raw);
    if (!complete) {
        error = args[0] + " is not a whole blob";
        return false;
    }
    return writeHostFile(args[1], bytes, error);
}

} // namespace kesto::pack
