#pragma once

#include "tools/demo-art/demo_pictures.h"

namespace kesto::art {

// The pipe screen's pictures, in its own folder: a backdrop of deep blue and
// three light grey pipe blocks of 64 x 64 (a source, a straight line and a
// destination, open up, up and down, and down at angle 0), which the
// screen tints gold while they are lit; each block with its hit mask.
void makePipePictures(std::vector<DataFile>& files);

} // namespace kesto::art
