#include "core/xml_document.h"
#include "core/xml_element.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {
namespace {

using test::parseDocumentText;

// The document as text again: names and attributes, children in order.
std::string outline(const XmlElement* element)
{
    std::string text = std::string("<") + element->name;
    for (const XmlAttribute* a = element->firstAttribute; a; a = a->next)
        text += std::string(" ") + a->name + "=" + a->value;
    text += ">";
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        text += outline(child);
    return text + "</>";
}

TEST(XmlParser, WellFormedDocumentsParse)
{
    struct Case {
        const char* text;
        const char* outline;
    };
    const Case cases[] = {
        {"<a/>", "<a></>"},
        {"< a ></a>", "<a></>"},
        {"<a\t\n>\r\n</ a >", "<a></>"},
        {"<?xml version=\"1.0\"?>\n<!-- first -->\n<a/>", "<a></>"},
        {"<?><!---->\n<a/>", "<a></>"},
        {"<a x=\"1\" y = \"two words\"/>", "<a x=1 y=two words></>"},
        {"<a><b/><c k=\"v\"><d/></c><!-- inside --></a>", "<a><b></><c k=v><d></></></>"},
        {"<a v=\"&amp;<'>\"/>", "<a v=&amp;<'>></>"},
        {"<a>\xC3\xA9<b/>\xFF\x80</a>", "<a><b></></>"},
        {"<a/> trailing text is not read", "<a></>"},
        {"<a/x", "<a></>"},
    };
    for (const Case& c : cases) {
        XmlElement* root = parseDocumentText(c.text);
        ASSERT_NE(root, nullptr) << c.text;
        EXPECT_EQ(outline(root), c.outline) << c.text;
        freeXmlDocument(root);
    }
}

// A document that does not parse gives null and the place of the error, as
// an author finds it in the text: the line, and the column in characters.
TEST(XmlParser, MalformedDocumentsGiveNullAndThePlaceOfTheError)
{
    struct Case {
        const char* text;
        std::uint32_t line;
        std::uint32_t column;
    };
    const Case cases[] = {
        {"", 1, 1},
        {"   ", 1, 4},
        {"<a b='1'/>", 1, 6},
        {"<a b/>", 1, 6},
        {"<a b=/>", 1, 6},
        // A value that never ends is shown at its opening quote.
        {"<a b=\"1/>", 1, 6},
        {"<a>text</a>", 1, 4},
        {"<a><?pi?></a>", 1, 4},
        {"\xEF\xBB\xBF<a/>", 1, 1},
        {"<a></b>", 1, 6},
        {"<a></ab>", 1, 7},
        {"<a><b></a></b>", 1, 9},
        {"text<a/>", 1, 1},
        {"<!-- unterminated <a/>", 1, 1},
        {"<?xml <a/>", 1, 1},
        {"<!-->", 1, 1},
        {"<a><!--></a>", 1, 4},
        {"<a>", 1, 4},
        {"<a", 1, 3},
        {"<a/", 1, 3},
        {"<r>\r\n  <b>\r\n</r>", 3, 3},
        // Names ended by a line break have it written over by their
        // terminator; the lines and columns are those of the text as written.
        {"<layer\n  name=\"x\">\n  <sprite\n    x=\"1\" y=2/>\n</layer>", 4, 13},
        {"<a b\n=\"1\"\n c=\"2\"\n d>", 4, 3},
        {"<a\n\tb\n=\"1\" c>", 3, 7},
        {"<a v=\"caf\xC3\xA9\" w>", 1, 14},
        {"<a b\x80=\"1\" c>", 1, 11},
    };
    for (const Case& c : cases) {
        TextPlace failure;
        EXPECT_EQ(parseDocumentText(c.text, &failure), nullptr) << c.text;
        EXPECT_EQ(failure.line, c.line) << c.text;
        EXPECT_EQ(failure.column, c.column) << c.text;
    }
}

TEST(XmlParser, CommentsNeedTheirMinimumLength)
{
    // Inside an element "-->" may start three bytes after the '<', so
    // "<!--->" is a whole comment there; before the root it needs four.
    XmlElement* root = parseDocumentText("<a><!---></a>");
    ASSERT_NE(root, nullptr);
    freeXmlDocument(root);
    EXPECT_EQ(parseDocumentText("<!---><a/>"), nullptr);
    root = parseDocumentText("<!----><a/>");
    ASSERT_NE(root, nullptr);
    freeXmlDocument(root);
}

TEST(XmlParser, LookupsFindTheFirstExactMatch)
{
    XmlElement* root = parseDocumentText("<r k=\"first\" k=\"second\" K=\"upper\" key = \"spaced\">"
                                         "<item n=\"1\"/><Item n=\"2\"/><item n=\"3\"/></r>");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->findAttribute("k"), "first");
    EXPECT_STREQ(root->findAttribute("K"), "upper");
    EXPECT_STREQ(root->findAttribute("key"), "spaced");
    EXPECT_EQ(root->findAttribute("ke"), nullptr);
    ASSERT_NE(root->findChild("item"), nullptr);
    EXPECT_STREQ(root->findChild("item")->findAttribute("n"), "1");
    EXPECT_STREQ(root->findChild("Item")->findAttribute("n"), "2");
    EXPECT_EQ(root->findChild("ITEM"), nullptr);
    freeXmlDocument(root);
}

TEST(XmlParser, DeepNestingParsesWithoutRecursion)
{
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    XmlElement* root = parseDocumentText(text);
    ASSERT_NE(root, nullptr);
    int levels = 0;
    for (const XmlElement* e = root; e; e = e->firstChild)
        ++levels;
    EXPECT_EQ(levels, depth);

    XmlElement* copy = root->clone();
    copy->freeClone();
    delete copy;
    freeXmlDocument(root);
}

} // namespace
} // namespace kesto
