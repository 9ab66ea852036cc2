#pragma once

#include "tools/demo-art/demo_pictures.h"

namespace kesto::art {

// The peg board's pictures, in its own folder: a backdrop of dark wood, a
// hole and a peg, the two with their hit masks.
void makePegPictures(std::vector<DataFile>& files);

} // namespace kesto::art
