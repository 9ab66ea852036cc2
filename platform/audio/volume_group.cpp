#include "platform/audio/volume_group.h"

#include "platform/audio/audio.h"

namespace kesto {
namespace {

// Bits are signed ints everywhere they are stored, so the sign bit stays
// unused.
constexpr int kVolumeGroupBits = 31;

} // namespace

int ensureVolumeGroup(const std::string& name)
{
    std::map<int, VolumeGroup>& groups = volumeGroups();
    for (const auto& [bit, group] : groups) {
        if (group.name == name)
            return bit;
    }
    for (int index = 0; index < kVolumeGroupBits; ++index) {
        int bit = 1 << index;
        if (groups.count(bit) == 0) {
            groups[bit] = VolumeGroup{name, bit, 1.0f};
            return bit;
        }
    }
    return 0;
}

} // namespace kesto
