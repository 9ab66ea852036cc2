#pragma once

#include "core/rect.h"

namespace kesto {

struct PointerMotion;

// The centre of the stroke's recent box in whole units: each axis's sum of
// minimum and maximum truncated, then halved toward zero.
IntPoint recentCentre(const PointerMotion& motion);
// The last accepted move turned by more than a quarter turn either way.
bool isSharpTurn(const PointerMotion& motion);

} // namespace kesto
