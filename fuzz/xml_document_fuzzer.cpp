// The document parser with everything that reads the values of a parsed
// tree: the typed readers, flags, rectangles, entities, value modifiers and
// name expressions. What parses must also copy, and write back in a form
// that parses to the same tree and the same numbers.

#include "core/bool_attribute.h"
#include "core/output_buffer.h"
#include "core/rect.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "core/xml_node_pool.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "fuzz/fuzz_support.h"
#include "script/angle_attribute.h"
#include "script/name_expression.h"
#include "script/price_modifier_writer.h"
#include "script/value_modifier.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Each reader looks an attribute up by name, so an element's readers are run
// for its first attributes only: the harness's own work stays linear in the
// input.
constexpr int kReadAttributes = 32;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "xml_document_fuzzer: %s\n", what);
        std::abort();
    }
}

std::vector<const XmlElement*> elementsOf(const XmlElement& root)
{
    std::vector<const XmlElement*> elements;
    std::vector<const XmlElement*> work{&root};
    while (!work.empty()) {
        const XmlElement* element = work.back();
        work.pop_back();
        elements.push_back(element);
        for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
            work.push_back(child);
    }
    return elements;
}

// The price modifiers of the whole input go to one writer: a writer's first
// block is costly to make.
void readModifiers(const char* value, XmlWriter& writer)
{
    ValueModifier modifier;
    modifier.parse(value);
    for (float current : {0.0f, 1.0f, -3.5f, 1e30f})
        modifier.apply(current);
    modifier.operatorText();
    for (std::uint32_t count : {0u, 7u, 4294967295u})
        applyCountModifier(modifier, count);
    writePriceModifier(writer, modifier);

    IntValueModifier intModifier;
    intModifier.parse(value);
    for (std::uint32_t current : {0u, 5u, 2147483648u, 4294967295u}) {
        intModifier.apply(current);
        intModifier.applyUnsigned(current);
    }
    intModifier.applyByte(200);

    NameExpression expression(value);
    expression.expand(nullptr, "sprite", "cursor");
    expression.expand(nullptr, "", "");

    std::u16string decoded;
    decodeXmlText(value, decoded);
    widenString(value);
}

void readElement(const XmlElement& element, XmlWriter& writer)
{
    int read = 0;
    for (const XmlAttribute* a = element.firstAttribute; a && read < kReadAttributes; a = a->next, ++read) {
        std::int32_t i = 0;
        std::uint32_t u = 0;
        float f = 0.0f;
        element.readText(a->name);
        element.readInt(a->name, i, 0);
        element.readUnsigned(a->name, u, 0);
        element.readFloat(a->name, f, 0.0f);
        element.readDegrees(a->name, f, 0.0f);
        element.readMilliseconds(a->name, u, 0);
        element.readByteFraction(a->name, f, 0);
        getBoolAttribute(&element, a->name, false);
        readModifiers(a->value, writer);
    }
    float angle = 0.0f;
    element.readDirection(angle, 0.0f);
    EasingFunction easing = nullptr;
    element.readEasing(easing, nullptr);
    ValueModifier turn;
    readAngle(element, turn);
    IntRect rect;
    readIntRect(element, rect);
}

// Names the writer writes as given: the engine's own names, which are the
// only ones it writes. Other names need not read back.
bool isPlainName(const char* name)
{
    if (!*name)
        return false;
    for (const char* c = name; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-' && *c != '.' && *c != ':')
            return false;
    return true;
}

bool hasPlainNames(const std::vector<const XmlElement*>& elements)
{
    for (const XmlElement* element : elements) {
        if (!isPlainName(element->name))
            return false;
        for (const XmlAttribute* a = element->firstAttribute; a; a = a->next)
            if (!isPlainName(a->name))
                return false;
    }
    return true;
}

// Writes the tree as the program writes documents: every value as parsed
// text, and after them the value of the first attribute as each number type.
void writeTree(XmlWriter& writer, const XmlElement& element)
{
    writer.beginElement(element.name);
    for (const XmlAttribute* a = element.firstAttribute; a; a = a->next)
        writer.writeParsedTextAttribute(a->name, a->value);
    if (const XmlAttribute* first = element.firstAttribute) {
        std::int32_t i = 0;
        std::uint32_t u = 0;
        float f = 0.0f;
        element.readInt(first->name, i, 0);
        element.readUnsigned(first->name, u, 0);
        element.readFloat(first->name, f, 0.0f);
        writer.writeIntAttribute("fuzz#int", i);
        writer.writeUIntAttribute("fuzz#unsigned", u);
        writer.writeFloatAttribute("fuzz#float", f);
    }
    for (const XmlElement* child = element.firstChild; child; child = child->nextSibling)
        writeTree(writer, *child);
    writer.endElement();
}

bool sameFloat(float a, float b)
{
    return std::isnan(a) ? std::isnan(b) : a == b;
}

// The copy holds the same tree with the numbers of writeTree after each
// element's attributes.
void checkWrittenCopy(const XmlElement& original, const XmlElement& copy)
{
    check(std::strcmp(original.name, copy.name) == 0, "an element name changed in writing");
    const XmlAttribute* b = copy.firstAttribute;
    for (const XmlAttribute* a = original.firstAttribute; a; a = a->next, b = b->next) {
        check(b && std::strcmp(a->name, b->name) == 0, "an attribute name changed in writing");
        check(std::strcmp(a->value, b->value) == 0, "a parsed text did not read back the same");
    }
    if (const XmlAttribute* first = original.firstAttribute) {
        std::int32_t i = 0, i2 = 0;
        std::uint32_t u = 0, u2 = 0;
        float f = 0.0f, f2 = 0.0f;
        original.readInt(first->name, i, 0);
        original.readUnsigned(first->name, u, 0);
        original.readFloat(first->name, f, 0.0f);
        copy.readInt("fuzz#int", i2, 1);
        copy.readUnsigned("fuzz#unsigned", u2, 1);
        copy.readFloat("fuzz#float", f2, 1.0f);
        check(i == i2, "a written int read back different");
        check(u == u2, "a written unsigned read back different");
        check(sameFloat(f, f2), "a written float read back different");
    }
    const XmlElement* child2 = copy.firstChild;
    for (const XmlElement* child = original.firstChild; child; child = child->nextSibling) {
        check(child2 != nullptr, "a child was lost in writing");
        checkWrittenCopy(*child, *child2);
        child2 = child2->nextSibling;
    }
    check(child2 == nullptr, "a child was added in writing");
}

// writeTree and checkWrittenCopy recurse: only documents this shallow are
// written back.
constexpr std::size_t kMaxWrittenDepth = 200;

std::size_t depthOf(const XmlElement& root)
{
    std::size_t deepest = 0;
    std::vector<std::pair<const XmlElement*, std::size_t>> work{{&root, 1}};
    while (!work.empty()) {
        auto [element, depth] = work.back();
        work.pop_back();
        deepest = std::max(deepest, depth);
        for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
            work.push_back({child, depth + 1});
    }
    return deepest;
}

void checkWriteBack(const XmlElement& root, const std::vector<const XmlElement*>& elements)
{
    if (!hasPlainNames(elements) || depthOf(root) > kMaxWrittenDepth)
        return;
    XmlWriter writer;
    writeTree(writer, root);
    std::string written = writer.buffer().joined();
    XmlElement* copy = fuzz::parseDocument(written, "fuzz");
    check(copy != nullptr, "a written document does not parse");
    checkWrittenCopy(root, *copy);
    freeXmlDocument(copy);
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    XmlPoolPosition before = XmlNodePool::position();
    XmlElement* root = fuzz::parseDocument(fuzz::asText(data, size), "fuzz");
    if (root) {
        std::vector<const XmlElement*> elements = elementsOf(*root);
        XmlWriter priceWriter;
        for (const XmlElement* element : elements)
            readElement(*element, priceWriter);
        XmlElement* clone = root->clone();
        clone->freeClone();
        delete clone;
        checkWriteBack(*root, elements);
        freeXmlDocument(root);
    }
    XmlPoolPosition after = XmlNodePool::position();
    check(after.block == before.block && after.offset == before.offset, "the node pool was not given back");
    return 0;
}
