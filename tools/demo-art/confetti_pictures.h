#pragma once

#include "tools/demo-art/demo_pictures.h"

#include <vector>

namespace kesto::art {

// The title's confetti piece: a small white ribbon with soft ends, which the
// confetti emitter tints per particle.
void makeConfettiPictures(std::vector<DataFile>& files);

} // namespace kesto::art
