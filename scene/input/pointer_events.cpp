/*
 * Translates event, gesture and button names into ids and parses textual specs into GesturePattern
 * values. Names and their id counter live together in one table that starts with the pointer
 * events and grows through registerGestureName. Parsing looks names up at that moment, so gestures
 * have to be registered, and the "neuter" setting loaded, before the specs that depend on them are
 * read.
 */
#include "scene/input/pointer_events.h"

#include "core/config_events.h"
#include "core/number_parse.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"

namespace kesto {
namespace {

struct GestureNames {
    std::map<std::string, int, std::less<>> ids{{"over", kEventOver},         {"out", kEventOut},
                                                {"down", kEventDown},         {"up", kEventUp},
                                                {"drag_over", kEventDragOver}, {"drag_out", kEventDragOut},
                                                {"missed", kEventMissed}};
    int lastId = kEventMissed;
};

GestureNames& gestureNames()
{
    static GestureNames names;
    return names;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One size token: a decimal number and the letter after it; "w" sets the
// width, any other letter (or none) the height.
void readSizeToken(std::string_view token, GesturePattern& out)
{
    std::size_t end = 0;
    while (end < token.size() && (isDigit(token[end]) || token[end] == '.'))
        ++end;
    // Copied into a string because the parser takes a C string and a view need not end in a null
    // character.
    float value = static_cast<float>(parseDouble(std::string(token.substr(0, end)).c_str()));
    if (end < token.size() && token[end] == 'w')
        out.width = value;
    else
        out.height = value;
}

void readBracketGroup(std::string_view content, GesturePattern& out)
{
    // The first character decides for the whole group: "100w 50h" sets width 100 and height 50,
    // while "touch" sets button 4. An unknown name gives 0, which is not the -1 that accepts any
    // button.
    if (content.empty() || !isDigit(content.front())) {
        out.button = pointerButtonIdByName(content);
        return;
    }
    while (!content.empty()) {
        std::size_t space = content.find(' ');
        std::string_view token = content.substr(0, space);
        if (!token.empty())
            readSizeToken(token, out);
        if (space == std::string_view::npos)
            break;
        content.remove_prefix(space + 1);
    }
}

void onLoadPointerEventConfig(const EventLoadSysConfigArgListType& args)
{
    const XmlElement* section = args.root ? args.root->findChild("gestures") : nullptr;
    if (!section)
        return;
    // Only switches the flag on; a later configuration with 0 does not switch it off.
    if (parseInt32(section->findAttribute("neuter")) != 0)
        gesturesNeutered() = true;
}

} // namespace

std::map<std::string, int, std::less<>>& gestureIds()
{
    return gestureNames().ids;
}

int gestureIdByName(std::string_view name)
{
    const auto& ids = gestureIds();
    auto entry = ids.find(name);
    return entry != ids.end() ? entry->second : 0;
}

int registerGestureName(const std::string& name)
{
    GestureNames& names = gestureNames();
    // The first gesture registered gets 8. Registering a name again gives it a fresh id, and
    // patterns parsed before keep the old one.
    names.ids[name] = ++names.lastId;
    return names.lastId;
}

const std::map<std::string, int, std::less<>>& pointerButtonIds()
{
    static const std::map<std::string, int, std::less<>> ids{
        {"mouse_left", 1}, {"mouse_middle", 2}, {"mouse_right", 3}, {"touch", 4}};
    return ids;
}

int pointerButtonIdByName(std::string_view name)
{
    const auto& ids = pointerButtonIds();
    auto entry = ids.find(name);
    return entry != ids.end() ? entry->second : 0;
}

bool parseGestureSpec(GesturePattern& out, std::string_view text)
{
    out = GesturePattern{};
    std::size_t open = text.find('[');
    out.id = gestureIdByName(text.substr(0, open));
    while (open != std::string_view::npos) {
        std::size_t close = text.find(']', open + 1);
        // For "swipe_left[100w][touch]" the brackets stand at 10 and 15, so four characters from
        // 11 give "100w". Without a closing bracket the content runs to the end of the text and
        // the loop stops.
        std::string_view content = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
        readBracketGroup(content, out);
        open = close == std::string_view::npos ? close : text.find('[', close + 1);
    }
    // Pointer events, with ids up to 7, keep their meaning, and an unknown name stays 0. If "any"
    // is not registered the id becomes 0 and the parse reports false.
    if (gesturesNeutered() && out.id > kEventMissed)
        out.id = gestureIdByName("any");
    return out.id != 0;
}

void parseGesturePatternList(std::string_view text, std::vector<GesturePattern>& out)
{
    if (text.empty())
        return;
    for (;;) {
        std::size_t bar = text.find('|');
        GesturePattern pattern;
        // The result is not checked: an unknown name still adds a pattern, with id 0, so patterns
        // match the pieces one to one. Earlier contents of the output are kept.
        parseGestureSpec(pattern, text.substr(0, bar));
        out.push_back(pattern);
        if (bar == std::string_view::npos)
            return;
        text.remove_prefix(bar + 1);
    }
}

bool& gesturesNeutered()
{
    static bool neutered = false;
    return neutered;
}

void connectPointerEventHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(onLoadPointerEventConfig);
}

} // namespace kesto
