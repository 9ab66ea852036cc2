/*
 * Keeps two maps of named settings, flags and numbers, in one store that every function here goes
 * through. readSection fills the maps from the user's configuration and writeSection turns them
 * back into elements, in name order because the maps are sorted. Flags can be read, changed and
 * added by name in between, while numbers enter only through readSection and are otherwise exposed
 * read-only.
 */
#include "core/system_settings.h"

#include "core/xml_element.h"
#include "core/xml_writer.h"

#include <cstring>

namespace kesto::SystemSettings {
namespace {

struct Store {
    std::map<std::string, BoolSetting> bools;
    std::map<std::string, FloatSetting> floats;
};

// Built on the first call, so code that runs during static initialisation can already use it.
Store& store()
{
    static Store settings;
    return settings;
}

} // namespace

bool getBool(const std::string& name, bool& value)
{
    auto found = store().bools.find(name);
    if (found == store().bools.end())
        return false;
    value = found->second.value;
    return true;
}

bool setBool(const std::string& name, bool value)
{
    auto found = store().bools.find(name);
    if (found == store().bools.end())
        return false;
    found->second.value = value;
    return true;
}

bool addBool(const std::string& name, bool value)
{
    BoolSetting setting;
    setting.value = value;
    // emplace inserts only when the name is free, so a setting already read from the configuration
    // keeps its keys and its value.
    return store().bools.emplace(name, std::move(setting)).second;
}

void readSection(const XmlElement* userRoot)
{
    const XmlElement* section = userRoot ? userRoot->findChild("system_settings") : nullptr;
    if (!section)
        return;
    Store& settings = store();
    for (const XmlElement* child = section->firstChild; child; child = child->nextSibling) {
        std::string name = child->readText("name");
        if (std::strcmp(child->name, "bool") == 0) {
            BoolSetting& setting = settings.bools[name];
            // Assigning a fresh setting puts a name that was added or set before the read back to
            // false and hidden. Of two elements with the same name, the keys of the later one
            // remain.
            setting = BoolSetting{};
            setting.nameKey = child->readText("name_key");
            setting.trueKey = child->readText("true_key");
            setting.falseKey = child->readText("false_key");
        } else {
            // Each child not named "bool" is taken as a number.
            FloatSetting& setting = settings.floats[name];
            setting = FloatSetting{};
            setting.nameKey = child->readText("name_key");
            setting.lowKey = child->readText("low_key");
            setting.highKey = child->readText("high_key");
        }
    }
}

void writeSection(XmlWriter& writer)
{
    writer.beginElement("system_settings");
    for (const auto& [name, setting] : store().bools) {
        writer.beginElement("bool");
        writer.writeParsedTextAttribute("name", name);
        // Flags are written as the single characters 1 and 0.
        writer.writeCharAttribute("value", setting.value ? '1' : '0');
        writer.writeCharAttribute("show", setting.show ? '1' : '0');
        writer.writeParsedTextAttribute("name_key", setting.nameKey);
        writer.writeParsedTextAttribute("true_key", setting.trueKey);
        writer.writeParsedTextAttribute("false_key", setting.falseKey);
        writer.endElement();
    }
    for (const auto& [name, setting] : store().floats) {
        writer.beginElement("float");
        writer.writeParsedTextAttribute("name", name);
        writer.writeFloatAttribute("value", setting.value);
        writer.writeCharAttribute("show", setting.show ? '1' : '0');
        writer.writeParsedTextAttribute("name_key", setting.nameKey);
        writer.writeFloatAttribute("low_value", setting.lowValue);
        writer.writeParsedTextAttribute("low_key", setting.lowKey);
        writer.writeFloatAttribute("high_value", setting.highValue);
        writer.writeParsedTextAttribute("high_key", setting.highKey);
        writer.endElement();
    }
    writer.endElement();
}

// The reference is to the live map, so later additions and changes show through it.
const std::map<std::string, BoolSetting>& boolSettings()
{
    return store().bools;
}

const std::map<std::string, FloatSetting>& floatSettings()
{
    return store().floats;
}

} // namespace kesto::SystemSettings
