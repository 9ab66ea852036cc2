#pragma once

struct FT_LibraryRec_;

namespace kesto {

// The engine's one FreeType library: opened by App::init, closed by App::shutdown.
bool initFreeType();
void closeFreeType();
FT_LibraryRec_* freeTypeLibrary();

} // namespace kesto
