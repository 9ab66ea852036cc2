// The story flags: the six actions on the active profile, and the "flags"
// section as the profiles file holds it.

#include "core/output_buffer.h"
#include "core/xml_writer.h"
#include "state/flags_section.h"
#include "tests/state/state_action_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto {
namespace {

using profileSections::Flags;

// Runs the flag actions against the active profile's section and checks the result from two sides:
// what an if_flag condition answers, and what the section writes as XML. A name can sit in the
// saved set, in the queue or in the global set. The condition finds it in each of the three, while
// the element holds the saved names alone. Committing the queue is what carries a queued name over
// into the saved set.
class FlagActionsTest : public test::StateActionScene {
protected:
    static Flags& flags() { return *activeSection<Flags>(); }

    // The section's element as the profiles file writes it.
    static std::string written(Flags& section)
    {
        // The section's write() adds its children to whatever element is open, so the enclosing
        // element is opened and closed here.
        XmlWriter writer;
        writer.beginElement("section");
        section.write(writer);
        writer.endElement();
        std::string text;
        const OutputBuffer& buffer = writer.buffer();
        // The writer's output lies in blocks, so each one is appended with its own byte count.
        for (std::size_t block = 0; block < buffer.blockCount(); ++block)
            text.append(reinterpret_cast<const char*>(buffer.block(block)), buffer.blockBytes(block));
        return text;
    }
};

TEST_F(FlagActionsTest, AQueuedFlagIsSetAtOnceAndSavedOnlyOnceCommitted)
{
    runActions("<queue_flag flag=\"f\"/>");
    EXPECT_EQ(branch("<if_flag flag=\"f\"/>"), "true");
    EXPECT_EQ(written(flags()), "<section/>\n") << "queued flags are never written";
    runActions("<clear_flag_queue/>");
    EXPECT_EQ(branch("<if_flag flag=\"f\"/>"), "false");

    // The clear above emptied the queue, so this starts again from no flags; the commit both saves
    // f and empties the queue.
    runActions("<queue_flag flag=\"f\"/><commit_flag_queue/>");
    EXPECT_TRUE(flags().queued.empty());
    EXPECT_EQ(branch("<if_flag flag=\"f\"/>"), "true");
    EXPECT_EQ(written(flags()), "<section>\n\t<flag name=\"f\"/>\n</section>\n");
}

TEST_F(FlagActionsTest, ClearFlagTouchesOnlyTheSavedFlags)
{
    globalFlags().insert("configured");
    // Each name sits in exactly one of the three sets, so each condition below answers for one
    // set.
    runActions("<set_flag flag=\"saved\"/><queue_flag flag=\"queued\"/>"
               "<clear_flag flag=\"configured\"/><clear_flag flag=\"queued\"/><clear_flag flag=\"saved\"/>");
    EXPECT_EQ(branch("<if_flag flag=\"configured\"/>"), "true");
    EXPECT_EQ(branch("<if_flag flag=\"queued\"/>"), "true");
    EXPECT_EQ(branch("<if_flag flag=\"saved\"/>"), "false");
    globalFlags().clear();
}

TEST_F(FlagActionsTest, NamesAreEvaluatedInTheRunAndTheEmptyNameIsNeverSet)
{
    Context inRoom{room, nullptr, nullptr};
    runActions("<set_flag flag=\"(layer)_seen\"/><set_flag flag=\"\"/>", inRoom);
    // The empty name does reach the saved set; it is the condition that answers false for it.
    EXPECT_EQ(flags().saved, (std::set<std::string, std::less<>>{"", "room_seen"}));
    EXPECT_EQ(branch("<if_flag flag=\"room_seen\"/>"), "true");
    EXPECT_EQ(branch("<if_flag flag=\"\"/>"), "false");
    EXPECT_EQ(branch("<if_flag/>"), "false");
}

TEST_F(FlagActionsTest, SavedFlagsAreWrittenInNameOrderAndReadBackDecoded)
{
    runActions("<set_flag flag=\"beta\"/><set_flag flag=\"alpha\"/>");
    flags().saved.insert("a&b");
    std::string text = written(flags());
    // The order is by character code: "a&b" precedes "alpha" because & is lower than l.
    EXPECT_EQ(text, "<section>\n\t<flag name=\"a&amp;b\"/>\n\t<flag name=\"alpha\"/>\n\t<flag name=\"beta\"/>\n"
                    "</section>\n");

    test::ParsedDocument element(text);
    ASSERT_NE(element.get(), nullptr);
    Flags back;
    back.read(element.get());
    EXPECT_EQ(back.saved, flags().saved) << "a&b comes back as it was set";

    test::ParsedDocument odd("<section><other name=\"x\"/><flag/><flag name=\"&lt;y&gt;\"/></section>");
    Flags read;
    read.read(odd.get());
    EXPECT_EQ(read.saved, (std::set<std::string, std::less<>>{"<y>", "x"})) << "any element; one without a name is skipped";
}

} // namespace
} // namespace kesto
