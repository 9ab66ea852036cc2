/*
 * Looks up attributes and children by name and makes copies of element trees that do not depend on
 * the document they came from. clone and copyFrom give each copied element its own text block and
 * attribute records, and freeClone releases exactly those. Parsed elements live in the node pool
 * instead, so freeClone is only for copies.
 */
#include "core/xml_element.h"

#include <cstring>
#include <vector>

namespace kesto {
namespace {

// Copies the text with its terminator and moves the position on, so successive texts lie back to
// back in the block.
char* appendText(char*& at, const char* text)
{
    char* start = at;
    std::size_t length = std::strlen(text) + 1;
    std::memcpy(at, text, length);
    at += length;
    return start;
}

// Gives the copy its own block holding the source's name and attribute texts,
// and its own attribute records in the same order.
void copyOwnData(XmlElement& copy, const XmlElement& source)
{
    std::size_t total = std::strlen(source.name) + 1;
    // The 2 is for both terminators: an element "a" with the attribute x="12" needs 2 + 3 + 2 = 7
    // bytes.
    for (const XmlAttribute* a = source.firstAttribute; a; a = a->next)
        total += std::strlen(a->name) + std::strlen(a->value) + 2;
    char* block = new char[total];
    char* at = block;
    // The name has to come first: it then points to the start of the block, and freeOwnData
    // releases the block through it.
    copy.name = appendText(at, source.name);
    XmlAttribute* last = nullptr;
    for (const XmlAttribute* a = source.firstAttribute; a; a = a->next) {
        auto* attribute = new XmlAttribute{};
        attribute->name = appendText(at, a->name);
        attribute->value = appendText(at, a->value);
        (last ? last->next : copy.firstAttribute) = attribute;
        last = attribute;
    }
}

void freeOwnData(XmlElement& element)
{
    for (XmlAttribute* a = element.firstAttribute; a;) {
        XmlAttribute* next = a->next;
        delete a;
        a = next;
    }
    delete[] const_cast<char*>(element.name);
    element.firstAttribute = nullptr;
    element.name = nullptr;
}

} // namespace

const char* XmlElement::findAttribute(const char* attributeName) const
{
    for (const XmlAttribute* a = firstAttribute; a; a = a->next)
        if (std::strcmp(a->name, attributeName) == 0)
            return a->value;
    return nullptr;
}

XmlElement* XmlElement::findChild(const char* childName) const
{
    for (XmlElement* child = firstChild; child; child = child->nextSibling)
        if (std::strcmp(child->name, childName) == 0)
            return child;
    return nullptr;
}

XmlElement* XmlElement::clone() const
{
    auto* copy = new XmlElement{};
    copy->copyFrom(*this);
    return copy;
}

// Trees are walked with work lists rather than recursion, so that no depth of
// nesting can exhaust the stack.
void XmlElement::copyFrom(const XmlElement& source)
{
    // The reset below would otherwise wipe the source before it is read.
    if (&source == this)
        return;
    *this = XmlElement{};
    struct Step {
        XmlElement* copy;
        const XmlElement* source;
    };
    // The order in which steps are taken does not matter, as each copy is linked into its parent
    // before it is queued. The source's own siblings are not copied.
    std::vector<Step> work{{this, &source}};
    while (!work.empty()) {
        Step step = work.back();
        work.pop_back();
        copyOwnData(*step.copy, *step.source);
        XmlElement* last = nullptr;
        for (const XmlElement* child = step.source->firstChild; child; child = child->nextSibling) {
            auto* childCopy = new XmlElement{};
            (last ? last->nextSibling : step.copy->firstChild) = childCopy;
            last = childCopy;
            work.push_back({childCopy, child});
        }
    }
}

// Releases everything below this element and also the siblings that follow it, so unlink it first
// if those are to stay. The element itself is emptied but not deleted; that is left to the caller.
void XmlElement::freeClone()
{
    std::vector<XmlElement*> work;
    for (XmlElement* linked : {nextSibling, firstChild})
        if (linked)
            work.push_back(linked);
    nextSibling = nullptr;
    firstChild = nullptr;
    freeOwnData(*this);
    while (!work.empty()) {
        XmlElement* element = work.back();
        work.pop_back();
        // Both links are queued before the element is deleted, since they cannot be read
        // afterwards.
        for (XmlElement* linked : {element->nextSibling, element->firstChild})
            if (linked)
                work.push_back(linked);
        freeOwnData(*element);
        delete element;
    }
}

} // namespace kesto
