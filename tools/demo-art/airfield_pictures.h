#pragma once

#include "tools/demo-art/demo_pictures.h"

#include <vector>

namespace kesto::art {

// The airfield screen's pictures: a radar backdrop, the plane and its
// selected form, the leader line, the runway, the altitude slider's track
// and thumb, the compass needle, a small quadrant button and the "Update"
// button, each with the hit mask its sprite needs.
void addAirfieldPictures(std::vector<DataFile>& files);

} // namespace kesto::art
