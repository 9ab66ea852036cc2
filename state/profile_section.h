#pragma once

#include <string>
#include <vector>

namespace kesto {

class SpriteContainer;
struct XmlElement;

// One save section of a profile: every profile holds one section of each
// registered type, at the index of that type's registration. Each type keeps
// its index in a static of its own.
class ProfileSection {
public:
    virtual ~ProfileSection() = default;

    virtual int typeIndex() const = 0;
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
    std::string name;
    ProfileSectionCreator creator = nullptr;
};

// The section types in registration order.
const std::vector<ProfileSectionType>& profileSectionTypes();
// Appends the type; answers its index.
int registerProfileSection(const char* name, ProfileSectionCreator creator);

} // namespace kesto
