#pragma once

#include <string>

namespace kesto {

// "Kesto": the caption of the start-up message boxes and the window's first title.
const std::u16string& captionWord();

} // namespace kesto
