/*
 * Manages a profile's save sections as one list that runs parallel to the registered section
 * types. createSections fills it, and the other methods walk it in order to activate, capture,
 * load, save or notify the sections. An index means the same type in both lists, and sectionOf
 * relies on that too, so entries must not be reordered or removed singly.
 */
#include "state/profile.h"

#include "core/xml_element.h"
#include "core/xml_writer.h"

#include <utility>

namespace kesto {

// The section list starts empty, so sectionOf finds nothing until createSections has run.
Profile::Profile(int id, std::u16string name) : name(std::move(name)), id(id) {}

bool Profile::createSections()
{
    sections.clear();
    for (const ProfileSectionType& type : profileSectionTypes()) {
        ProfileSection* section = type.creator();
        // Stopping here, instead of skipping the type, keeps later sections from sliding to
        // another type's index.
        if (!section)
            return false;
        sections.emplace_back(section);
    }
    return true;
}

void Profile::activateSections()
{
    for (auto& section : sections)
        section->activate();
}

void Profile::deactivateSections()
{
    for (auto& section : sections)
        section->deactivate();
}

void Profile::captureSections()
{
    for (auto& section : sections)
        section->capture();
}

void Profile::resetSections()
{
    // Deactivation has to come first, because createSections destroys the old sections.
    bool active = activeProfile() == this;
    if (active)
        deactivateSections();
    createSections();
    if (active)
        activateSections();
}

void Profile::readSections(const XmlElement* profileElement)
{
    // Sections read on top of what they hold. Levels::read, for one, appends, so reading twice
    // without createSections in between would store its results twice.
    const std::vector<ProfileSectionType>& types = profileSectionTypes();
    for (std::size_t index = 0; index < types.size() && index < sections.size(); ++index) {
        for (const XmlElement* child = profileElement->firstChild; child; child = child->nextSibling) {
            const char* typeName = child->findAttribute("name");
            if (typeName && types[index].name == typeName) {
                sections[index]->read(child);
                break;
            }
        }
    }
}

void Profile::writeSections(XmlWriter& writer)
{
    const std::vector<ProfileSectionType>& types = profileSectionTypes();
    // Bounded by the sections, which can be fewer than the types after createSections stopped
    // early.
    for (std::size_t index = 0; index < sections.size(); ++index) {
        writer.beginElement("section");
        writer.writeStringAttribute("name", types[index].name);
        sections[index]->write(writer);
        writer.endElement();
    }
}

void Profile::notifySolveBlockCreated(const std::string& blockName, const XmlElement* element, SpriteContainer* layer)
{
    for (auto& section : sections)
        section->solveBlockCreated(blockName, element, layer);
}

void Profile::notifySolveBlockLoaded(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockLoaded(blockName);
}

void Profile::notifySolveBlockStarting(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockStarting(blockName);
}

void Profile::notifySolveBlockStarted(const std::string& blockName)
{
    for (auto& section : sections)
        section->solveBlockStarted(blockName);
}

Profile* activeProfile()
{
    // Looked up anew on each call, so a change of activeId takes effect at the next one.
    return ProfileManager::findProfile(ProfileManager::activeId);
}

} // namespace kesto
