#pragma once

#include "core/shared_ptr.h"
#include "script/action_list.h"
#include "state/profile_section.h"

#include <cstdint>
#include <map>

namespace kesto {

struct EventLayerTransitionArgListType;

namespace profileSections {

// The "hints" save section: the hints the player holds, up to a maximum,
// and the lists that show each count on the current screen.
class Hints : public ProfileSection {
public:
    static inline int registeredIndex = -1;

    Hints();
    ~Hints() override;
    Hints(const Hints&) = delete;
    Hints& operator=(const Hints&) = delete;

    int typeIndex() const override { return registeredIndex; }
    // "number" and "max" on the section element.
    void read(const XmlElement* element) override;
    void write(XmlWriter& writer) override;

    // Runs the list of the current number, when there is one.
    void updateDisplay();
    void setUpdateList(std::uint32_t count, SharedPtr<ActionList> list);
    // False without a hint to spend.
    bool useHint(bool update);
    // False at the maximum.
    bool addHint(bool update);

    std::uint32_t number = 0;
    std::uint32_t max = 0;
    // Not saved; each screen sets its own.
    std::map<std::uint32_t, SharedPtr<ActionList>> updateLists;

private:
    void onLayerTransition(const EventLayerTransitionArgListType&);

    int transitionConnection_ = 0;
};

} // namespace profileSections
} // namespace kesto
