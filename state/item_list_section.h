#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "state/profile_section.h"

namespace kesto::profileSections {

// The "item_list" save section: the hidden-object lists of the solve blocks.
class ItemList : public ProfileSection {
public:
    static inline int registeredIndex = -1;
    int typeIndex() const override { return registeredIndex; }
    // Kept in memory only so far: the element is written empty and read as
    // nothing.
    void read(const XmlElement*) override {}
    void write(XmlWriter&) override {}

    // Runs when every item of the list being built is found (layer section
    // "all_found_actions").
    SharedPtr<ActionList> allFoundActions;
};

} // namespace kesto::profileSections
