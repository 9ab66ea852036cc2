#pragma once

#include "core/easing.h"

#include <cstdint>
#include <string>

namespace kesto {

struct XmlLineMarks;

// One attribute of a parsed element: name and value point into the text of
// the element's document (or of its deep copy), in document order.
struct XmlAttribute {
    const char* name = nullptr;
    const char* value = nullptr;
    XmlAttribute* next = nullptr;
};

// One element of a parsed document. Documents carry all their data in
// attributes; an element has a name, attributes and child elements only.
struct XmlElement {
    const char* name = nullptr;
    XmlElement* firstChild = nullptr;
    XmlElement* nextSibling = nullptr;
    XmlAttribute* firstAttribute = nullptr;

    // Parses this element and its children at the cursor, carving records
    // from the node pool and writing terminators into the text; the cursor
    // ends after the element. False on a syntax error or when the text ends
    // where more is required; the cursor then stands where the error was
    // found. The marks note the bytes written over that a line and column
    // count must still see. Nesting depth is not limited.
    bool parse(char*& cursor, char* end, XmlLineMarks& marks);

    // The value of the first attribute of exactly that name, or null.
    const char* findAttribute(const char* attributeName) const;
    // The first child of exactly that name, or null.
    XmlElement* findChild(const char* childName) const;

    // Deep copies: the copy owns one block with all of its texts and its own
    // records. freeClone releases what copyFrom made, except the element
    // itself, which its owner deletes.
    XmlElement* clone() const;
    void copyFrom(const XmlElement& source);
    void freeClone();

    // The attribute's text; empty when it is absent.
    std::string readText(const char* attributeName) const;
    // Typed readers: each stores the converted text and answers true when the
    // attribute exists, else stores the default and answers false.
    bool readInt(const char* attributeName, std::int32_t& out, std::int32_t defaultValue) const;
    bool readUnsigned(const char* attributeName, std::uint32_t& out, std::uint32_t defaultValue) const;
    bool readFloat(const char* attributeName, float& out, float defaultValue) const;
    // Degrees in the text, radians out; the default is in degrees too.
    bool readDegrees(const char* attributeName, float& out, float defaultDegrees) const;
    // Seconds in the text, whole milliseconds out (truncated toward zero); the
    // default is already in milliseconds.
    bool readMilliseconds(const char* attributeName, std::uint32_t& out, std::uint32_t defaultMilliseconds) const;
    // A byte (the low 8 bits of an unsigned decimal) as a fraction of 255.
    bool readByteFraction(const char* attributeName, float& out, std::uint8_t defaultByte) const;

    // "direction": "up", "right", "down", "left" as radians; other text is 0.
    bool readDirection(float& out, float defaultAngle) const;
    // "easing": "linear", "in", "out"; any other text is the in-out curve.
    bool readEasing(EasingFunction& out, EasingFunction defaultCurve) const;
};

} // namespace kesto
