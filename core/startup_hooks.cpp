/*
 * Remembers how to disconnect each process-long listener, as a function and an id, and undoes the
 * connections in reverse order.
 */
#include "core/startup_hooks.h"

#include <utility>
#include <vector>

namespace kesto {
namespace {

std::vector<std::pair<void (*)(int), int>>& connections()
{
    static std::vector<std::pair<void (*)(int), int>> list;
    return list;
}

} // namespace

void detail::rememberStartupConnection(void (*disconnect)(int), int id)
{
    connections().emplace_back(disconnect, id);
}

void disconnectStartupHooks()
{
    auto& list = connections();
    while (!list.empty()) {
        auto [disconnect, id] = list.back();
        // Removed before the call, so the list is already consistent while disconnect runs.
        list.pop_back();
        disconnect(id);
    }
}

} // namespace kesto
