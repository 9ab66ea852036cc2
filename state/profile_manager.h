#pragma once

#include "core/event_policy.h"

#include <memory>
#include <string>
#include <vector>

namespace kesto {

class Profile;
class StringSprite;

// Fired at once whenever the profile list or the active or selected choice
// changes.
struct EventUpdateProfilesArgListType {
    using Policy = Dispatcher;
    int unused = 0;
};

// The player profiles and their file. Ids in requests: -1 stands for the
// active and -2 for the selected profile. The guarded operations answer false
// and change nothing while the profiles file is being read or written.
class ProfileManager {
public:
    static constexpr int kActiveId = -1;
    static constexpr int kSelectedId = -2;

    // The default profile "New Player" (id -1), active and selected.
    static void init();
    // Continues a pending save, then a pending load, of the profiles file.
    static void poll();
    // Deactivates the active profile's sections and deletes every profile;
    // a pending file operation is abandoned (the old file stays).
    static void shutdown();

    // Guarded: back to the default profile alone, then reads the profiles
    // file over the next ticks; true when the read was started.
    static bool reloadProfiles();
    // Guarded: captures the active profile's sections and writes the profiles
    // file; true while the write is still under way.
    static bool saveProfiles();
    static bool isBusy() { return loading || saving; }

    // Appends a profile with one new section of every registered type; false,
    // adding nothing, when a section cannot be created. The new sections are
    // not activated.
    static bool createProfile(int id, std::u16string name);
    // Guarded createProfile.
    static bool addProfile(int id, std::u16string name);
    // Guarded: false when no profile has the id. A deleted active profile
    // hands over to the lowest id, and the selection follows it when the
    // deleted one was selected too. With `compress` the ids are renumbered.
    static bool deleteProfile(int id, bool compress);
    static bool renameProfile(int id, std::u16string name);
    static bool resetProfile(int id);
    // Not guarded (callers test isBusy). Nothing when the id is active
    // already or no profile has it.
    static bool setActiveProfile(int id);
    // Not guarded; the id is stored whether a profile has it or not.
    static bool setSelectedProfile(int id);
    // Guarded: ids 0, 1, 2 ... in the order of the old ids (compared as
    // unsigned, so -1 stays); the active and selected ids follow.
    static bool renumberProfiles();
    // The active id becomes the lowest id of any profile, compared as
    // unsigned so that -1 counts last; -1 without profiles.
    static void activateLowestProfile();

    // The first profile of that id; null when none has it. Allocates nothing:
    // every look-up of an active section goes through it.
    static Profile* findProfile(int id);
    // The first profile of that name: exactly, or unit by unit with the
    // letters A to Z matching their lower case, up to the first zero unit.
    static Profile* findProfileByName(std::u16string_view name, bool ignoreCase);
    // The smallest id from 0 up that no profile has.
    static int firstFreeId();
    static bool hasSeveralProfiles();
    // -1 gives the active id, -2 the selected id, others themselves.
    static int resolveProfileId(int id);
    // A "slot" attribute: the empty text (or null) -1 with emptyMeansActive,
    // else -2; "selected" -2; "active" -1; otherwise the number minus 1, so
    // "1" is id 0 and a text without digits -1.
    static int parseProfileId(const char* text, bool emptyMeansActive);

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

// Shows the profile's name as the sprite's suffix text, hiding the sprite's
// own entry text; without a profile the suffix is emptied and the entry text
// shows instead.
void showProfileName(const Profile* profile, StringSprite* sprite);

} // namespace kesto
