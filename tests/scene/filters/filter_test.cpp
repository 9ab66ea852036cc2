// The filter base: its registry, attaching by keyword, the hooks that call a
// filter's operations, and its deletion with its record.

#include "platform/render/sprite_draw_data.h"
#include "scene/filters/filter.h"
#include "scene/sprites/attached_object.h"
#include "script/context.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

using test::ParsedDocument;
using test::TestSprite;

// A filter that logs every operation, and its deletion.
class LoggingFilter : public Filter {
public:
    // The list is shared by all logging filters and outlives each test, so entries stay until a
    // test clears them.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> entries;
        return entries;
    }
    // Has the signature registerFilter takes, so attachFilter can call it. The caller gets a raw
    // pointer, and the filter is deleted later with the record that holds it.
    static Filter* create(const Context& context, const XmlElement* element)
    {
        // The suffix tells whether the context named a sprite, which shows that attachFilter hands
        // its context on to the creator.
        log().push_back(std::string("create ") + element->name + (context.sprite ? " in sprite" : ""));
        return new LoggingFilter();
    }

    // The filter is deleted through its base, so this entry is the tests' only sign that a record
    // gave it up.
    ~LoggingFilter() override { log().push_back("deleted"); }
    void preDraw(Sprite*, const AttachedObject* record, bool drawing) override
    {
        log().push_back(record->name + (drawing ? " pre" : " pre elsewhere"));
    }
    void adjustDrawData(Sprite*, const AttachedObject* record, SpriteDrawData&, bool) override
    {
        log().push_back(record->name + " adjust");
    }
    void afterDraw(Sprite*, const AttachedObject* record) override { log().push_back(record->name + " after"); }
    void refresh(Sprite*, const AttachedObject* record) override { log().push_back(record->name + " refresh"); }
};

using Log = std::vector<std::string>;

TEST(Filters, UnknownKeywordsAndFailingCreatorsAttachNothing)
{
    // The returns 1, 2 and 2 count the distinct keywords: the third call reuses "logging" and adds
    // none.
    EXPECT_EQ(registerFilter("logging", LoggingFilter::create), 1);
    // A known keyword whose creator yields null takes another path than an unknown keyword, yet
    // both must end in a null record.
    EXPECT_EQ(registerFilter("failing", [](const Context&, const XmlElement*) -> Filter* { return nullptr; }), 2);
    EXPECT_EQ(registerFilter("logging", LoggingFilter::create), 2) << "a keyword registered again is replaced";
    TestSprite sprite("sprite");
    ParsedDocument element("<attach_filter/>");
    EXPECT_EQ(attachFilter(&sprite, "failing", element.get(), Context{}, "f"), nullptr);
    EXPECT_EQ(attachFilter(&sprite, "unknown", element.get(), Context{}, "f"), nullptr);
    EXPECT_EQ(attachFilter(&sprite, "Logging", element.get(), Context{}, "f"), nullptr) << "keywords are exact";
    EXPECT_TRUE(sprite.attached.empty());
    EXPECT_TRUE(LoggingFilter::log().empty());
}

TEST(Filters, TheRecordsHooksRunTheFilterInTheOrderOfTheRecords)
{
    registerFilter("logging", LoggingFilter::create);
    test::RecordingRenderer device;
    TestSprite sprite("sprite");
    ParsedDocument element("<attach_filter/>");
    // The first context names the sprite and the second is empty, which explains the two different
    // create entries below.
    AttachedObject* first = attachFilter(&sprite, "logging", element.get(), Context{nullptr, &sprite}, "a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "a");
    EXPECT_EQ(sprite.findAttached("a"), first);
    attachFilter(&sprite, "logging", element.get(), Context{}, "b");
    EXPECT_EQ(LoggingFilter::log(), (Log{"create attach_filter in sprite", "create attach_filter"}));

    // Drops the create entries, so that the comparison below starts at the refresh.
    LoggingFilter::log().clear();
    sprite.refreshAttached();
    sprite.draw();
    SpriteDrawData data;
    float anchor[2] = {0, 0};
    sprite.buildDrawData(data, anchor);
    // Each hook visits both records before the next hook begins, hence "a pre", "b pre" and only
    // then "a adjust". draw() runs pre, adjust and after. buildDrawData alone runs pre with
    // drawing false and then adjust, with no after.
    EXPECT_EQ(LoggingFilter::log(), (Log{"a refresh", "b refresh", "a pre", "b pre", "a adjust", "b adjust",
                                         "a after", "b after", "a pre elsewhere", "b pre elsewhere", "a adjust",
                                         "b adjust"}));

    LoggingFilter::log().clear();
    // Detaching deletes the filter at once and leaves the other record attached, so the next
    // refresh reaches b alone.
    EXPECT_TRUE(sprite.detachNamed("a"));
    EXPECT_EQ(LoggingFilter::log(), (Log{"deleted"}));
    sprite.refreshAttached();
    EXPECT_EQ(LoggingFilter::log(), (Log{"deleted", "b refresh"}));
}

TEST(Filters, DestroyingTheSpriteDeletesItsFilters)
{
    registerFilter("logging", LoggingFilter::create);
    auto* sprite = new TestSprite("sprite");
    ParsedDocument element("<attach_filter/>");
    attachFilter(sprite, "logging", element.get(), Context{}, "a");
    // A second record with the same name does not replace the first, so two deletions are due.
    attachFilter(sprite, "logging", element.get(), Context{}, "a");
    LoggingFilter::log().clear();
    delete sprite;
    EXPECT_EQ(LoggingFilter::log(), (Log{"deleted", "deleted"}));
}

} // namespace
} // namespace kesto
