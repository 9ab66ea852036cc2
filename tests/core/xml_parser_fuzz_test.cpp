// The parser reads bytes from disk: every truncation and seeded random
// mutations of a small corpus of valid documents must parse or fail without
// reading outside the buffer (the sanitizer build checks every access, as each
// text sits in an allocation of exactly its size) and must leave a tree whose
// texts all lie inside the buffer, or an error place inside the text.

#include "core/array_allocation.h"
#include "core/xml_document.h"
#include "core/xml_node_pool.h"
#include "tests/support/document_fuzz.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Each document ends with its root's '>', so that every shorter prefix cuts
// into the root element.
const char* const kCorpus[] = {
    "<a/>",
    // Parenthesised: each of these is one document written on a few lines.
    ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- sysconfig -->\n<config>\n"
     "\t<window width=\"800\" height=\"600\"/>\n\t<user_path use_user_path=\"1\" path=\"Studio\" suffix=\" Beta\"/>\n"
     "</config>"),
    ("<layer name=\"title\" version=\"2\"><sprite name=\"logo\" x=\"10\" y=\"-4\"><on_down><play_wave name=\"click\"/>"
     "</on_down></sprite><!-- note --><region name=\"r\" left=\"0\" right=\"9\"/></layer>"),
    "< strings >\n  <string key=\"title\" text=\"Caf\xC3\xA9 &amp; &#65;\"/>\n  <string key=\"\" text=\"\"/>\n</ strings >",
    "<r\ta = \"1\"\n b=\"two\">\xC3\xA9<c/>\xFF<d><e/></d></r>",
};

bool lies(const char* text, const char* begin, const char* end)
{
    if (text < begin || text >= end)
        return false;
    return std::memchr(text, '\0', static_cast<std::size_t>(end - text)) != nullptr;
}

// Whether the line and column are those of a byte of the text, or of its end.
bool placeIsInText(const std::string& text, TextPlace place)
{
    TextPlace at{1, 1};
    for (std::size_t i = 0;; ++i) {
        if (at.line == place.line && at.column == place.column)
            return true;
        if (i == text.size())
            return false;
        if (text[i] == '\n')
            at = {at.line + 1, 1};
        else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++at.column;
    }
}

// Parses the bytes from a buffer of exactly their size, checks that every text
// of the tree lies NUL-terminated inside it, releases the document and checks
// that the pool is back where it was; a failure must give a place inside the
// text.
bool parseAndCheck(const std::string& bytes)
{
    XmlPoolPosition before = XmlNodePool::position();
    auto* buffer = static_cast<char*>(allocateArray(bytes.size()));
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    const char* end = buffer + bytes.size();
    TextPlace failure;
    XmlElement* root =
        parseXmlDocument("fuzz", buffer, buffer, static_cast<std::uint32_t>(bytes.size()), false, &failure);
    if (!root) {
        EXPECT_TRUE(placeIsInText(bytes, failure)) << failure.line << ":" << failure.column;
    } else {
        std::vector<const XmlElement*> work{root};
        while (!work.empty()) {
            const XmlElement* element = work.back();
            work.pop_back();
            EXPECT_TRUE(lies(element->name, buffer, end));
            for (const XmlAttribute* a = element->firstAttribute; a; a = a->next) {
                EXPECT_TRUE(lies(a->name, buffer, end));
                EXPECT_TRUE(lies(a->value, buffer, end));
            }
            for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
                work.push_back(child);
        }
        freeXmlDocument(root);
    }
    EXPECT_EQ(XmlNodePool::position().block, before.block);
    EXPECT_EQ(XmlNodePool::position().offset, before.offset);
    return root != nullptr;
}

TEST(XmlParserFuzz, EveryTruncationOfTheCorpusFailsCleanly)
{
    for (const char* document : kCorpus) {
        std::string text = document;
        EXPECT_TRUE(parseAndCheck(text)) << text;
        for (std::size_t length = 0; length < text.size(); ++length)
            EXPECT_FALSE(parseAndCheck(text.substr(0, length))) << text.substr(0, length);
    }
}

TEST(XmlParserFuzz, RandomMutationsOfTheCorpusNeverReadOutside)
{
    std::mt19937 random(20240611);
    const char interesting[] = {'<', '>', '/', '=', '"', '!', '?', '-', ' ', '\0', '\x80', '&'};
    int parsed = 0;
    for (const char* document : kCorpus) {
        for (int round = 0; round < 3000; ++round) {
            std::string text = document;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                std::size_t at = random() % text.size();
                char byte = random() % 2 ? interesting[random() % sizeof interesting]
                                         : static_cast<char>(random() % 256);
                switch (random() % 4) {
                case 0:
                    text[at] = byte;
                    break;
                case 1:
                    text.insert(at, 1, byte);
                    break;
                case 2:
                    text.erase(at, 1 + random() % 3);
                    break;
                default:
                    text.insert(at, text.substr(random() % text.size(), 1 + random() % 8));
                    break;
                }
            }
            parsed += parseAndCheck(text);
        }
    }
    EXPECT_GT(parsed, 0) << "some mutations keep a document well formed";
}

// Numbers out of range, elements repeated or nested thousands deep and
// attributes left out are all well formed: each parses into a tree that lies
// inside its buffer.
TEST(XmlParserFuzz, StructuralDamageOfTheCorpusParses)
{
    for (const char* document : kCorpus)
        for (const test::StructuralDamage& damage : test::structuralDamage(document, 20240612))
            EXPECT_TRUE(parseAndCheck(damage.text)) << test::describeDamage(damage);
}

} // namespace
} // namespace kesto
