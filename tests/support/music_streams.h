#pragma once

#include "platform/audio/stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {

// Opens "kesto_win\streams\<file>.ogg" as a music stream and reads its
// headers, so that its voices exist; registers it under the file's name (the
// stream map owns it). Null when the file cannot be requested.
Stream* openMusicStream(const std::string& file, bool loop);

// The longest run of samples whose magnitude stays below the threshold.
std::size_t longestQuietRun(const std::vector<std::int16_t>& samples, int threshold);
// The largest difference between neighbouring samples.
int largestStep(const std::vector<std::int16_t>& samples);
// The index of the first sample whose magnitude reaches the threshold;
// the size when none does.
std::size_t firstLoud(const std::vector<std::int16_t>& samples, int threshold);

} // namespace kesto::test
