#pragma once

#include <string>

namespace kesto {

struct XmlElement;

// The text of an action's attribute as written; empty when it is absent, as
// every text, name and reference attribute of an action defaults.
std::string attributeText(const XmlElement* element, const char* attributeName);

} // namespace kesto
