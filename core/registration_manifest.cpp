/*
 * Logs registrations in call order and picks out the repeated ones on request.
 */
#include "core/registration_manifest.h"

#include <algorithm>
#include <set>
#include <utility>

namespace kesto {
namespace {

std::vector<RegisteredName>& registrations()
{
    // Built on the first call, so names can be recorded even while other files' static objects are
    // being initialised.
    static std::vector<RegisteredName> names;
    return names;
}

} // namespace

void recordRegistration(std::string_view kind, std::string_view name)
{
    registrations().push_back({std::string(kind), std::string(name)});
}

const std::vector<RegisteredName>& registrationLog()
{
    return registrations();
}

std::vector<RegisteredName> repeatedRegistrations()
{
    std::set<std::pair<std::string, std::string>> seen;
    std::vector<RegisteredName> repeated;
    for (const RegisteredName& entry : registrations()) {
        // The failed insert spots a repeat, and the search keeps it from being listed again: A, B,
        // A, A yields A once.
        if (!seen.insert({entry.kind, entry.name}).second &&
            std::find(repeated.begin(), repeated.end(), entry) == repeated.end())
            repeated.push_back(entry);
    }
    return repeated;
}

} // namespace kesto
