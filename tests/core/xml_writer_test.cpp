/*
 * Checks the XML text that XmlWriter produces and the block storage of the OutputBuffer beneath
 * it. Calls on the writer append to the buffer, and the tests join its blocks and compare the
 * whole text. Elements are begun and ended in pairs, with attributes written between an element's
 * beginning and its first child. Some tests parse the output again to show that what is saved can
 * be loaded.
 */
#include "core/output_buffer.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "script/price_modifier_writer.h"
#include "script/value_modifier.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kesto {
namespace {

// Gives a test a fresh buffer with a writer on it, so the expected text starts from nothing.
class XmlWriterTest : public ::testing::Test {
protected:
    std::string written() const { return buffer_.joined(); }

    // Declared before the writer, which is given its address: members are constructed in this
    // order and destroyed in reverse, so the buffer outlives the writer.
    OutputBuffer buffer_;
    XmlWriter writer_{&buffer_};
};

TEST_F(XmlWriterTest, ElementsAreLinesIndentedWithTabs)
{
    // An element's form depends on what follows: "config" gets a child, so its tag ends with ">"
    // and it has a closing line, while "video" has none and ends with "/>".
    writer_.beginElement("config");
    writer_.beginElement("video");
    writer_.writeUIntAttribute("width", 800);
    writer_.endElement();
    writer_.endElement();
    EXPECT_EQ(written(), "<config>\n\t<video width=\"800\"/>\n</config>\n");
}

TEST_F(XmlWriterTest, NestingClosesEachLevelAtItsOwnIndentation)
{
    writer_.beginElement("a");
    writer_.beginElement("b");
    writer_.beginElement("c");
    writer_.writeIntAttribute("n", -5);
    writer_.endElement();
    writer_.beginElement("d");
    writer_.endElement();
    writer_.endElement();
    writer_.beginElement("e");
    writer_.endElement();
    writer_.endElement();
    // Five elements were begun and this is the sixth end.
    writer_.endElement();
    EXPECT_EQ(written(), "<a>\n\t<b>\n\t\t<c n=\"-5\"/>\n\t\t<d/>\n\t</b>\n\t<e/>\n</a>\n")
        << "ending with none open writes nothing";
}

TEST_F(XmlWriterTest, AttributeValuesAreEscapedAndWideTextIsUtf8)
{
    writer_.beginElement("s");
    writer_.writeStringAttribute("text", std::string("a&b<c>d\"e'f \xC3\xA9"));
    writer_.writeStringAttribute("none", static_cast<const char*>(nullptr));
    // U+07FF and U+0800 lie on either side of the step from two bytes to three. The halves of the
    // surrogate pair are encoded separately, a form that decodeXmlText joins again when reading.
    writer_.writeWideStringAttribute("wide", u"\u00E9\u07FF\u0800\u20AC<\U0001F600");
    writer_.writeCharAttribute("q", '"');
    writer_.endElement();
    EXPECT_EQ(written(), "<s text=\"a&amp;b&lt;c&gt;d&quot;e&apos;f \xC3\xA9\" none=\"\""
                         " wide=\"\xC3\xA9" "\xDF\xBF" "\xE0\xA0\x80" "\xE2\x82\xAC&lt;\xED\xA0\xBD\xED\xB8\x80\""
                         " q=\"&quot;\"/>\n")
        << "U+07FF takes two bytes and U+0800 three; a surrogate pair is written as two three-byte sequences";
}

TEST_F(XmlWriterTest, ParsedTextsAreWrittenAsTheyWereRead)
{
    // The parser leaves entities as they stand, so the value still contains "&amp;". Writing it
    // with writeStringAttribute would escape the ampersand again and the text would grow with each
    // save; the parsed-text writer escapes the double quote, which would end the value, and leaves
    // "&", "<" and "'" alone.
    XmlElement* source = test::parseDocumentText("<s key=\"Tom &amp; Jerry <3 'x'\"/>");
    ASSERT_NE(source, nullptr);
    writer_.beginElement("s");
    writer_.writeParsedTextAttribute("key", source->findAttribute("key"));
    writer_.writeParsedTextAttribute("quote", "a\"b");
    writer_.endElement();
    EXPECT_EQ(written(), "<s key=\"Tom &amp; Jerry <3 'x'\" quote=\"a&quot;b\"/>\n");
    XmlElement* again = test::parseDocumentText(written());
    ASSERT_NE(again, nullptr);
    // Both documents must still be alive here, since the compared strings come from their
    // elements.
    EXPECT_STREQ(again->findAttribute("key"), source->findAttribute("key")) << "the same text every save";
    freeXmlDocument(again);
    freeXmlDocument(source);
}

// A value and the exact text expected for it.
struct FloatCase {
    float value;
    const char* text;
};

TEST_F(XmlWriterTest, FloatsHaveSeventeenSignificantDigits)
{
    // The float is printed as the double it widens to, which is why 0.1f shows digits after the 1.
    // Trailing zeros are dropped, and very large or small values take an exponent.
    const FloatCase cases[] = {
        {0.1f, "0.10000000149011612"},
        {0.5f, "0.5"},
        {1.0f, "1"},
        {-2.25f, "-2.25"},
        {1e20f, "1.0000000200408773e+20"},
        {1e-7f, "1.0000000116860974e-07"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const FloatCase& c : cases) {
        // A new buffer for each value, so the joined text is that number alone.
        OutputBuffer buffer;
        XmlWriter writer(&buffer);
        writer.writeFloat(c.value);
        EXPECT_EQ(buffer.joined(), c.text) << c.value;
    }
}

TEST_F(XmlWriterTest, NumbersMutedAndPriceModifiers)
{
    // Left as constructed, this modifier changes nothing and is written as an empty value.
    ValueModifier keep;
    ValueModifier add;
    ASSERT_TRUE(add.parse("+2.5"));
    ValueModifier divideNegated;
    // The minus sign has to survive along with the operator, so that "/-4" comes back as it was
    // parsed.
    ASSERT_TRUE(divideNegated.parse("/-4"));
    writer_.beginElement("item");
    // The lowest int has no positive counterpart in 32 bits, so a writer that simply negated it
    // would fail here.
    writer_.writeIntAttribute("min", INT32_MIN);
    writer_.writeUIntAttribute("max", UINT32_MAX);
    writer_.writeFloatAttribute("f", 0.75f);
    writer_.writeMutedAttribute(1);
    // The same attribute name is written three times: the writer does not look for duplicates.
    writePriceModifier(writer_, keep);
    writePriceModifier(writer_, add);
    writePriceModifier(writer_, divideNegated);
    writer_.endElement();
    EXPECT_EQ(written(), "<item min=\"-2147483648\" max=\"4294967295\" f=\"0.75\" muted=\"1\" price_modifier=\"\""
                         " price_modifier=\"+2.5\" price_modifier=\"/-4\"/>\n");
}

TEST_F(XmlWriterTest, WrittenDocumentsReadBack)
{
    writer_.beginElement("config");
    writer_.beginElement("video");
    writer_.writeCharAttribute("fullscreen", '1');
    writer_.writeCharAttribute("maximized", '0');
    writer_.writeStringAttribute("name", "a & \"b\"");
    writer_.endElement();
    writer_.endElement();
    XmlElement* root = test::parseDocumentText(written());
    ASSERT_NE(root, nullptr);
    const XmlElement* video = root->findChild("video");
    ASSERT_NE(video, nullptr);
    std::int32_t flag = 0;
    EXPECT_TRUE(video->readInt("fullscreen", flag, 0));
    EXPECT_NE(flag, 0);
    // The default is 1, so the 0 expected next can only come from the written text.
    video->readInt("maximized", flag, 1);
    EXPECT_EQ(flag, 0);
    freeXmlDocument(root);
}

TEST(OutputBufferBlocks, TheSecondBlockStartsWithByte16385)
{
    OutputBuffer buffer;
    // Fills the first block exactly; a full block does not bring a second one until another byte
    // arrives.
    for (int i = 0; i < 16384; ++i)
        buffer.put('a');
    EXPECT_EQ(buffer.blockCount(), 1u);
    buffer.put('b');
    // This character takes two bytes, so the second block holds 1 + 2 = 3 and the total is 16384 +
    // 3 = 16387.
    buffer.putUtf8(u'\u00E9');
    EXPECT_EQ(buffer.blockCount(), 2u);
    EXPECT_EQ(buffer.blockBytes(0), 16384u);
    EXPECT_EQ(buffer.blockBytes(1), 3u);
    EXPECT_EQ(buffer.block(1)[0], 'b');
    EXPECT_EQ(buffer.block(1)[1], 0xC3);
    EXPECT_EQ(buffer.block(1)[2], 0xA9);
    EXPECT_EQ(buffer.size(), 16387u);
}

TEST(XmlWriterOwnership, AWriterWithoutABufferMakesItsOwn)
{
    // No buffer is passed in, so the text is reached through the writer's own buffer().
    XmlWriter writer;
    writer.beginElement("x");
    writer.endElement();
    EXPECT_EQ(writer.buffer().joined(), "<x/>\n");
}

} // namespace
} // namespace kesto
