#pragma once

#include "tools/demo-art/demo_pictures.h"

#include <vector>

namespace kesto::art {

// The card table's pictures, in its own folder: a felt backdrop, a card's
// face and its back, the place a stack lies, the marks three card
// attributes draw on a card, and the score bar's sheet of pages, each that
// a sprite picks with its hit mask.
void makeCardPictures(std::vector<DataFile>& files);

} // namespace kesto::art
