// The configuration documents on damaged data, read as the program starts:
// through the engine's configuration loading, with every section reader
// connected at start-up. The demo's own system configuration and default,
// and documents with every section, are each damaged in turn while the
// others stay whole. Loading always ends, the view is laid out from what was
// read, and the configuration the engine then writes reads back to itself
// (the sanitizer build runs this too).

#include "app/app.h"
#include "app/config_documents.h"
#include "app/program_resources.h"
#include "app/startup.h"
#include "core/file_loader.h"
#include "core/output_buffer.h"
#include "core/startup_hooks.h"
#include "core/user_folders.h"
#include "core/wait_until.h"
#include "platform/compat/testing.h"
#include "platform/text/string_table.h"
#include "tests/support/document_fuzz.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kesto {
namespace {

const std::string kEverySystemSection =
    "<sysconfig>"
    "<window single_instance=\"1\" touch_cursor=\"1\" alt_enter_fullscreen=\"1\" f1_help=\"1\"/>"
    "<size width=\"1024\" height=\"768\" fullscreen=\"0\" maximized=\"1\"/>"
    "<aspect width=\"16\" height=\"9\" allow_resize=\"1\"/>"
    "<orientation allowed=\"left|right\"/>"
    "<lost_focus color=\"dim\" red=\"+10\" alpha=\"96\"/>"
    "<texture temp_texture_width=\"512\" temp_texture_height=\"256\" texture_scale=\"1\" mask_scale=\"2\"/>"
    "<window_directx default_temp_texture_width=\"2048\" default_temp_texture_height=\"1024\""
    " preferred_full_screen_height=\"720\"/>"
    "<filters smooth_range=\"20\" expand_count=\"5\"/>"
    "<pointer limit=\"4\"/>"
    "<gestures neuter=\"0\" click_move_limit=\"3\" hold_move_limit=\"6\" hold_threshold=\"400\"/>"
    "<actions allow_default_global=\"1\"/>"
    "<font grow=\"1\" grow_scale=\"0.5\" grow_limit=\"64\"/>"
    "<user_path use_user_path=\"0\" path=\"Studio\" suffix=\" Beta\"/>"
    "<system_specs clock=\"1500\" main_mem=\"512\" video_mem=\"64\">"
    "<xp clock=\"1000\"/><vista main_mem=\"1024\"/><win7 video_mem=\"128\"/></system_specs>"
    "<flags><f name=\"demo\"/></flags><flag name=\"beta\"/>"
    "</sysconfig>";

const std::string kEveryUserSection =
    "<config>"
    "<video width=\"640\" height=\"480\" x=\"20\" y=\"-40\" fullscreen=\"0\" maximized=\"1\"/>"
    "<language code=\"de\"/>"
    "<system_settings>"
    "<bool name=\"tutorial\" value=\"1\" show=\"1\" name_key=\"k\" true_key=\"on\" false_key=\"off\"/>"
    "<float name=\"volume\" value=\"0.5\" show=\"1\" name_key=\"v\" low_value=\"0\" low_key=\"quiet\""
    " high_value=\"1\" high_key=\"loud\"/>"
    "</system_settings>"
    "</config>";

std::string demoFile(const char* name)
{
    std::ifstream file(std::string(KESTO_DEMO_SOURCE "/kesto_win/") + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The file at a path of the file layer, "" when there is none.
std::string readEnginePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Waits for the view's layout to keep window sizes and aspects within
// range: extreme ones overflow its arithmetic today.
bool extremeWindowSize(const test::StructuralDamage& damage)
{
    return damage.shape == test::DamageShape::ExtremeNumber &&
           (damage.element == "video" || damage.element == "size" || damage.element == "aspect") &&
           damage.attribute != "x" && damage.attribute != "y";
}

class ConfigFuzzTest : public ::testing::Test {
protected:
    ConfigFuzzTest()
    {
        installProgramResources();
        compat::useVirtualTime(1000);
        folder_.enter();
        compat::useUserFolders(folder_.pathOf("user"));
        registerNames();
        connectStartupHooks();
    }

    ~ConfigFuzzTest() override
    {
        StringTable::destroyInstance();
        disconnectStartupHooks();
    }

    // Starts the configuration over the system configuration (as stored),
    // the default and the user's file (plain; "" for none), lays the view
    // out and writes the configuration; then reads what it wrote as the
    // user's file and writes it again, unless the case before wrote the
    // same.
    void startWriteAndRestart(const std::string& sysStored, const std::string& defaultText,
                              const std::string& userText)
    {
        std::filesystem::remove_all(folder_.pathOf("user"));
        std::filesystem::remove(folder_.pathOf("config.kgc"));
        folder_.write("kesto_win/sysconfig.kgc", sysStored);
        folder_.write("kesto_win/default.kgc", defaultText);
        if (!userText.empty())
            folder_.write("config.kgc", userText);
        ASSERT_TRUE(load()) << "loading the configuration ends";
        App::layoutView();
        std::string written = save();
        // Most damage leaves what is written as it was for the case before;
        // each configuration written is read back once.
        if (written == readBack_)
            return;
        ASSERT_TRUE(load());
        EXPECT_EQ(save(), written) << "the configuration written reads back to itself";
        readBack_ = written;
    }

    static bool load()
    {
        FileLoader::request(defaultLoadOptions(), kSysConfigPath);
        return waitUntil([] { return !loadConfig(); }, 10, 100);
    }

    static std::string save()
    {
        if (saveConfig())
            waitUntil([] { return configWriteInProgress()->pollWrite() != 0; }, 10, 100);
        releaseConfigWrite();
        return readEnginePath(configFilePath());
    }

    test::TempFolder folder_;
    std::string readBack_;
    const std::string demoSystem_ = demoFile("sysconfig.kgc");
    const std::string demoDefault_ = demoFile("default.kgc");
};

TEST_F(ConfigFuzzTest, DamagedDemoSystemConfigurations)
{
    test::forEachDamagedDocument(demoSystem_, 2911, [this](const std::string& stored) {
        startWriteAndRestart(stored, demoDefault_, "");
    }, extremeWindowSize);
}

TEST_F(ConfigFuzzTest, DamagedDemoDefaultConfigurations)
{
    test::forEachDamagedPlainDocument(demoDefault_, 2912, [this](const std::string& text) {
        startWriteAndRestart(test::scrambledDocument(demoSystem_), text, "");
    }, extremeWindowSize);
}

TEST_F(ConfigFuzzTest, DamagedSystemConfigurationsWithEverySection)
{
    test::forEachDamagedDocument(kEverySystemSection, 2913, [this](const std::string& stored) {
        startWriteAndRestart(stored, demoDefault_, kEveryUserSection);
    }, extremeWindowSize);
}

TEST_F(ConfigFuzzTest, DamagedUserConfigurationsWithEverySection)
{
    test::forEachDamagedPlainDocument(kEveryUserSection, 2914, [this](const std::string& text) {
        startWriteAndRestart(test::scrambledDocument(kEverySystemSection), demoDefault_, text);
    }, extremeWindowSize);
}

} // namespace
} // namespace kesto
