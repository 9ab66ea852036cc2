#include "script/context.h"
#include "script/name_expression.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

TEST(NameExpression, RootsSetWholeTextOrInsideFlags)
{
    struct Case {
        const char* text;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {"plain", 0},
        {"(bottom)", kRootBottom},
        {"(cursor)", kRootCursor},
        {"(layer)", kRootLayer},
        {"(parent)", kRootParent},
        {"(sprite)", kRootSprite},
        {"(top)", kRootTop},
        {"(level)", kRootLevel},
        {"((layer))", kRootLayer << kRootInsideShift},
        {"(sprite)_(top)", (kRootSprite | kRootTop) << kRootInsideShift},
        {"(unknown)", 0},
        {"a(b", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameExpression(c.text).flags(), c.flags) << c.text;

    NameExpression expression("(layer)");
    expression.clear();
    EXPECT_TRUE(expression.isEmpty());
    EXPECT_EQ(expression.flags(), 0);
}

TEST(NameExpression, EvaluationWithoutSceneObjects)
{
    Context none;
    EXPECT_EQ(NameExpression("gold").evaluate(none), "gold");
    EXPECT_EQ(NameExpression("(sprite)").evaluate(none), "") << "a whole root without its object is empty";
    EXPECT_EQ(NameExpression("(level)").evaluate(none), "");
    EXPECT_EQ(NameExpression("x_(sprite)").evaluate(none), "x_(sprite)") << "an inside root stays as written";
    EXPECT_EQ(NameExpression("c_(cursor)_(cursor)").evaluate(none), "c__") << "the cursor name is always put in";
}

TEST(NameExpression, ReplaceAllDoesNotRescanWhatItInserted)
{
    std::string text = "aXbXc";
    EXPECT_EQ(replaceAll(text, "X", "XX"), 2);
    EXPECT_EQ(text, "aXXbXXc");
    text = "aaaa";
    EXPECT_EQ(replaceAll(text, "aa", "a"), 2);
    EXPECT_EQ(text, "aa");
    EXPECT_EQ(replaceAll(text, "", "z"), 0);
}

} // namespace
} // namespace kesto
