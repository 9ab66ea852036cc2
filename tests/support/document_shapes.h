#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kesto::test {

// The kinds of structural damage: the shapes of data that byte damage almost
// never makes and that readers most often trust.
enum class DamageShape {
    // One number of an attribute value replaced by an extreme, or every
    // number of one element each by an extreme (the attribute is then "*").
    ExtremeNumber,
    // An element and its content written twice in a row.
    DuplicatedElement,
    // An element nested into itself kDeepNesting times around its content.
    DeepNesting,
    // An attribute left out.
    DroppedAttribute,
};

// Deep enough for a reader that recurses once per level to run out of the
// stack of an optimised build (a few hundred bytes a level suffice), shallow
// enough to keep a case within milliseconds.
inline constexpr int kDeepNesting = 20000;

// The numbers that overflow, wrap, divide by zero or ask for huge
// allocations: zero, minus one, both sides of the signed 32-bit limit, a
// float beyond every int, NaN as text and a decimal beyond 32 bits.
const std::vector<std::string>& extremeNumbers();

// One damaged copy of a document: the plain text and what was changed.
struct StructuralDamage {
    DamageShape shape = DamageShape::ExtremeNumber;
    // The name of the element changed.
    std::string element;
    // The attribute changed or dropped; "*" for every number of the element.
    std::string attribute;
    // The number written, for a single extreme number.
    std::string value;
    std::string text;
};

// Structural damage of a well-formed document text, each shape a bounded
// number of times: when a document offers more candidates than that, a
// fixed seed chooses among them.
std::vector<StructuralDamage> structuralDamage(std::string_view text, std::uint32_t seed);
// The same cases of one shape alone.
std::vector<StructuralDamage> structuralDamageOfShape(std::string_view text, std::uint32_t seed, DamageShape shape);

} // namespace kesto::test
