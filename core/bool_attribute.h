#pragma once

namespace kesto {

struct XmlElement;

// A flag attribute: on when its leading decimal digits give a number that is
// not 0 ("1" is on; "true" and "yes" are off); the default when it is absent.
bool getBoolAttribute(const XmlElement* element, const char* attributeName, bool defaultValue);

} // namespace kesto
