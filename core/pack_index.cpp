#include "core/pack_index.h"

#include <unordered_map>

namespace kesto {
namespace {

std::unordered_map<std::string, PackEntry>& entries()
{
    static std::unordered_map<std::string, PackEntry> index;
    return index;
}

} // namespace

PackEntry& PackIndex::insert(const std::string& path)
{
    return entries()[path];
}

const PackEntry* PackIndex::find(const std::string& path)
{
    auto it = entries().find(path);
    return it == entries().end() ? nullptr : &it->second;
}

void PackIndex::clear()
{
    entries().clear();
}

std::size_t PackIndex::count()
{
    return entries().size();
}

} // namespace kesto
