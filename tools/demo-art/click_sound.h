#pragma once

#include "tools/demo-art/demo_pictures.h"

#include <vector>

namespace kesto::art {

// The frequency of the click's tone, for the tests that listen for it.
inline constexpr int kClickHertz = 2000;

// The buttons' click: "kesto_win/waves/click.wav", 40 ms of a 2 kHz tone
// at 48000 Hz, mono, falling away from full strength.
void makeClickSound(std::vector<DataFile>& files);

} // namespace kesto::art
