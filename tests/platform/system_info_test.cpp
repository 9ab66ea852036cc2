/*
 * Checks the reading of the machine's measurements against a pretend machine described through
 * compat::options(). The fixture and the tests set those options, call readSystemInformation(),
 * and then look at the shared record behind systemInformation(), the table of optional functions
 * or the message boxes shown. Tests that read repeatedly empty the record first, because a value
 * left from one pass would hide a measurement missed in the next. The last test stands apart: it
 * only formats numbers and needs no COM.
 */
#include "app/system_specs.h"
#include "platform/compat/com.h"
#include "platform/compat/testing.h"
#include "platform/system_functions.h"
#include "platform/system_info.h"
#include "tests/platform/program_fixture.h"

#include <gtest/gtest.h>

namespace kesto::test {
namespace {

using compat::Fault;

class SystemInformationTest : public ::testing::Test {
protected:
    SystemInformationTest()
    {
        // The escapes spell é as its two UTF-8 bytes. A hex escape swallows every hex digit after
        // it, so it is the letters t, n and r that end these.
        compat::options().manufacturer = "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale";
        // 3 x 2^30 bytes, the 3072 MB expected below. The ull suffix matters, since the value does
        // not fit a signed 32-bit int.
        compat::options().totalMemoryBytes = 3ull << 30;
        compat::options().cpuMaxMHz = 2900;
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    ~SystemInformationTest() override { CoUninitialize(); }
};

TEST_F(SystemInformationTest, MeasuresTheMachine)
{
    ASSERT_TRUE(readSystemInformation());
    const SystemInformation& info = systemInformation();
    EXPECT_EQ(info.mainMemoryMB, 3072u);
    EXPECT_EQ(info.cpuClockMHz, 2900u);
    EXPECT_EQ(info.videoMemoryMB, 0u) << "a software adapter reports no memory of its own";
    EXPECT_STREQ(info.manufacturer, "Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale") << "kept as UTF-8";
    EXPECT_TRUE(compat::messageBoxes().empty());
}

struct VersionCase {
    DWORD major;
    DWORD minor;
    bool vista;
    bool windows7;
};

TEST_F(SystemInformationTest, TheVersionDecidesWhichOptionalFunctionsAreLookedUp)
{
    // The 10.0 row shows that the major version counts before the minor: its minor is below that
    // of 6.1, yet it gets the touch functions.
    for (VersionCase c : {VersionCase{5, 1, false, false}, {6, 0, true, false}, {6, 1, true, true}, {10, 0, true, true}}) {
        systemInformation() = {};
        compat::options().osMajor = c.major;
        compat::options().osMinor = c.minor;
        ASSERT_TRUE(readSystemInformation());
        const SystemInformation& info = systemInformation();
        SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
        EXPECT_EQ(info.isVistaOrLater, c.vista);
        EXPECT_EQ(info.isWindows7OrLater, c.windows7);
        const SystemFunctions& functions = systemFunctions();
        EXPECT_EQ(functions.cancelIoEx != nullptr, c.vista);
        EXPECT_EQ(functions.touchApi.registerTouchWindow != nullptr, c.windows7);
        EXPECT_EQ(functions.touchApi.getTouchInputInfo != nullptr, c.windows7);
        EXPECT_EQ(functions.touchApi.closeTouchInputHandle != nullptr, c.windows7);
    }
}

struct WmiFailure {
    Fault fault;
    // How many calls of this kind succeed before the failing one, counted over the whole reading:
    // for ClassObjectGet, 0 is the manufacturer, 1 the main memory and 2 the cpu speed.
    int after;
    const char16_t* message;
    // The measurements that were read before the failure.
    bool memoryRead;
    bool clockRead;
};

TEST_F(SystemInformationTest, EachMeasurementFailureShowsItsMessageAndStartUpGoesOn)
{
    const WmiFailure failures[] = {
        {Fault::CoCreateInstance, 0, u"Error creating Wbem Locator object", false, false},
        {Fault::ConnectServer, 0, u"Error initializing Wbem", false, false},
        {Fault::CoSetProxyBlanket, 0, u"Error setting Wbem COM proxy", false, false},
        {Fault::ExecQuery, 0, u"Error Wbem query failed (Win32_ComputerSystem)", false, false},
        {Fault::EnumeratorNext, 0, u"Error Wbem query timeout (Win32_ComputerSystem)", false, false},
        {Fault::ClassObjectGet, 0, u"Error retrieving Wbem query result (manufacturer)", false, false},
        {Fault::ClassObjectGet, 1, u"Error retrieving Wbem query result (main memory)", false, false},
        {Fault::VariantChangeType, 0, u"Error converting Wbem query result (main memory)", false, false},
        {Fault::ExecQuery, 1, u"Error Wbem query failed (Win32_Processor)", true, false},
        {Fault::EnumeratorNext, 1, u"Error Wbem query timeout (Win32_Processor)", true, false},
        {Fault::ClassObjectGet, 2, u"Error retrieving Wbem query result (cpu speed)", true, false},
        {Fault::VariantChangeType, 1, u"Error converting Wbem query result (cpu speed)", true, false},
        {Fault::ExecQuery, 2, u"Error Wbem query failed (Win32_VideoController)", true, true},
        {Fault::EnumeratorNext, 3, u"Error Wbem query timeout (Win32_VideoController)", true, true},
    };
    for (const WmiFailure& failure : failures) {
        SCOPED_TRACE(narrow(failure.message));
        systemInformation() = {};
        compat::messageBoxes().clear();
        compat::failNext(failure.fault, 1, failure.after);
        EXPECT_TRUE(readSystemInformation());
        ASSERT_EQ(compat::messageBoxes().size(), 1u);
        EXPECT_EQ(narrow(compat::messageBoxes()[0].text), narrow(failure.message));
        EXPECT_EQ(narrow(compat::messageBoxes()[0].caption), "Kesto");
        EXPECT_EQ(compat::messageBoxes()[0].type, MB_OK);
        // The fault strikes once, so a reading that went on after it would still fill in the later
        // values. The zeros show that the first failure ends the measuring, while what was read
        // before it stays.
        EXPECT_EQ(systemInformation().mainMemoryMB, failure.memoryRead ? 3072u : 0u);
        EXPECT_EQ(systemInformation().cpuClockMHz, failure.clockRead ? 2900u : 0u);
        compat::failNext(failure.fault, 0);
    }
}

TEST_F(SystemInformationTest, MultiTouchNeedsTheFunctionsAndAReadyMultiInputDigitizer)
{
    struct Case {
        DWORD minor;
        int digitizer;
        bool available;
    };
    // Both 0x80 and 0x40 must be set: 0x41 lacks the first, 0x81 the second, and 0xC0 shows that
    // the lowest bit does not matter. The last row has a fitting digitizer but minor version 0 in
    // place of 1.
    for (Case c : {Case{1, 0xC1, true}, Case{1, 0xC0, true}, Case{1, 0x41, false}, Case{1, 0x81, false},
                   Case{0, 0xC1, false}}) {
        systemInformation() = {};
        compat::options().osMinor = c.minor;
        compat::options().digitizer = c.digitizer;
        readSystemInformation();
        EXPECT_EQ(isMultiTouchAvailable(), c.available) << c.minor << " " << c.digitizer;
    }
}

struct FormatCase {
    std::uint32_t value;
    const char* megahertz;
    const char* megabytes;
};

TEST(SpecificationFormat, SmallValuesInMegaAndLargeOnesInGigaWithOneDecimal)
{
    // Megahertz divide by 1000 and megabytes by 1024, so 1000 is already 1.0 GHz but still 1000
    // MB. The decimal is rounded, not cut: 4294967.295 becomes 4294967.3.
    for (FormatCase c : {FormatCase{0, "0 MHz", "0 MB"}, {999, "999 MHz", "999 MB"}, {1000, "1.0 GHz", "1000 MB"},
                         {1536, "1.5 GHz", "1.5 GB"}, {2048, "2.0 GHz", "2.0 GB"}, {2400, "2.4 GHz", "2.3 GB"},
                         {4294967295u, "4294967.3 GHz", "4194304.0 GB"}}) {
        EXPECT_EQ(narrow(formatMegahertz(c.value)), c.megahertz);
        EXPECT_EQ(narrow(formatMegabytes(c.value)), c.megabytes);
    }
}

} // namespace
} // namespace kesto::test
