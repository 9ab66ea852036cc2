#include "core/xml_document.h"
#include "core/xml_element.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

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

TEST(XmlParser, MalformedDocumentsGiveNull)
{
    const char* cases[] = {
        "",
        "   ",
        "<a b='1'/>",
        "<a b/>",
        "<a b=/>",
        "<a b=\"1/>",
        "<a>text</a>",
        "<a><?pi?></a>",
        "\xEF\xBB\xBF<a/>",
        "<a></b>",
        "<a></ab>",
        "<a><b></a></b>",
        "text<a/>",
        "<!-- unterminated <a/>",
        "<?xml <a/>",
        "<!-->",
        "<a><!--></a>",
        "<a>",
        "<a",
        "<a/",
    };
    for (const char* text : cases)
        EXPECT_EQ(parseDocumentText(text), nullptr) << text;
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
