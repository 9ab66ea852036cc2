#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesto {

// Every name registered with a registry of the engine (actions, element types
// and the other named kinds), with the kind of registry, in registration
// order. A registry keeps only the last registration of a name, so this log
// is where a name registered twice shows.
struct RegisteredName {
    std::string kind;
    std::string name;

    friend bool operator==(const RegisteredName&, const RegisteredName&) = default;
};

void recordRegistration(std::string_view kind, std::string_view name);
const std::vector<RegisteredName>& registrationLog();
// The names registered more than once with the same kind, once each.
std::vector<RegisteredName> repeatedRegistrations();

} // namespace kesto
