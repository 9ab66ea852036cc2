#pragma once

#include <string>

namespace kesto {

// The kinds of thing "if_exists" can ask about whose registries live with the
// subsystems that own them (inventory items, particle systems): each owner
// registers the test of its kind at start-up.
enum class ExistenceKind {
    kInventoryItem,
    kParticleSystem,
};

using ExistenceTest = bool (*)(const std::string& name);

// A later test of a kind replaces the earlier one.
void registerExistenceKind(ExistenceKind kind, ExistenceTest test);
// False while no test of the kind is registered: nothing of it can exist.
bool existsOfKind(ExistenceKind kind, const std::string& name);

} // namespace kesto
