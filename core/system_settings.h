#pragma once

#include <map>
#include <string>

namespace kesto {

struct XmlElement;
class XmlWriter;

// A named flag that scripts set, clear and test, with the text keys an options
// screen can show for it.
struct BoolSetting {
    bool value = false;
    std::string nameKey;
    std::string trueKey;
    std::string falseKey;
    bool show = false;
};

// A named number with its range, and the text keys for its name and bounds.
struct FloatSetting {
    float value = 0.0f;
    std::string nameKey;
    float lowValue = 0.0f;
    std::string lowKey;
    float highValue = 0.0f;
    std::string highKey;
    bool show = false;
};

// The settings kept in the section "system_settings" of the user's
// configuration. Reading the section takes only the names and keys: every
// setting starts each run false (or 0) and hidden, whatever the file holds;
// the values of the run are written back on exit. Names and keys are texts as
// documents give them (entities not decoded), like every name the engine
// compares, and are written back the same way.
namespace SystemSettings {

// Copies the value of the named bool setting; false (output untouched) when
// there is none.
bool getBool(const std::string& name, bool& value);
// False when there is no bool setting of that name.
bool setBool(const std::string& name, bool value);
// Adds a bool setting with empty keys, not shown; false (nothing changes)
// when the name exists.
bool addBool(const std::string& name, bool value);

// The configuration reader, given the user configuration root (or null).
void readSection(const XmlElement* userRoot);
// The configuration writer, inside the element "config".
void writeSection(XmlWriter& writer);

const std::map<std::string, BoolSetting>& boolSettings();
const std::map<std::string, FloatSetting>& floatSettings();

} // namespace SystemSettings
} // namespace kesto
