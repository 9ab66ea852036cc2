// The system actions run from documents: system flags, the language switch,
// clocks and random streams, the credits commands, advertisements and
// metrics with providers and sinks of the test's own, checkboxes and radio
// groups operated by script, and the opener of addresses and files.

#include "actions/metrics.h"
#include "actions/scene_action_registration.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/machine_hooks.h"
#include "core/random_stream.h"
#include "core/system_settings.h"
#include "platform/compat/testing.h"
#include "platform/shell_open.h"
#include "platform/system_info.h"
#include "platform/text/string_table.h"
#include "scene/sprites/advertisement.h"
#include "scene/sprites/region_sprite.h"
#include "scene/sprites/sprite_kinds.h"
#include "screen_items/checkbox.h"
#include "screen_items/checkbox_value.h"
#include "screen_items/credits_roll_events.h"
#include "screen_items/radio_group.h"
#include "script/action_runs.h"
#include "script/watched.h"
#include "tests/support/action_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_actions.h"
#include "tests/support/text_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kesto {
namespace {

using Marks = std::vector<std::string>;

// Fixture for actions that change program-wide state: mark log, opened addresses, advertisement
// providers, metric sinks, string table. The constructor starts from known values and the
// destructor empties what a test may have filled, so tests stay independent of their order. A test
// plays a document fragment with play() and reads the outcome from takeMarks() or from the global
// list concerned.
class SystemActionsTest : public test::ActionScene {
protected:
    SystemActionsTest()
    {
        // updateGlobalTime() follows each change of virtual time, here and in pass(), because the
        // clocks are read from the published time and not from the virtual one.
        compat::useVirtualTime(1000);
        updateGlobalTime();
        folder.enter();
        registerSpriteKinds();
        registerSceneActions();
        connectWatchedHooks();
        room = pushLayer("room");
        // The opener has to be hooked up for open_url to reach the shell layer, whose openings the
        // tests read back from compat::shellOpens().
        registerMachineHooks({openWithShell, isMultiTouchAvailable});
        compat::shellOpens().clear();
        test::markLog().clear();
    }
    ~SystemActionsTest() override
    {
        // Runs stop first, so none is left to act on what is taken down next. Advertisements go
        // before their providers, because removing one calls release() on the provider that shows
        // it.
        stopAllActionRuns();
        removeAllAds();
        advertisementProviders().clear();
        metricSinks().clear();
        StringTable::destroyInstance();
    }

    // Runs the actions about the sprite in the room; true when the list
    // ended at once.
    bool play(const std::string& actions, Sprite* sprite = nullptr)
    {
        // Everything goes into a single list, so the actions run in document order and one that
        // waits holds back those after it. The sprite is what "(sprite)" expands to and what an
        // action without a sprite attribute acts on.
        return run("<list>" + actions + "</list>", Context{room, sprite});
    }
    // Runs steps until the marks show up; the marks, then forgotten.
    static Marks marksWithin(int steps)
    {
        // The log is looked at before each tick, so marks already there cost no tick. If none
        // appears within the steps the result is empty, and the caller's comparison fails instead
        // of the loop hanging.
        for (int i = 0; i < steps && test::markLog().empty(); ++i)
            tick();
        return takeMarks();
    }
    // Moves time without a tick: clocks advance, but no action run takes a step.
    static void pass(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }

    test::TempFolder folder;
    Layer* room = nullptr;
};

TEST_F(SystemActionsTest, FlagsAreCreatedOnFirstUseAndNamedByTheirText)
{
    // The sprite's name matters: the flag "(sprite)" below becomes "music".
    Sprite* music = addSprite(room, "music");
    EXPECT_TRUE(play(R"(<if_system_flag flag="quiet"><true><test_mark tag="set"/></true>)"
                     R"(<false><test_mark tag="clear"/></false></if_system_flag>)"));
    EXPECT_EQ(takeMarks(), Marks{"clear"});
    EXPECT_EQ(SystemSettings::boolSettings().count("quiet"), 0u) << "a test creates nothing";

    // Clearing an unknown flag also creates it, with the value false. The delimiter x is needed
    // because the text contains )" after "(sprite", which would end a plain raw string early.
    play(R"x(<clear_system_flag flag="quiet"/><set_system_flag flag="(sprite)"/>)x", music);
    ASSERT_EQ(SystemSettings::boolSettings().count("quiet"), 1u);
    EXPECT_FALSE(SystemSettings::boolSettings().at("quiet").value);
    ASSERT_EQ(SystemSettings::boolSettings().count("music"), 1u);
    EXPECT_TRUE(SystemSettings::boolSettings().at("music").value);

    play(R"(<set_system_flag flag="quiet"/><if_system_flag flag="quiet"><test_mark tag="set"/></if_system_flag>)"
         R"(<clear_system_flag flag="music"/>)");
    EXPECT_EQ(takeMarks(), Marks{"set"});
    EXPECT_FALSE(SystemSettings::boolSettings().at("music").value);
}

// The order en, fr, de is what the next and previous language actions step through. The character
// reference &#223; is a sharp s, which must come out as the two UTF-8 bytes C3 9F when the address
// is opened.
constexpr const char* kLanguages = "<strings>"
                                   "<language code=\"en\"><string key=\"site\" value=\"https://en.example/\"/></language>"
                                   "<language code=\"fr\"><string key=\"site\" value=\"https://fr.example/\"/></language>"
                                   "<language code=\"de\"><string key=\"site\" value=\"https://de.example/stra&#223;e\"/>"
                                   "</language>"
                                   "</strings>";

// Adds a string table with three languages and "en" loaded. The base constructor has entered the
// temporary folder by then, so the table is written where the program looks for it.
class LanguageActionsTest : public SystemActionsTest {
protected:
    LanguageActionsTest()
    {
        test::writeStringTable(folder, kLanguages);
        load("en");
    }
    static StringTable& table() { return StringTable::instance(); }
    // Kept as a void function because a fatal googletest assertion returns from the function it
    // stands in, which a constructor or a function with a result does not allow.
    static void load(const char* code)
    {
        table().requestLanguage(code);
        // poll() is true while a load is under way. The limit of 100 turns a load that never ends
        // into a failed assertion on the next statement.
        for (int polls = 0; polls < 100 && table().poll(); ++polls) {
        }
        ASSERT_EQ(table().currentCode(), code);
    }
};

TEST_F(LanguageActionsTest, TheListWaitsForTheNewTextsUnlessWaitIsZero)
{
    // play() is false because the list is still held by the language switch; its mark appears only
    // once the load is through.
    EXPECT_FALSE(play(R"(<set_language code="fr"/><test_mark tag="in"/>)"));
    EXPECT_TRUE(takeMarks().empty());
    EXPECT_EQ(marksWithin(50), Marks{"in"});
    EXPECT_EQ(table().currentCode(), "fr");

    // The current code stays "fr" right after play(), since only later ticks poll the load to its
    // end.
    play(R"(<set_language code="de" wait="0"/><test_mark tag="on"/>)");
    EXPECT_EQ(takeMarks(), Marks{"on"}) << "the list goes on at once";
    EXPECT_EQ(table().currentCode(), "fr");
    tick(50);
    EXPECT_EQ(table().currentCode(), "de") << "the action goes on polling beside the list";

    play(R"(<set_language code="en" wait="7"/><test_mark tag="held"/>)");
    EXPECT_TRUE(takeMarks().empty()) << "any other number waits";
    EXPECT_EQ(marksWithin(50), Marks{"held"});
}

TEST_F(LanguageActionsTest, NextAndPreviousWrapAndTheLaterOfTwoRequestsWins)
{
    // Starting from "de", the last language of the table, makes both steps cross the end: de to
    // en, then en back to de.
    load("de");
    play(R"(<set_next_language wait="0"/>)");
    EXPECT_EQ(table().requestedCode(), "en") << "after the last comes the first";
    tick(50);
    EXPECT_EQ(table().currentCode(), "en");
    play(R"(<set_previous_language wait="0"/>)");
    EXPECT_EQ(table().requestedCode(), "de") << "before the first comes the last";
    tick(50);
    EXPECT_EQ(table().currentCode(), "de");

    // The first request does not hold the list, so the second replaces it while it is still
    // loading. The mark then waits for "en" alone.
    play(R"(<set_language code="fr" wait="0"/><set_language code="en"/><test_mark tag="in"/>)");
    EXPECT_EQ(marksWithin(50), Marks{"in"});
    EXPECT_EQ(table().currentCode(), "en");
    EXPECT_FALSE(table().poll()) << "one load served both requests";
}

TEST_F(SystemActionsTest, PausesNestAndThePausedSpanDoesNotCount)
{
    Clock* clock = Clock::get("race");
    // Gives the clock a reading of its own before it is paused, to compare with after the paused
    // 500 ms.
    pass(100);
    std::uint32_t before = clock->now();
    play(R"(<pause clock="race"/><pause clock="race"/>)");
    pass(500);
    // Pauses are counted: two pauses and one resume leave one, so the clock still stands. Only the
    // second resume starts it, from the reading it stopped at.
    play(R"(<resume clock="race"/>)");
    EXPECT_TRUE(clock->isPaused()) << "two pauses need two resumes";
    play(R"(<resume clock="race"/>)");
    EXPECT_FALSE(clock->isPaused());
    EXPECT_EQ(clock->now(), before);

    // The surplus resume must not push the count below zero; the 40 ms that follow are counted in
    // full.
    play(R"(<resume clock="race"/>)");
    pass(40);
    EXPECT_EQ(clock->now(), before + 40) << "resuming a running clock changes nothing";

    // With force a single resume drops both pauses at once.
    play(R"(<pause clock="race"/><pause clock="race"/><resume clock="race" force="1"/>)");
    EXPECT_FALSE(clock->isPaused());
    play(R"(<pause/>)");
    EXPECT_TRUE(Clock::get("")->isPaused()) << "no name is the default clock";
}

TEST_F(SystemActionsTest, ReseedRestartsTheStreamFromItsSeed)
{
    RandomStream* stream = RandomStream::get("dice");
    // Steps the stream three times and collects the state after each step, so two equal results
    // mean the stream stood at the same point before.
    auto draws = [stream] {
        std::vector<std::uint32_t> values;
        for (int i = 0; i < 3; ++i) {
            stream->step();
            values.push_back(stream->state());
        }
        return values;
    };
    // From seed 1 each state is the one before times 16807, modulo 2^31 - 1: first 16807, then
    // 16807 * 16807 = 282475249, then 1622650073.
    const std::vector<std::uint32_t> fromOne = {16807u, 282475249u, 1622650073u};
    play(R"(<reseed generator="dice" seed="1"/>)");
    EXPECT_EQ(draws(), fromOne);
    play(R"(<reseed generator="dice"/>)");
    EXPECT_EQ(draws(), fromOne) << "no seed restarts the stream";

    // The next step is about a clock that reads 0, so the reading is asserted before it is relied
    // on.
    ASSERT_EQ(Clock::get("")->now(), 0u);
    // use_clock takes precedence over seed. At reading 0 neither the clock nor the 9 is taken, and
    // the stream restarts from its old seed 1; at 1234 the clock's reading becomes the seed.
    play(R"(<reseed generator="dice" use_clock="1" seed="9"/>)");
    EXPECT_EQ(draws(), fromOne) << "a clock time of 0 only restarts";
    pass(1234);
    play(R"(<reseed generator="dice" use_clock="1" seed="9"/>)");
    EXPECT_EQ(stream->seed(), 1234u);
}

TEST_F(SystemActionsTest, EachCreditsCommandDispatchesItsEventOnce)
{
    int starts = 0;
    int lines = 0;
    int stops = 0;
    Event<EventRollCreditsStartArgListType>::connect([&](const EventRollCreditsStartArgListType&) { ++starts; });
    Event<EventRollCreditsLineArgListType>::connect([&](const EventRollCreditsLineArgListType&) { ++lines; });
    Event<EventRollCreditsStopArgListType>::connect([&](const EventRollCreditsStopArgListType&) { ++stops; });
    play("<start_credits/>");
    EXPECT_EQ(starts, 1);
    play("<next_credit/>");
    EXPECT_EQ(lines, 1);
    play("<stop_credits/>");
    EXPECT_EQ(stops, 1);
    // Still 1 + 1 after the stop command, so stopping raised neither of the other two events
    // again.
    EXPECT_EQ(starts + lines, 2);
}

// A provider that takes every region it is offered while `accepts` is set.
class TestProvider : public AdProvider {
public:
    explicit TestProvider(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    bool isAvailable() override { return true; }
    // Accepts whatever region it is given. When a region is refused in the test below, the refusal
    // therefore comes from the provider's inUse mark and not from here.
    bool attach(Sprite* region) override
    {
        log_->push_back(name_ + " shows in " + region->name);
        return true;
    }
    void setShown(Sprite*, bool) override {}
    // Reports that there is no further advertisement to change to.
    bool refresh(Sprite*) override { return false; }
    void release(Sprite* region) override { log_->push_back(name_ + " leaves " + region->name); }
    void update(Sprite*) override {}

private:
    // Not owned. It points to a vector in the test body, while the provider lives on in the global
    // list until the fixture is destroyed; the test has to remove its advertisements before the
    // vector goes, since release() writes to it.
    std::vector<std::string>* log_;
    std::string name_;
};

// Writes each call as one line, "enum name=value", "event name" or "count name", so a test can
// compare calls and their order in one go.
class RecordingSink : public MetricSink {
public:
    explicit RecordingSink(std::vector<std::string>* log) : log_(log) {}
    void setEnum(const std::string& name, const std::string& value) override
    {
        log_->push_back("enum " + name + "=" + value);
    }
    void recordEvent(const std::string& name) override { log_->push_back("event " + name); }
    void incrementValue(const std::string& name) override { log_->push_back("count " + name); }

private:
    std::vector<std::string>* log_;
};

// The % is where showAdIn() puts the region. The two marks tell which of the lists ran, and no
// mark at all means neither did.
constexpr const char* kShowAd = R"(<show_ad region="%"><true><test_mark tag="shown"/></true>)"
                                R"(<false><test_mark tag="none"/></false></show_ad>)";

std::string showAdIn(const std::string& region)
{
    std::string text = kShowAd;
    return text.replace(text.find('%'), 1, region);
}

TEST_F(SystemActionsTest, AdvertisementsGoToFreeProvidersAndRemovingAllFreesThem)
{
    addSprite(room, "top", RegionSprite::registeredKindId());
    addSprite(room, "side", RegionSprite::registeredKindId());
    addSprite(room, "plain");
    // The regions exist but no provider is registered yet, so both actions have something to act
    // on and still fail.
    play(showAdIn("top") + R"(<next_ad region="top"><false><test_mark tag="no next"/></false></next_ad>)");
    EXPECT_EQ(takeMarks(), (Marks{"none", "no next"})) << "no provider: the false lists";
    play(showAdIn("nowhere") + showAdIn("plain"));
    EXPECT_TRUE(takeMarks().empty()) << "no region: neither list";

    std::vector<std::string> log;
    advertisementProviders().push_back(std::make_unique<TestProvider>(&log, "first"));
    advertisementProviders().push_back(std::make_unique<TestProvider>(&log, "second"));
    // "top" takes the first provider and "side" the second. The third request finds both in use,
    // so it marks "none" and adds nothing to the log.
    play(showAdIn("top") + showAdIn("side") + showAdIn("top"));
    EXPECT_EQ(takeMarks(), (Marks{"shown", "shown", "none"}));
    EXPECT_EQ(log, (std::vector<std::string>{"first shows in top", "second shows in side"}))
        << "a provider in use is skipped";

    log.clear();
    // Without a region every advertisement is removed: each provider gets its release() and is
    // free to be taken again.
    play(R"(<remove_ad/>)");
    EXPECT_EQ(log, (std::vector<std::string>{"first leaves top", "second leaves side"}));
    EXPECT_TRUE(advertisementMap().empty());
    EXPECT_FALSE(advertisementProviders()[0]->inUse || advertisementProviders()[1]->inUse);

    // Only "side" is occupied here, so removing from "top" must leave the one entry in place.
    play(showAdIn("side") + R"(<remove_ad region="top"/>)");
    EXPECT_EQ(advertisementMap().size(), 1u) << "a region without an advertisement changes nothing";
    play(R"(<remove_ad region="side"/>)");
    EXPECT_TRUE(advertisementMap().empty());
}

TEST_F(SystemActionsTest, MetricsReachEverySinkAndNobodyWithoutOne)
{
    Sprite* level = addSprite(room, "level3");
    // Without a sink the actions still complete at once, so a document may record metrics wherever
    // it runs.
    EXPECT_TRUE(play(R"(<set_metric_enum name="mode"/><record_metric_event name="x"/>)"));

    std::vector<std::string> log;
    // Both sinks write to one log. Each metric shows up as a pair, which proves that it reached
    // both sinks before the next action ran.
    metricSinks().push_back(std::make_unique<RecordingSink>(&log));
    metricSinks().push_back(std::make_unique<RecordingSink>(&log));
    // The first action has no value and is recorded with an empty one, "mode=".
    play(R"x(<set_metric_enum name="mode"/><set_metric_enum name="(sprite)" value="hard"/>)x"
         R"(<record_metric_event name="won"/><increment_metric_value name="plays"/>)",
         level);
    EXPECT_EQ(log, (std::vector<std::string>{"enum mode=", "enum mode=", "enum level3=hard", "enum level3=hard",
                                             "event won", "event won", "count plays", "count plays"}));
}

TEST_F(SystemActionsTest, ToggleCheckboxFlipsTheValuesOfTheCheckboxShowingTheSprite)
{
    bool music = false;
    // The checkbox knows its value only through this getter and setter; the id ties the value to
    // the checkbox and to the update event fired later.
    unsigned id = registerCheckboxValue("music", [&] { return music; }, [&](bool value) { music = value; });
    Sprite* on = addSprite(room, "on");
    Sprite* off = addSprite(room, "off");
    addSprite(room, "other");
    // The value is false at this point, so the sprite for the set state starts hidden.
    new screenItems::Checkbox(room, room, on, room, off, id);
    EXPECT_FALSE(on->visible);

    play(R"(<toggle_checkbox sprite="other"/><toggle_checkbox sprite="nothing"/>)");
    EXPECT_FALSE(music) << "a sprite no checkbox shows changes nothing";
    // Toggling writes through the setter at once, but the sprites change only when the update
    // event with the value's id is fired.
    play(R"(<toggle_checkbox sprite="on"/>)");
    EXPECT_TRUE(music);
    EXPECT_FALSE(on->visible) << "the sprites wait for the value's owner";
    fireEvent<EventUpdateCheckboxArgListType>(id);
    EXPECT_TRUE(on->visible);
    // No sprite attribute here: the action falls back on the sprite of the context, "off".
    play(R"(<toggle_checkbox/>)", off);
    EXPECT_FALSE(music) << "the cleared sprite toggles as well";
}

TEST_F(SystemActionsTest, SelectRunsTheGroupsListsOnlyForANewMember)
{
    // The layer is there to be named by the radio_group attribute below.
    pushLayer("L2");
    Sprite* first = addSprite(room, "first");
    Sprite* second = addSprite(room, "second");
    addSprite(room, "loose");
    // Each mark spells out the layer and sprite its list was run with, so the test sees the
    // context as well as the order.
    auto* group = new screenItems::RadioGroup(room, test::markingList("on:(layer):(sprite)"),
                                              test::markingList("off:(layer):(sprite)"));
    group->addMember(first);
    group->addMember(second);

    play(R"(<select sprite="first"/>)");
    tick();
    EXPECT_EQ(takeMarks(), Marks{"on:room:first"});
    play(R"(<select sprite="first"/><select sprite="loose"/>)");
    tick();
    EXPECT_TRUE(takeMarks().empty()) << "the selected member and a loose sprite run nothing";

    // The old member's list runs before the new one's, and both get the layer named by
    // radio_group, L2, instead of the members' own room.
    play(R"(<select sprite="second" radio_group="L2"/>)");
    tick();
    EXPECT_EQ(takeMarks(), (Marks{"off:L2:first", "on:L2:second"}));
    EXPECT_FALSE(first->selected);
    EXPECT_TRUE(second->selected);
    EXPECT_EQ(group->selected.get(), second);
}

TEST_F(SystemActionsTest, OpenUrlTakesTheFileTheAddressOrTheLocalisedText)
{
    // The first file has two lines with different line ends, the second has no line end. Only the
    // first line may be opened, without its CR and LF.
    folder.write("kesto_win/url.txt", "https://a.example/one\r\nhttps://b.example/two\n");
    folder.write("kesto_win/end.txt", "https://c.example/end");
    test::writeStringTable(folder, kLanguages);
    StringTable::instance().requestLanguage("de");
    while (StringTable::instance().poll()) {
    }
    // 18 characters of prefix and 982 of filling make 1000, to show that a long address arrives
    // uncut.
    std::string longAddress = "https://d.example/" + std::string(982, 'x');

    struct Case {
        std::string actions;
        std::vector<std::string> opened;
    };
    // A file name wins over url, and key and child both name a text of the string table. An empty
    // second member means that nothing may be opened. "\xC3\x9F" and "e" are separate literals
    // because a hex escape would take the e as another digit.
    const Case cases[] = {
        {R"(<open_url filename="url.txt" url="https://ignored.example/"/>)", {"https://a.example/one"}},
        {R"(<open_url filename="end.txt"/>)", {"https://c.example/end"}},
        {R"(<open_url url="https://e.example/"/>)", {"https://e.example/"}},
        {R"(<open_url key="site"/>)", {"https://de.example/stra\xC3\x9F" "e"}},
        {R"(<open_url child="site"/>)", {"https://de.example/stra\xC3\x9F" "e"}},
        {R"(<open_url key="unknown"/><open_url/>)", {}},
        {R"(<open_url filename="missing.txt"/>)", {}},
        {R"(<open_url filename=")" + std::string(260, 'n') + R"("/>)", {}},
        {R"(<open_url url=")" + longAddress + R"("/>)", {longAddress}},
        {R"(<create_actor template="walker" start="nothing" create_actions="x"/>)", {}},
    };
    // The mark after each action shows that the list goes on whether or not anything was opened.
    for (const Case& c : cases) {
        compat::shellOpens().clear();
        play(c.actions + R"(<test_mark tag="done"/>)");
        EXPECT_EQ(marksWithin(20), Marks{"done"}) << c.actions;
        EXPECT_EQ(compat::shellOpens(), c.opened) << c.actions;
    }
    EXPECT_EQ(longAddress.size(), 1000u);
}

} // namespace
} // namespace kesto
