/*
 * XORs bytes with a repeating key and decides from a path whether a file is stored that way.
 */
#include "core/scramble.h"

#include "core/scramble_key.h"

namespace kesto {
namespace {

// The extensions of the data documents.
constexpr std::string_view kDocumentExtensions[] = {".kls", ".kel", ".ked", ".kbg", ".kfp", ".kcu",
                                                    ".kps", ".kem", ".kst", ".kgc", ".kvs"};

bool endsWith(std::string_view text, std::string_view ending)
{
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

} // namespace

void scrambleBytes(std::uint32_t& counter, void* bytes, std::size_t length)
{
    auto* data = static_cast<unsigned char*>(bytes);
    // The caller's counter is advanced, so data may be processed in consecutive pieces. Its wrap
    // at 2^32 keeps the key position in step, as 128 divides 2^32.
    for (std::size_t i = 0; i < length; ++i, ++counter)
        data[i] ^= kScrambleKey[counter & 127u];
}

bool isStoredScrambled(std::string_view path)
{
    // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole path is
    // the name.
    std::string_view name = path.substr(path.find_last_of("\\/") + 1);
    if (name == "config.kgc" || path == "kesto_win\\default.kgc")
        return false;
    for (std::string_view extension : kDocumentExtensions)
        if (endsWith(name, extension))
            return true;
    return false;
}

} // namespace kesto
