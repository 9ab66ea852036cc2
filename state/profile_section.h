#pragma once

#include <string>
#include <vector>

namespace kesto {

class SpriteContainer;
class XmlWriter;
struct XmlElement;

// One save section of a profile: every profile holds one section of each
// registered type, at the index of that type's registration. Each type keeps
// its index in a static of its own.
class ProfileSection {
public:
    virtual ~ProfileSection() = default;

    // The type's "section" element of the profiles file; a fresh section
    // reads it once. 8-bit texts pass decodeXmlEntities, since the element
    // holds them as written, escaped.
    virtual void read(const XmlElement* element) = 0;
    // Adds attributes and children to the open "section" element (its name
    // written), through the escaping writers; the element stays open.
    virtual void write(XmlWriter& writer) = 0;
    virtual int typeIndex() const = 0;
    // When the profile becomes active, after a reset or a deletion.
    virtual void activate();
    // On the active profile, right before a save.
    virtual void capture();
    // When the profile stops being active, before a reset, at a reload and
    // at shutdown.
    virtual void deactivate();
    // The solve blocks of the layers that load, on the active profile: built
    // (the layer whose document holds the block), read to its end, and
    // around the first visit of the block (before and after its start list).
    virtual void solveBlockCreated(const std::string& blockName, const XmlElement* element,
                                   SpriteContainer* layer);
    virtual void solveBlockLoaded(const std::string& blockName);
    virtual void solveBlockStarting(const std::string& blockName);
    virtual void solveBlockStarted(const std::string& blockName);
};

// A fresh, empty section of one type; null on failure.
using ProfileSectionCreator = ProfileSection* (*)();

struct ProfileSectionType {
    // The "name" of the type's "section" element.
    std::string name;
    ProfileSectionCreator creator = nullptr;
};

// The section types in registration order: the order of the sections in
// every profile and in the profiles file.
const std::vector<ProfileSectionType>& profileSectionTypes();
// Appends the type; answers its index.
int registerProfileSection(const char* name, ProfileSectionCreator creator);

} // namespace kesto
