/*
 * Turns the configuration files into window settings, aspect, tint, orientation and language, and
 * writes the part that the user can change back. readConfig collects the window values in a local
 * VideoConfig, first from the system configuration and then from the user's, and applies them in
 * one go at the end. The writers use the element and attribute names that readConfig looks for, so
 * both sides must change together.
 */
#include "app/app.h"

#include "app/app_state.h"
#include "app/window.h"
#include "core/app_events.h"
#include "core/bool_attribute.h"
#include "core/view_layout.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "platform/text/string_table.h"
#include "platform/user_language.h"
#include "scene/containers/color_attribute.h"
#include "script/context.h"

#include <algorithm>
#include <string_view>

namespace kesto::App {
namespace {

// What the sections say of the window before it is applied.
struct VideoConfig {
    std::uint32_t width = kDefaultClientWidth;
    std::uint32_t height = kDefaultClientHeight;
    bool fullScreen = false;
    bool maximized = false;
    bool allowResize = false;
    int x = kWindowPositionUnset;
    int y = kWindowPositionUnset;
};

// "width", "height", "fullscreen" and "maximized": each replaces the value in
// force when present; with `missingIsZero` an absent one reads 0 instead.
void readWindowSize(const XmlElement& element, VideoConfig& video, bool missingIsZero)
{
    // The value in force is passed as its own default, so an absent attribute leaves it unchanged
    // unless missingIsZero clears it.
    if (!element.readUnsigned("width", video.width, video.width) && missingIsZero)
        video.width = 0;
    if (!element.readUnsigned("height", video.height, video.height) && missingIsZero)
        video.height = 0;
    bool keep = !missingIsZero;
    video.fullScreen = getBoolAttribute(&element, "fullscreen", keep && video.fullScreen);
    video.maximized = getBoolAttribute(&element, "maximized", keep && video.maximized);
}

constexpr auto kMaxSide = static_cast<std::uint32_t>(kMaxClientSide);

// Whether a window can have a client area of that size.
bool isWindowSize(std::uint32_t width, std::uint32_t height)
{
    return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
}

// Gives the flag for one word. An empty word counts as "up", and any word not listed here, not
// just "left", counts as left.
int parseOrientation(std::string_view word)
{
    if (word.empty() || word == "up")
        return kOrientationUp;
    if (word == "down")
        return kOrientationDown;
    if (word == "right")
        return kOrientationRight;
    return kOrientationLeft;
}

// Here `video` is what the window gets now, while `game` supplies the default size, free of the
// user's stored choice. The calls work with or without a window: lacking one, size and full-screen
// state are kept in the settings for its creation.
void applyVideoConfig(const VideoConfig& video, const VideoConfig& game)
{
    WindowSettings& settings = windowSettings();
    settings.allowResize = video.allowResize;
    settings.defaultClientWidth = static_cast<int>(game.width);
    settings.defaultClientHeight = static_cast<int>(game.height);
    onSetWindowedSize(EventSetWindowedSizeArgListType{static_cast<int>(video.width), static_cast<int>(video.height)});
    settings.x = video.x;
    settings.y = video.y;
    setFullscreen(video.fullScreen);
    Window::setMaximized(mainWindow(), video.maximized);
}

} // namespace

void readConfig(const XmlElement* sysRoot, const XmlElement* userRoot)
{
    AppState& app = appState();
    const XmlElement* lostFocus = sysRoot ? sysRoot->findChild("lost_focus") : nullptr;
    // A tint of 0 makes paint skip the tinting.
    app.lostFocusTint = lostFocus ? readColor(*lostFocus, "color", Context{}, 0) : 0;

    VideoConfig video;
    app.aspectWidth = 4.0f;
    app.aspectHeight = 3.0f;
    const XmlElement* size = sysRoot ? sysRoot->findChild("size") : nullptr;
    if (size) {
        readWindowSize(*size, video, true);
        // The aspect is taken before the sides are capped, so capping one side does not change the
        // proportions of the picture. Without "size" or "aspect" it stays 4 to 3.
        app.aspectWidth = static_cast<float>(video.width);
        app.aspectHeight = static_cast<float>(video.height);
        video.width = std::min(video.width, kMaxSide);
        video.height = std::min(video.height, kMaxSide);
    } else if (const XmlElement* aspect = sysRoot ? sysRoot->findChild("aspect") : nullptr) {
        aspect->readFloat("width", app.aspectWidth, 0.0f);
        aspect->readFloat("height", app.aspectHeight, 0.0f);
        video.allowResize = getBoolAttribute(aspect, "allow_resize", false);
    }

    // The game's own size; a stored one that no window can have gives way to
    // it, and the next save stores it in its place.
    const VideoConfig game = video;
    const XmlElement* saved = userRoot ? userRoot->findChild("video") : nullptr;
    if (saved) {
        // A "size" section in the system configuration overrules the stored size, full-screen and
        // maximized states; just the position is still taken from the user.
        if (!size) {
            readWindowSize(*saved, video, false);
            // Both sides fall back together: a stored 0 by 600 gives the game's width and height,
            // not its width with 600. The stored full-screen and maximized states stay in force.
            if (!isWindowSize(video.width, video.height)) {
                video.width = game.width;
                video.height = game.height;
            }
        }
        saved->readInt("x", video.x, kWindowPositionUnset);
        saved->readInt("y", video.y, kWindowPositionUnset);
    }
    applyVideoConfig(video, game);

    std::string language = userLanguageCode();
    const XmlElement* chosen = userRoot ? userRoot->findChild("language") : nullptr;
    // A stored choice wins over the language of the user's system.
    if (const char* code = chosen ? chosen->findAttribute("code") : nullptr)
        language = code;
    StringTable::instance().requestLanguage(language.c_str());
}

void readOrientation(const XmlElement* sysRoot)
{
    const XmlElement* section = sysRoot ? sysRoot->findChild("orientation") : nullptr;
    const char* allowed = section ? section->findAttribute("allowed") : nullptr;
    // Without the attribute, both the allowed set and the current orientation stay as they are.
    if (!allowed)
        return;
    AppState& app = appState();
    int& orientation = viewLayout().orientation;
    app.allowedOrientations = static_cast<int>(parseFlags(allowed, parseOrientation));
    if (app.allowedOrientations & orientation)
        return;
    // The current orientation is not allowed, so the first allowed one in this order replaces it:
    // with "left|right" and the view upright, it becomes left. If none of the three is allowed, up
    // is used.
    for (int preferred : {kOrientationLeft, kOrientationRight, kOrientationDown}) {
        if (app.allowedOrientations & preferred) {
            orientation = preferred;
            return;
        }
    }
    orientation = kOrientationUp;
}

void writeVideoConfig(XmlWriter& writer)
{
    const Window* window = mainWindow();
    const WindowSettings& settings = windowSettings();
    writer.beginElement("video");
    // The restored size is the windowed one, so quitting in full screen does not store the size of
    // the screen as the window's.
    writer.writeUIntAttribute("width", static_cast<std::uint32_t>(window ? window->restoredWidth : settings.clientWidth));
    writer.writeUIntAttribute("height",
                              static_cast<std::uint32_t>(window ? window->restoredHeight : settings.clientHeight));
    writer.writeIntAttribute("x", window ? window->x : settings.x);
    writer.writeIntAttribute("y", window ? window->y : settings.y);
    writer.writeCharAttribute("fullscreen", (window ? window->fullScreen : settings.startFullScreen) ? '1' : '0');
    writer.writeCharAttribute("maximized", (window ? window->maximized : settings.startMaximized) ? '1' : '0');
    writer.endElement();
}

void writeLanguageConfig(XmlWriter& writer)
{
    const std::string& code = StringTable::instance().currentCode();
    if (code.empty())
        return;
    writer.beginElement("language");
    writer.writeParsedTextAttribute("code", code);
    writer.endElement();
}

} // namespace kesto::App
