#pragma once

#include "core/angles.h"
#include "core/rect.h"

namespace kesto {

class SpriteContainer;

// Points of one container's space in another's, through display pixels; the
// point stays as it is when both are the same container (or either is none).
KestoPoint convertPoint(const SpriteContainer* from, KestoPoint point, const SpriteContainer* to);
void convertPointInPlace(const SpriteContainer* from, KestoPoint& point, const SpriteContainer* to);
// A rectangle of the container's space in display pixels: its corners
// (left, top) and (right, bottom) in the integer mapping.
IntRect convertRect(const SpriteContainer* from, const IntRect& rect);
// A rectangle of one container's space in another's, corner by corner
// through display pixels; unchanged when both are the same container (or
// either is none).
IntRect convertRect(const SpriteContainer* from, const IntRect& rect, const SpriteContainer* to);
// The same in floats: the corners mapped with the container's toScreen.
FloatRect floatRectToScreen(const SpriteContainer* container, const FloatRect& rect);

} // namespace kesto
