#pragma once

#include "tests/support/document_shapes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kesto::test {

// Answers whether a reader leaves out one case of structural damage.
using DamageFilter = std::function<bool(const StructuralDamage&)>;

// Hands `exercise` the stored bytes (scrambled, as the engine reads them) of
// every truncation of a valid document and of 300 damaged copies from a fixed
// seed: texts with one to four bytes replaced, and, every third time, the
// valid document with one stored byte replaced (which unscrambles to other
// bytes again). Then the document's structural damage from the same seed
// (structuralDamage), but for the cases `skip` answers true for.
void forEachDamagedDocument(const std::string& text, std::uint32_t seed,
                            const std::function<void(const std::string& stored)>& exercise,
                            const DamageFilter& skip = {});
// The same cases for a document stored as plain text, as the user's
// configuration is: `exercise` gets the damaged text itself.
void forEachDamagedPlainDocument(const std::string& text, std::uint32_t seed,
                                 const std::function<void(const std::string& text)>& exercise,
                                 const DamageFilter& skip = {});

// What a failure report says of a case, to find it again: its shape, the
// element and attribute changed and the number written.
std::string describeDamage(const StructuralDamage& damage);

// Hands `exercise` copies of binary data with one little-endian 32-bit field
// replaced by an extreme (0, 2^31 - 1, 2^31, 2^32 - 1), at every byte offset:
// counts, sizes and offsets that claim far more than the data holds.
void forEachExtremeField(const std::string& bytes, const std::function<void(const std::string& damaged)>& exercise);

// The widths and heights a damaged picture claims, far beyond any bytes it
// holds: a square that a software device decodes to hundreds of megabytes,
// one beyond what a texture may have, thin strips of 2^31 - 1 pixels, and
// the largest 32-bit values.
struct PictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
const std::vector<PictureSize>& farClaimedPictureSizes();

// A DDS file of one DXT1 block whose header claims the size.
std::string pictureClaiming(PictureSize size);

} // namespace kesto::test
