#pragma once

#include "core/angles.h"

namespace kesto {

class Pointer;
class Sprite;
class SpriteContainer;
struct Context;
struct XmlElement;

// How the tracking filters find what they follow: each reference is resolved
// once, when the filter is created. An absent or empty text resolves to
// nothing rather than to the context's own sprite or pointer: the filtered
// sprite following itself would hide the pointer it should follow instead,
// and the pointer whose click attached the filter would take the place of
// the sprite a filter tracks.
Sprite* resolveFilterSprite(const XmlElement* element, const char* attributeName, const Context& context,
                            SpriteContainer** outContainer = nullptr);
Pointer* resolveFilterPointer(const XmlElement* element, const char* attributeName, const Context& context);

// A point of the container's space in display pixels; a point of no
// container stays as it is.
KestoPoint screenPoint(const SpriteContainer* container, KestoPoint point);
// Where the pointer stands, else where the sprite stands in its container,
// in display pixels; false with neither.
bool trackedPoint(const Pointer* pointer, const Sprite* sprite, const SpriteContainer* container, KestoPoint& out);
// A value limited to [0, 1]; one that is not a number counts as 0.
float limitToUnit(float value);

} // namespace kesto
