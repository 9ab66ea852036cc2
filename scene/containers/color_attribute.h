#pragma once

#include <cstdint>

namespace kesto {

struct Context;
struct XmlElement;

// A colour 0xAARRGGBB: a named colour of the game data adjusted by the
// "red", "green", "blue" and "alpha" modifiers, or built from those four as
// bytes (alpha 255 when absent), or the default when none is there.
std::uint32_t readColor(const XmlElement& element, const char* attributeName, const Context& context,
                        std::uint32_t defaultColor);

} // namespace kesto
