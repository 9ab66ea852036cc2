// "save_profile" and "load_profile": each starts its file operation on its
// first run and holds the list while that kind of operation is under way.

#include "state/profile_actions.h"
#include "state/profile_manager.h"

namespace kesto::actions {
namespace {

// The slot marks that the first run has happened; it owns nothing.
void markFirstRun(void** state, Action* action)
{
    *state = action;
}

} // namespace

int SaveProfile::run(Context*, void** state)
{
    if (!*state) {
        markFirstRun(state, this);
        // A load under way refuses the save, and nothing is left to wait
        // for; a save under way is waited for as if this one had started it.
        if (!ProfileManager::saving && ProfileManager::loading)
            return kActionDone;
        ProfileManager::saveProfiles();
    }
    return ProfileManager::saving ? kActionSuspend : kActionDone;
}

int LoadProfile::run(Context*, void** state)
{
    if (!*state) {
        markFirstRun(state, this);
        if (!ProfileManager::loading && ProfileManager::saving)
            return kActionDone;
        ProfileManager::reloadProfiles();
    }
    return ProfileManager::loading ? kActionSuspend : kActionDone;
}

} // namespace kesto::actions
