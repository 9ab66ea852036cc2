#pragma once

namespace kesto {

struct XmlAttribute {
    const char* name = nullptr;
    const char* value = nullptr;
    XmlAttribute* next = nullptr;
};

// A parsed element: name, children in document order, attributes.
class XmlElement {
public:
    const char* name = nullptr;
    XmlElement* firstChild = nullptr;
    XmlElement* nextSibling = nullptr;
    XmlAttribute* firstAttribute = nullptr;

    // The value of the first attribute with exactly that name, or null.
    const char* findAttribute(const char* attributeName) const;
    // The first child with exactly that name, or null.
    XmlElement* findChild(const char* childName) const;
};

} // namespace kesto
