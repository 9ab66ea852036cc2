#pragma once

namespace kesto::art {

class Canvas;

// The credits screen's backdrop: a night sky darkening upwards, strewn with
// small stars, 800 x 600 and a column and a row more, in whole blocks.
Canvas creditsBackdrop();

} // namespace kesto::art
