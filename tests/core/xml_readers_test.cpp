/*
 * Checks how attribute text becomes numbers, angles, durations, directions, easing curves, colours
 * and rectangles. A test builds an Element from a string of attributes, passes it to a reader and
 * compares the value stored or returned. The recurring rule is that a default stands in for a
 * missing attribute, while text that is present but makes no sense still gives a value of its own.
 * The colour test also relies on the named colours of the GameData singleton, which it fills
 * before it looks them up.
 */
#include "core/easing.h"
#include "core/rect.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/containers/game_data.h"
#include "script/angle_attribute.h"
#include "script/context.h"
#include "script/value_modifier.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// One element parsed from the attributes given; released at the end.
class Element : public test::ParsedDocument {
public:
    // The attributes go unescaped into a single empty element, so their quotes must already be
    // well formed. In calls such as readAngle(*Element("..."), angle) the temporary lives until
    // the end of the full expression, long enough for the reader to use the reference.
    explicit Element(const std::string& attributes) : ParsedDocument("<e " + attributes + "/>") {}
};

TEST(XmlReaders, NumbersConvertOrTakeTheirDefaults)
{
    // A leading space and trailing letters do not stop a conversion: " -42x" gives -42.
    Element e("i=\" -42x\" big=\"99999999999\" u=\"-1\" huge=\"99999999999\" f=\"2.5e1\" words=\"abc\"");
    std::int32_t i = 0;
    EXPECT_TRUE(e->readInt("i", i, 7));
    EXPECT_EQ(i, -42);
    // 99999999999 does not fit in 32 bits and is clamped to the largest int, not wrapped.
    e->readInt("big", i, 0);
    EXPECT_EQ(i, INT32_MAX);
    EXPECT_FALSE(e->readInt("none", i, 7));
    EXPECT_EQ(i, 7);
    // The attribute exists, so the default 7 is not used; text without digits reads as 0.
    e->readInt("words", i, 7);
    EXPECT_EQ(i, 0);

    std::uint32_t u = 0;
    EXPECT_TRUE(e->readUnsigned("u", u, 5));
    EXPECT_EQ(u, 4294967295u) << "negative text wraps";
    e->readUnsigned("huge", u, 5);
    EXPECT_EQ(u, 4294967295u) << "overflow saturates";
    EXPECT_FALSE(e->readUnsigned("none", u, 5));
    EXPECT_EQ(u, 5u);

    float f = 0;
    EXPECT_TRUE(e->readFloat("f", f, 1.0f));
    EXPECT_EQ(f, 25.0f);
    EXPECT_FALSE(e->readFloat("none", f, 1.5f));
    EXPECT_EQ(f, 1.5f);
}

TEST(XmlReaders, DegreesMillisecondsAndByteFractions)
{
    // Seconds become whole milliseconds with the rest cut off: 0.0009 s is 0.9 ms and gives 0.
    // 1e30 s is far beyond 32 bits and gives the largest unsigned value.
    Element e("deg=\"180\" s1=\"1.5\" s2=\"0.0009\" s3=\"-2\" s4=\"1e30\" b=\"511\"");
    float radians = 0;
    EXPECT_TRUE(e->readDegrees("deg", radians, 0));
    EXPECT_FLOAT_EQ(radians, 3.1415927f);
    EXPECT_FALSE(e->readDegrees("none", radians, 90));
    EXPECT_FLOAT_EQ(radians, 1.5707964f) << "the default is converted too";

    std::uint32_t ms = 0;
    EXPECT_TRUE(e->readMilliseconds("s1", ms, 9));
    EXPECT_EQ(ms, 1500u);
    e->readMilliseconds("s2", ms, 9);
    EXPECT_EQ(ms, 0u);
    e->readMilliseconds("s3", ms, 9);
    EXPECT_EQ(ms, 0u) << "a negative duration is none";
    e->readMilliseconds("s4", ms, 9);
    EXPECT_EQ(ms, 4294967295u);
    EXPECT_FALSE(e->readMilliseconds("none", ms, 250));
    EXPECT_EQ(ms, 250u) << "the default is already in milliseconds";

    float fraction = 0;
    // 511 is 0x1FF; its low byte is 255, and 255 / 255 is 1. The default goes through the same
    // division below: 51 / 255 is 0.2.
    EXPECT_TRUE(e->readByteFraction("b", fraction, 0));
    EXPECT_FLOAT_EQ(fraction, 1.0f) << "only the low 8 bits count";
    EXPECT_FALSE(e->readByteFraction("none", fraction, 51));
    EXPECT_FLOAT_EQ(fraction, 0.2f);
}

TEST(XmlReaders, DirectionsAndEasingsByExactName)
{
    struct Case {
        const char* text;
        float radians;
    };
    // Angles run clockwise from up, a quarter turn at a time. "Left" and the empty text are not
    // known names, yet they count as present: the reader returns true and stores 0, not the
    // default 2.
    const Case cases[] = {{"up", 0.0f}, {"right", 1.5707964f}, {"down", 3.1415927f}, {"left", 4.712389f},
                          {"Left", 0.0f}, {"", 0.0f}};
    for (const Case& c : cases) {
        Element e(std::string("direction=\"") + c.text + "\"");
        // Starts at a value that no case expects, so a reader that stored nothing would be
        // noticed.
        float angle = 9;
        EXPECT_TRUE(e->readDirection(angle, 2.0f));
        EXPECT_EQ(angle, c.radians) << c.text;
    }
    float angle = 0;
    EXPECT_FALSE(Element("")->readDirection(angle, 2.0f));
    EXPECT_EQ(angle, 2.0f);

    struct EasingCase {
        const char* text;
        EasingFunction curve;
    };
    // An unknown name such as "IN" selects easeInOut, whereas a missing attribute takes the curve
    // the caller passes.
    const EasingCase easings[] = {
        {"linear", easeLinear}, {"in", easeIn}, {"out", easeOut}, {"inout", easeInOut}, {"IN", easeInOut}};
    for (const EasingCase& c : easings) {
        EasingFunction curve = nullptr;
        EXPECT_TRUE(Element(std::string("easing=\"") + c.text + "\"")->readEasing(curve, easeLinear));
        EXPECT_EQ(curve, c.curve) << c.text;
    }
    EasingFunction curve = nullptr;
    EXPECT_FALSE(Element("")->readEasing(curve, easeOut));
    EXPECT_EQ(curve, easeOut);
}

TEST(XmlReaders, AnglesAreDegreesUnlessTheyScale)
{
    // The same modifier is reused throughout, so a read has to replace what the one before it left
    // behind.
    ValueModifier angle;
    EXPECT_TRUE(readAngle(*Element("angle=\"90\""), angle));
    EXPECT_EQ(angle.operation, kModifierSet);
    EXPECT_FLOAT_EQ(angle.operand, 1.5707964f);

    // The sign makes this an addition of 45 degrees, converted to radians: applied to 0 it gives a
    // quarter of pi.
    readAngle(*Element("angle=\"+45\""), angle);
    EXPECT_EQ(angle.operation, kModifierAdd);
    EXPECT_FLOAT_EQ(angle.apply(0.0f), 0.78539819f);

    readAngle(*Element("angle=\"*2\""), angle);
    EXPECT_EQ(angle.operation, kModifierMultiply);
    EXPECT_EQ(angle.operand, 2.0f) << "a factor is not an angle";
    // The operand holds the magnitude 4 without the minus sign.
    readAngle(*Element("angle=\"/-4\""), angle);
    EXPECT_EQ(angle.operand, 4.0f);

    // With no attribute the modifier is reset to keep, so the division read just before does not
    // linger.
    EXPECT_FALSE(readAngle(*Element(""), angle));
    EXPECT_EQ(angle.operation, kModifierKeep);
}

TEST(XmlReaders, ColoursFromComponentsOrNamesWithModifiers)
{
    Context none;
    EXPECT_EQ(readColor(*Element(""), "color", none, 0x12345678u), 0x12345678u);
    // An empty colour name counts as no colour at all, so the default is returned.
    EXPECT_EQ(readColor(*Element("color=\"\""), "color", none, 0x12345678u), 0x12345678u);
    // One component is enough to drop the default: the absent red, green and blue become 0. In the
    // next case it is alpha that is absent, and it becomes 255.
    EXPECT_EQ(readColor(*Element("alpha=\"128\""), "color", none, 0x12345678u), 0x80000000u);
    EXPECT_EQ(readColor(*Element("red=\"255\" green=\"16\" blue=\"1\""), "color", none, 0), 0xFFFF1001u);
    // Plain components keep their low byte: 256 becomes 0 and -1 becomes 255.
    EXPECT_EQ(readColor(*Element("red=\"256\" blue=\"-1\""), "color", none, 0), 0xFF0000FFu);

    GameData::instance()->namedColors["sky"] = 0xFF2080C0u;
    EXPECT_EQ(readColor(*Element("c=\"sky\""), "c", none, 0), 0xFF2080C0u);
    // From the bytes FF 20 80 C0: red 32 + 250 stops at 255, green 128 - 40 is 88 (0x58), alpha
    // set to -1 stops at 0, and the empty blue keeps C0. Beside a named colour, components act as
    // modifiers and clamp instead of wrapping.
    EXPECT_EQ(readColor(*Element("c=\"sky\" red=\"+250\" green=\"-40\" alpha=\"=-1\" blue=\"\""), "c", none, 0),
              0x00FF58C0u)
        << "modifiers clamp each byte";
    // Blue 192 / 2 is 96 (0x60); green 128 * 2 is 256 and stops at 255.
    EXPECT_EQ(readColor(*Element("c=\"sky\" blue=\"/2\" green=\"*2\""), "c", none, 0), 0xFF20FF60u);

    // An unknown name starts from 0, not from the default passed, so only the 7 added to alpha
    // remains.
    EXPECT_EQ(readColor(*Element("c=\"unknown\" alpha=\"+7\""), "c", none, 0xFFFFFFFFu), 0x07000000u);
    EXPECT_EQ(GameData::instance()->namedColors.count("unknown"), 1u) << "a missing name is entered as 0";
    EXPECT_EQ(readColor(*Element("c=\"sky\" red=\"lots\""), "c", none, 0), 0xFF2080C0u)
        << "a modifier that is not a number keeps the byte";
}

TEST(XmlReaders, RectanglesReadSignedEdges)
{
    // Filled with 9 so that the missing top edge shows it is written as 0 rather than left alone.
    IntRect rect{9, 9, 9, 9};
    readIntRect(*Element("left=\"-3\" right=\"40\" bottom=\"7\""), rect);
    EXPECT_EQ(rect.left, -3);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 7);
}

} // namespace
} // namespace kesto
