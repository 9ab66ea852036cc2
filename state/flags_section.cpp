/*
 * Keeps flags from three sources: names saved with a profile, names queued in memory, and names of
 * the system configuration shared by the whole process. Any one of them is enough for a flag to be
 * set. The configuration names are gathered from its load event, so connectFlagHooks has to run
 * before that event is sent.
 */
#include "state/flags_section.h"

#include "core/config_events.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "core/xml_writer.h"
#include "state/profile.h"
#include "state/profile_manager.h"

#include <cstring>

namespace kesto {
namespace {

void addGlobalFlag(const XmlElement* element)
{
    if (const char* flagName = element->findAttribute("name"))
        globalFlags().insert(flagName);
}

// Every child of the root's "flags" element, whatever its name, then every
// "flag" element directly under the root.
void readGlobalFlags(const EventLoadSysConfigArgListType& args)
{
    if (!args.root)
        return;
    // A flag listed both here and directly under the root is held once, as the set drops
    // duplicates. Nothing is removed first, so a further load adds to the names already there.
    if (const XmlElement* flags = args.root->findChild("flags"))
        for (const XmlElement* child = flags->firstChild; child; child = child->nextSibling)
            addGlobalFlag(child);
    for (const XmlElement* child = args.root->firstChild; child; child = child->nextSibling)
        if (std::strcmp(child->name, "flag") == 0)
            addGlobalFlag(child);
}

} // namespace

// Every child counts, whatever its element name; one without "name" is
// skipped.
void profileSections::Flags::read(const XmlElement* element)
{
    // Names join whatever saved already holds; the set is not emptied before reading.
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling)
        if (const char* flagName = child->findAttribute("name"))
            saved.insert(decodeXmlEntities(flagName));
}

void profileSections::Flags::write(XmlWriter& writer)
{
    for (const std::string& flagName : saved) {
        writer.beginElement("flag");
        writer.writeStringAttribute("name", flagName);
        writer.endElement();
    }
}

bool profileSections::Flags::isSet(std::string_view flagName) const
{
    if (flagName.empty())
        return false;
    // The sets compare with std::less<>, so a string_view is looked up without building a string.
    return saved.find(flagName) != saved.end() || queued.find(flagName) != queued.end() ||
           globalFlags().find(flagName) != globalFlags().end();
}

std::set<std::string, std::less<>>& globalFlags()
{
    // Made at the first call, so it exists for any caller, however early.
    static std::set<std::string, std::less<>> flags;
    return flags;
}

bool activeFlagIsSet(std::string_view flagName)
{
    const profileSections::Flags* flags = activeSection<profileSections::Flags>();
    return flags && flags->isSet(flagName);
}

bool documentFlagIsSet(std::string_view flagName)
{
    if (ProfileManager::profilesReloaded)
        return activeFlagIsSet(flagName);
    return globalFlags().find(flagName) != globalFlags().end();
}

void connectFlagHooks()
{
    connectForProcess<EventLoadSysConfigArgListType>(readGlobalFlags);
}

} // namespace kesto
