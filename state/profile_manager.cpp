#include "state/profile_manager.h"

namespace kesto {

void ProfileManager::init() {}

void ProfileManager::poll() {}

void ProfileManager::shutdown() {}

} // namespace kesto
