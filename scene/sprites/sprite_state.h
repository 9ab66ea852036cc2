#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kesto {

// One sprite's saved state: the base writes "visible" and "enabled" (flags),
// "scale", "aspect", "angle", "loc_x", "loc_y" (floats), "alpha" (int) and
// every named attribute; the kinds add keys of their own.
struct SpriteState {
    std::map<std::string, bool, std::less<>> flagMap;
    std::map<std::string, float, std::less<>> floatMap;
    std::map<std::string, std::string, std::less<>> textMap;
    std::map<std::string, int, std::less<>> intMap;
    std::map<std::string, float, std::less<>> attributeMap;

    // The stored value, or the reader's default; reading never inserts.
    template <class T>
    static T lookup(const std::map<std::string, T, std::less<>>& map, std::string_view key, T defaultValue)
    {
        auto entry = map.find(key);
        return entry != map.end() ? entry->second : defaultValue;
    }
};

} // namespace kesto
