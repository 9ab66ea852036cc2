#pragma once

#include "script/value_modifier.h"

namespace kesto {

struct XmlElement;

// "size" of the actions that give glows: a percent modifier (see
// readPercentModifier), "1" when absent, so that the default sets a glow
// size of 0.01 and "150" one of 1.5.
ValueModifier readGlowSize(const XmlElement& element);

} // namespace kesto
