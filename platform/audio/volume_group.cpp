#include "platform/audio/volume_group.h"

#include "platform/audio/audio.h"

namespace kesto {
namespace {

// Bits are signed ints everywhere they are stored, so the sign bit stays
// unused.
constexpr int kVolumeGroupBits = 31;

VolumeValueRegistrar& registrar()
{
    static VolumeValueRegistrar current = nullptr;
    return current;
}

int lowestFreeBit()
{
    for (int index = 0; index < kVolumeGroupBits; ++index) {
        int bit = 1 << index;
        if (volumeGroups().count(bit) == 0)
            return bit;
    }
    return 0;
}

// The group's float value reaches it by name: the bit is known only once
// the value has registered.
int registerGroupValue(const std::string& name)
{
    if (!registrar())
        return lowestFreeBit();
    unsigned bit = registrar()(
        name, [name] { return findVolumeGroup(name).volume; },
        [name](float volume) { setGroupVolume(findVolumeGroup(name).bit, volume); });
    // A bit past the sign or one a group holds cannot name a new group.
    if (bit == 0 || bit > (1u << (kVolumeGroupBits - 1)) || volumeGroups().count(static_cast<int>(bit)) != 0)
        return 0;
    return static_cast<int>(bit);
}

} // namespace

void setVolumeValueRegistrar(VolumeValueRegistrar newRegistrar)
{
    registrar() = newRegistrar;
}

int ensureVolumeGroup(const std::string& name)
{
    std::map<int, VolumeGroup>& groups = volumeGroups();
    for (const auto& [bit, group] : groups) {
        if (group.name == name)
            return bit;
    }
    int bit = registerGroupValue(name);
    if (bit != 0)
        groups[bit] = VolumeGroup{name, bit, 1.0f};
    return bit;
}

bool volumeGroupExists(const std::string& name)
{
    for (const auto& [bit, group] : volumeGroups()) {
        if (group.name == name)
            return true;
    }
    return false;
}

VolumeGroup& findVolumeGroup(const std::string& name)
{
    for (auto& [bit, group] : volumeGroups()) {
        if (group.name == name)
            return group;
    }
    // Made on first use and kept to the end: whatever names a missing group
    // changes this one, which nothing plays at.
    static VolumeGroup dummy{"dummy_volume_group", 0, 1.0f};
    return dummy;
}

} // namespace kesto
