/*
 * Feeds short XML texts to the application's configuration readers and checks the global state
 * they leave behind: window settings, aspect, lost focus tint, language code and orientation. A
 * system and a user document go in together, and the cases settle which of them wins for a value
 * and what stands in when neither gives it. This state outlives a test, so the tests either preset
 * what they depend on or rely on the read to reset it. The last test goes the other way and writes
 * the window settings out as XML.
 */
#include "app/app.h"
#include "app/app_state.h"
#include "app/window.h"
#include "core/output_buffer.h"
#include "core/view_layout.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "platform/text/string_table.h"
#include "platform/user_language.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <string>

namespace kesto {
namespace {

// Parses the two documents (an empty text stands for no document) and runs
// the application's configuration reader over them.
void readConfig(const std::string& sysconfig, const std::string& user)
{
    // A null root means the document is absent, which is a different case from a document such as
    // <c/> that is there but has no sections.
    XmlElement* sysRoot = sysconfig.empty() ? nullptr : test::parseDocumentText(sysconfig);
    XmlElement* userRoot = user.empty() ? nullptr : test::parseDocumentText(user);
    App::readConfig(sysRoot, userRoot);
    // Both trees are gone before the caller checks anything, so a result still pointing into them
    // would be dangling by then.
    if (userRoot)
        freeXmlDocument(userRoot);
    if (sysRoot)
        freeXmlDocument(sysRoot);
}

// One row: the label printed on failure, the two documents, then the values expected after the
// read. An empty document text means there is none.
struct VideoCase {
    const char* what;
    std::string sysconfig;
    std::string user;
    int width, height;
    float aspectWidth, aspectHeight;
    bool fullScreen, maximized, allowResize;
    int x, y;
};

TEST(AppConfig, WindowAndAspectComeFromSizeOrAspectAndTheSavedVideo)
{
    constexpr int unset = kWindowPositionUnset;
    // A size section fixes the client size and also serves as the aspect, so 1024 x 768 gives
    // 1024:768; a missing height stays 0, and allow_resize of the aspect section doesn't count
    // beside it. Without a size section the saved width and height apply one by one: a saved width
    // of 1280 alone gives 1280 x 600, the 600 being the default height. The default aspect is 4:3.
    const VideoCase cases[] = {
        {"size without height", "<c><size width=\"1024\"/></c>", "", 1024, 0, 1024.0f, 0.0f, false, false, false,
         unset, unset},
        {"size wins over the saved size; the position is read anyway",
         "<c><size width=\"1024\" height=\"768\" fullscreen=\"1\" maximized=\"2\"/><aspect allow_resize=\"1\"/></c>",
         "<config><video width=\"640\" height=\"480\" fullscreen=\"0\" x=\"5\" y=\"-7\"/></config>", 1024, 768,
         1024.0f, 768.0f, true, true, false, 5, -7},
        {"aspect, and the saved size where given", "<c><aspect width=\"16\" height=\"9\" allow_resize=\"1\"/></c>",
         "<config><video width=\"1280\" maximized=\"1\"/></config>", 1280, 600, 16.0f, 9.0f, false, true, true, unset,
         unset},
        {"aspect without height", "<c><aspect width=\"5\"/></c>", "", 800, 600, 5.0f, 0.0f, false, false, false, unset,
         unset},
        {"neither section", "<c/>", "<config><language code=\"de\"/></config>", 800, 600, 4.0f, 3.0f, false, false,
         false, unset, unset},
        {"no system configuration", "", "<config><video width=\"1000\" fullscreen=\"1\" y=\"3\"/></config>", 1000, 600,
         4.0f, 3.0f, true, false, false, unset, 3},
    };
    for (const VideoCase& c : cases) {
        // No row expects 1:1, so a read that left the aspect alone would fail.
        appState().aspectWidth = 1.0f;
        appState().aspectHeight = 1.0f;
        readConfig(c.sysconfig, c.user);
        // The window settings are not preset between rows. The second row leaves the position at
        // (5, -7) and the third expects it unset, so a read must also clear what the previous one
        // stored.
        const WindowSettings& settings = windowSettings();
        EXPECT_EQ(settings.clientWidth, c.width) << c.what;
        EXPECT_EQ(settings.clientHeight, c.height) << c.what;
        EXPECT_EQ(App::aspectWidth(), c.aspectWidth) << c.what;
        EXPECT_EQ(App::aspectHeight(), c.aspectHeight) << c.what;
        EXPECT_EQ(settings.startFullScreen, c.fullScreen) << c.what;
        EXPECT_EQ(settings.startMaximized, c.maximized) << c.what;
        EXPECT_EQ(settings.allowResize, c.allowResize) << c.what;
        EXPECT_EQ(settings.x, c.x) << c.what;
        EXPECT_EQ(settings.y, c.y) << c.what;
    }
}

TEST(AppConfig, TheLostFocusTintIsAColourOfTheSystemConfiguration)
{
    readConfig("<c><lost_focus alpha=\"128\" red=\"16\"/></c>", "");
    // Alpha is the top byte and red the next: 128 is 0x80 and 16 is 0x10. The colours left out
    // count as 0.
    EXPECT_EQ(App::lostFocusTint(), 0x80100000u);
    readConfig("<c><lost_focus/></c>", "");
    EXPECT_EQ(App::lostFocusTint(), 0u);
    // Leaves a tint behind on purpose, so that the following read without the section has
    // something to reset.
    readConfig("<c><lost_focus alpha=\"9\"/></c>", "");
    readConfig("<c/>", "");
    EXPECT_EQ(App::lostFocusTint(), 0u) << "reset by every read";
}

TEST(AppConfig, TheLanguageComesFromTheUserConfigurationOnly)
{
    // The language of the system document is ignored, and with none from the user the code falls
    // back to userLanguageCode().
    readConfig("<c><language code=\"fr\"/></c>", "");
    EXPECT_EQ(StringTable::instance().requestedCode(), userLanguageCode());
    readConfig("<c/>", "<config><language code=\"de\"/></config>");
    EXPECT_EQ(StringTable::instance().requestedCode(), "de");
    readConfig("<c/>", "<config><language/></config>");
    EXPECT_EQ(StringTable::instance().requestedCode(), userLanguageCode());
}

// Orientations are single bits: up 1, right 2, down 4, left 8. The start value is the orientation
// in force before the read, and allowed is the expected mask of these bits.
struct OrientationCase {
    const char* section;
    int start;
    int allowed;
    int orientation;
};

TEST(AppConfig, TheOrientationBecomesAnAllowedOne)
{
    // A start that is in the mask stays; otherwise an allowed one replaces it, as when 1 under
    // mask 6 becomes 2. An unknown word counts as left, so "up|sideways" is 1 + 8 = 9, and an
    // empty word before a bar counts as up, so "|down" is 1 + 4 = 5. An empty attribute gives mask
    // 0 and orientation 1.
    const OrientationCase cases[] = {
        {"<orientation allowed=\"down|right\"/>", 1, 6, 2},
        {"<orientation allowed=\"down\"/>", 1, 4, 4},
        {"<orientation allowed=\"left|down|right\"/>", 1, 14, 8},
        {"<orientation allowed=\"up|sideways\"/>", 1, 9, 1},
        {"<orientation allowed=\"|down\"/>", 2, 5, 4},
        {"<orientation allowed=\"\"/>", 4, 0, 1},
        {"<orientation allowed=\"right\"/>", 2, 2, 2},
        {"<orientation/>", 4, 15, 4},
        {"", 8, 15, 8},
    };
    for (const OrientationCase& c : cases) {
        // The reader starts from the current orientation, so both globals are set anew for each
        // row.
        viewLayout().orientation = c.start;
        appState().allowedOrientations = 15;
        XmlElement* root = test::parseDocumentText(std::string("<sysconfig>") + c.section + "</sysconfig>");
        ASSERT_NE(root, nullptr);
        App::readOrientation(root);
        freeXmlDocument(root);
        EXPECT_EQ(App::allowedOrientations(), c.allowed) << c.section;
        EXPECT_EQ(App::orientation(), c.orientation) << c.section;
    }
    // A missing document changes nothing: 8 is what the last row left.
    App::readOrientation(nullptr);
    EXPECT_EQ(App::orientation(), 8);
}

TEST(AppConfig, WithoutAWindowTheVideoSectionWritesTheWindowSettings)
{
    WindowSettings& settings = windowSettings();
    settings.clientWidth = 1024;
    settings.clientHeight = 768;
    settings.x = -20;
    // The unset position has no special form in the output; it is written as its plain number,
    // 1048576.
    settings.y = kWindowPositionUnset;
    settings.startFullScreen = true;
    settings.startMaximized = false;
    XmlWriter writer;
    App::writeVideoConfig(writer);
    const OutputBuffer& buffer = writer.buffer();
    // The length is passed along because the block is raw bytes, not a terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block(0)), buffer.blockBytes(0)),
              "<video width=\"1024\" height=\"768\" x=\"-20\" y=\"1048576\" fullscreen=\"1\" maximized=\"0\"/>\n");
}

} // namespace
} // namespace kesto
