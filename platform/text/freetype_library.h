#pragma once

struct FT_LibraryRec_;

namespace kesto {

// The engine's one FreeType library, with FreeType's own allocator: started by
// App::init once the system configuration is read, stopped by App::shutdown
// after every font is gone. Fonts are made only in between.
bool startFreeType();
// Faces of fonts that are still held are closed first, so that none of them
// outlives the library that made it.
void stopFreeType();
// Null outside that time.
FT_LibraryRec_* freeTypeLibrary();

} // namespace kesto
