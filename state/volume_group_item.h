#pragma once

namespace kesto {

// The resource item "volume_group": makes the named volume group unless one
// of that name exists.
void registerVolumeGroupItem();

} // namespace kesto
