#pragma once

#include <functional>
#include <string>

namespace kesto {

struct VolumeGroup;

// Where a new group registers its volume as a named float value (for the
// sliders); answers the value's bit, which becomes the group's, or 0 when
// the table is full. Until one is set, groups take the lowest free bit.
using VolumeValueRegistrar = unsigned (*)(const std::string& name, std::function<float()> get,
                                          std::function<void(float)> set);
void setVolumeValueRegistrar(VolumeValueRegistrar registrar);

// Makes the volume group of that name at volume 1.0, on the bit of the float
// value it registers, unless a group of exactly that name exists; answers the
// group's bit, 0 when no bit is left (sounds of bit 0 play at full volume).
// A second call with the same name changes nothing.
int ensureVolumeGroup(const std::string& name);
bool volumeGroupExists(const std::string& name);
// The group of exactly that name; "dummy_volume_group" (bit 0, never in the
// table of groups) when there is none.
VolumeGroup& findVolumeGroup(const std::string& name);

} // namespace kesto
