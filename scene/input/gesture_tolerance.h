#pragma once

namespace kesto {

// centre - tolerance <= value <= centre + tolerance.
bool isWithinTolerance(float value, float centre, float tolerance);

} // namespace kesto
