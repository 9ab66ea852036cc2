#pragma once

#include "core/event_policy.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class Profile;

// Fired at once whenever the profile list or the active or selected choice
// changes.
struct EventUpdateProfilesArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

// The player profiles and their file.
class ProfileManager {
public:
    // The default profile "New Player" (id -1), active and selected.
    static void init();
    // Continues a pending save or load of the profiles file.
    static void poll();
    // Deletes every profile.
    static void shutdown();

    // Appends a profile with one new section of every registered type; false,
    // adding nothing, when a section cannot be created.
    static bool createProfile(int id, std::u16string name);
    // The first profile of that id; null when none has it.
    static Profile* findProfile(int id);

    // In creation order.
    static std::vector<std::unique_ptr<Profile>>& profiles();
    static inline int activeId = -1;
    static inline int selectedId = -1;
    // Set while the profiles file is being read or written; exit requests wait for them.
    static inline bool loading = false;
    static inline bool saving = false;
    // Set by the first reload of the profiles from their file, and never
    // cleared: from then on documents test flags on the active profile.
    static inline bool profilesReloaded = false;
};

} // namespace kesto
