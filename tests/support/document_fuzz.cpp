/*
 * Hands damaged copies of valid input to a callback, one call for each copy. The two document
 * functions share forEachDamagedCopy and differ in the store function that turns the text into the
 * bytes a reader gets; it goes through truncations, then random bytes, then structural damage.
 * Binary data gets extreme fields instead, and pictures a header that claims too much.
 */
#include "tests/support/document_fuzz.h"

#include "platform/render/dds.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <random>

namespace kesto::test {
namespace {

// Every case of forEachDamagedDocument, each stored by `store`.
void forEachDamagedCopy(const std::string& text, std::uint32_t seed, std::string (*store)(std::string_view),
                        const std::function<void(const std::string&)>& exercise, const DamageFilter& skip)
{
    // Starts with the empty document and stops one byte short of the whole: "<a/>" gives "", "<",
    // "<a" and "<a/".
    for (std::size_t length = 0; length < text.size(); ++length)
        exercise(store(text.substr(0, length)));
    std::mt19937 random(seed);
    // The text must not be empty, as size() - 1 would wrap to a huge position.
    std::uniform_int_distribution<std::size_t> position(0, text.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        if (round % 3 == 0) {
            // The position is drawn from the length of the text, so `store` must return at least
            // that many bytes.
            std::string stored = store(text);
            stored[position(random)] = static_cast<char>(byte(random));
            exercise(stored);
            continue;
        }
        std::string damaged = text;
        // Round 4 makes one change and round 7 four. A position can be drawn twice and a byte
        // replaced by itself, so this is the most that changes.
        int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i)
            damaged[position(random)] = static_cast<char>(byte(random));
        exercise(store(damaged));
    }
    for (const StructuralDamage& damage : structuralDamage(text, seed)) {
        if (skip && skip(damage))
            continue;
        SCOPED_TRACE(describeDamage(damage));
        exercise(store(damage.text));
    }
}

std::string plainText(std::string_view text)
{
    return std::string(text);
}

} // namespace

std::string describeDamage(const StructuralDamage& damage)
{
    // Indexed by the value of the shape, so the order must follow the enumerators of DamageShape.
    static const char* const kShapes[] = {"extreme number", "duplicated element", "deep nesting",
                                          "dropped attribute"};
    std::string text = kShapes[static_cast<int>(damage.shape)];
    text += " in <";
    text += damage.element;
    text += ">";
    if (!damage.attribute.empty()) {
        text += " ";
        text += damage.attribute;
    }
    if (!damage.value.empty()) {
        text += "=\"";
        text += damage.value;
        text += "\"";
    }
    return text;
}

void forEachDamagedDocument(const std::string& text, std::uint32_t seed,
                            const std::function<void(const std::string& stored)>& exercise, const DamageFilter& skip)
{
    forEachDamagedCopy(text, seed, scrambledDocument, exercise, skip);
}

void forEachDamagedPlainDocument(const std::string& text, std::uint32_t seed,
                                 const std::function<void(const std::string& text)>& exercise,
                                 const DamageFilter& skip)
{
    forEachDamagedCopy(text, seed, plainText, exercise, skip);
}

void forEachExtremeField(const std::string& bytes, const std::function<void(const std::string& damaged)>& exercise)
{
    for (std::uint32_t extreme : {0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // Adding to the offset, not subtracting from the size, keeps data shorter than four bytes
        // from wrapping. Ten bytes have 7 offsets, which makes 28 copies over the four extremes.
        for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
            std::string damaged = bytes;
            for (std::size_t i = 0; i < 4; ++i)
                damaged[at + i] = static_cast<char>((extreme >> (8 * i)) & 0xFF);
            exercise(damaged);
        }
    }
}

const std::vector<PictureSize>& farClaimedPictureSizes()
{
    static const std::vector<PictureSize> sizes{
        {8192, 8192}, {65536, 65536}, {3, 2147483647}, {2147483647, 3}, {4294967295u, 4294967295u},
    };
    return sizes;
}

std::string pictureClaiming(PictureSize size)
{
    // Eight bytes are one DXT1 block, enough for 4 x 4 pixels, while a real 8192 x 8192 picture
    // would need 33,554,432 bytes.
    return makeDdsFile(size.width, size.height, kDdsDxt1, std::string(8, '\x55'));
}

} // namespace kesto::test
