#pragma once

#include "tools/demo-art/demo_pictures.h"
#include "tools/demo-art/ogg_writer.h"

#include <vector>

namespace kesto::art {

// The demo's music loops: "kesto_win/streams/title.ogg" and
// "kesto_win/streams/second.ogg", Ogg Vorbis chords whose every partial
// has a whole number of periods in the loop. False when one cannot be
// encoded.
bool makeDemoSounds(std::vector<DataFile>& files);

// The chords the loops are made of, for the tests that play them.
SineStream titleLoop();
SineStream secondLoop();

} // namespace kesto::art
