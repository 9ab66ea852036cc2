#pragma once

#include <string>

namespace kesto {

// Makes the volume group of that name at volume 1.0, on the lowest bit no
// group holds yet, unless a group of exactly that name exists; answers the
// group's bit, 0 when every bit is taken (sounds of bit 0 play at full
// volume). A second call with the same name changes nothing.
int ensureVolumeGroup(const std::string& name);

} // namespace kesto
