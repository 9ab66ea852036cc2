/*
 * Checks deep copies of element trees. The source document is freed and another parsed before the
 * copies are read, so a copy still pointing into the old records or text would show up. A copy
 * belongs to no document: freeClone() releases what it holds, and an element that came from
 * clone() is then deleted as well.
 */
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(XmlClone, ACloneOwnsItsTextsAndOutlivesTheDocument)
{
    XmlElement* root = test::parseDocumentText(
        "<layer name=\"title\" empty=\"\"><sprite name=\"a\"><frame n=\"1\"/></sprite><sprite name=\"b\"/></layer>");
    ASSERT_NE(root, nullptr);
    XmlElement* copy = root->findChild("sprite")->clone();
    XmlElement* whole = root->clone();
    freeXmlDocument(root);
    // Parsing again reuses the pool and the document's bytes are gone.
    XmlElement* other = test::parseDocumentText("<zzzzzz qqqq=\"wwwwwwwww\"><x/><y/><z/></zzzzzz>");

    EXPECT_STREQ(copy->name, "sprite");
    EXPECT_STREQ(copy->findAttribute("name"), "a");
    EXPECT_EQ(copy->nextSibling, nullptr) << "the source's siblings are not copied";
    ASSERT_NE(copy->findChild("frame"), nullptr);
    EXPECT_STREQ(copy->findChild("frame")->findAttribute("n"), "1");

    EXPECT_STREQ(whole->findAttribute("empty"), "");
    ASSERT_NE(whole->firstChild, nullptr);
    ASSERT_NE(whole->firstChild->nextSibling, nullptr);
    EXPECT_STREQ(whole->firstChild->nextSibling->findAttribute("name"), "b");

    // copyFrom replaces what an element held before.
    XmlElement target;
    target.copyFrom(*copy->findChild("frame"));
    EXPECT_STREQ(target.name, "frame");
    EXPECT_EQ(target.firstChild, nullptr);
    // This element lives on the stack, so only what it holds is released and no delete follows.
    target.freeClone();

    copy->freeClone();
    delete copy;
    whole->freeClone();
    delete whole;
    freeXmlDocument(other);
}

} // namespace
} // namespace kesto
