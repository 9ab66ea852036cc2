/*
 * Checks how recommended specifications are read from the system configuration, matched to the
 * Windows family and put to the user as a question. A configuration event fills systemSpecs, and
 * checkSystemSpecs compares one family's record with systemInformation and returns whether to go
 * on. The comparing tests write both records directly, then script the answer to the message box
 * or look at whether one appeared.
 */
#include "app/startup.h"
#include "app/system_specs.h"
#include "core/config_events.h"
#include "core/event.h"
#include "core/startup_hooks.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "platform/system_info.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>


namespace kesto::test {
namespace {

// Each test body runs between connecting and disconnecting the hooks, so no connection is carried
// into the next test.
class SystemSpecsTest : public ::testing::Test {
protected:
    SystemSpecsTest() { connectStartupHooks(); }
    ~SystemSpecsTest() override { disconnectStartupHooks(); }
};

TEST_F(SystemSpecsTest, BaseValuesFillEveryFamilyAndEachFamilyFillsTheNext)
{
    // Vista and win7 name one value each and the rest comes down the chain: xp is 1000/512/64,
    // vista 1000/1024/64 and win7 2000/1024/64. Were win7 filled straight from the base, its main
    // memory would be 512.
    fireSysConfig("<config><system_specs clock=\"1000\" main_mem=\"512\" video_mem=\"64\">"
                  "<vista main_mem=\"1024\"/><win7 clock=\"2000\"/></system_specs></config>");

    const SystemSpecs& specs = systemSpecs();
    EXPECT_EQ(specs.xp.clock, 1000u);
    EXPECT_EQ(specs.xp.mainMemory, 512u);
    EXPECT_EQ(specs.xp.videoMemory, 64u);
    EXPECT_EQ(specs.vista.clock, 1000u);
    EXPECT_EQ(specs.vista.mainMemory, 1024u);
    EXPECT_EQ(specs.win7.clock, 2000u);
    EXPECT_EQ(specs.win7.mainMemory, 1024u) << "from vista";
    EXPECT_EQ(specs.win7.videoMemory, 64u) << "from vista, which took it from xp and the base";
}

TEST_F(SystemSpecsTest, WithoutTheSectionNothingChangesAndNoQuestionIsAsked)
{
    fireSysConfig("<config><window f1_help=\"0\"/></config>");
    // A recommendation left at zero cannot be missed by an unsigned measurement, so the check
    // passes without a box.
    EXPECT_EQ(systemSpecs().win7.clock, 0u);
    EXPECT_TRUE(checkSystemSpecs());
    EXPECT_TRUE(compat::messageBoxes().empty());
}

// A renderer that reports its video memory.
class VideoMemoryRenderer : public RecordingRenderer {
public:
    explicit VideoMemoryRenderer(unsigned megabytes) : megabytes_(megabytes) {}
    unsigned videoMemory() override { return megabytes_; }

private:
    unsigned megabytes_;
};

TEST_F(SystemSpecsTest, VideoMemoryIsComparedAndShownOnlyWhenTheRendererKnowsIt)
{
    // Before Vista the xp record applies. The clock (3000 against 1000) and the main memory (4096
    // against 1024) are ample, so video memory alone decides.
    systemInformation().isVistaOrLater = false;
    systemInformation().cpuClockMHz = 3000;
    systemInformation().mainMemoryMB = 4096;
    systemSpecs().xp = {1000, 1024, 256};

    {
        // The renderer is not passed to the check: constructing it is enough for it to be asked.
        // The inner scope ends it before the next one is made.
        VideoMemoryRenderer unknown(0);
        EXPECT_TRUE(checkSystemSpecs()) << "unknown video memory never falls short";
    }
    VideoMemoryRenderer small(128);
    // The box is answered inside checkSystemSpecs, so the answer has to be scripted before the
    // call.
    compat::scriptMessageBoxAnswer(IDYES);
    EXPECT_TRUE(checkSystemSpecs());
    // One box in all also shows that the first check asked nothing.
    ASSERT_EQ(compat::messageBoxes().size(), 1u);
    // All three measurements are listed though only one falls short. 3000 MHz is shown as 3.0 GHz
    // and 4096 MB as 4.0 GB, while 128 stays in MB.
    EXPECT_EQ(narrow(compat::messageBoxes()[0].text),
              "Your system does not meet the recommended specifications for this product:\n\n"
              "     CPU speed: 3.0 GHz (recommended: 1.0 GHz)\n"
              "     Main Memory: 4.0 GB (recommended: 1.0 GB)\n"
              "     Video Memory: 128 MB (rcommended: 256 MB)\n\n"
              "You may experience performance problems running this product, do you want to continue?");
    compat::scriptMessageBoxAnswer(IDNO);
    EXPECT_FALSE(checkSystemSpecs());
}

TEST_F(SystemSpecsTest, TheRecordFollowsTheWindowsFamily)
{
    // Only the clock is recommended, so neither memory value can raise the question.
    systemSpecs() = {{100, 0, 0}, {200, 0, 0}, {300, 0, 0}};
    struct Case {
        bool vista;
        bool windows7;
        std::uint32_t clock;
        bool asked;
    };
    // Cases with the same clock differ only in family: 150 is enough for xp (100) but not for
    // vista (200), and 250 is enough for vista but not for win7 (300).
    for (Case c : {Case{false, false, 150, false}, Case{true, false, 150, true}, Case{true, true, 250, true},
                   Case{true, false, 250, false}}) {
        // Boxes pile up from one check to the next, so the list is emptied for its contents to
        // speak of this case alone.
        compat::messageBoxes().clear();
        systemInformation().isVistaOrLater = c.vista;
        systemInformation().isWindows7OrLater = c.windows7;
        systemInformation().cpuClockMHz = c.clock;
        checkSystemSpecs();
        EXPECT_EQ(!compat::messageBoxes().empty(), c.asked) << c.vista << c.windows7 << " " << c.clock;
    }
}

} // namespace
} // namespace kesto::test
