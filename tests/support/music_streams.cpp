/*
 * Opens a registered music stream for a test, and measures 16-bit samples for silence, jumps and
 * the first loud sound.
 */
#include "tests/support/music_streams.h"

#include "platform/audio/stream_update.h"

#include <algorithm>
#include <cstdlib>

namespace kesto::test {

Stream* openMusicStream(const std::string& file, bool loop)
{
    // Made as a resource makes it, so that the audio manager steps it.
    SharedPtr<Stream> stream = createStream(file, loop, 1.0f, 0, "");
    if (!stream)
        return nullptr;
    // The map keeps a reference, so the plain pointer returned below outlives the local one.
    streamMap()[file] = RegisteredStream{0, stream};
    // Each call does one step of opening; the loop ends when a step answers false, or after 100
    // steps.
    for (int poll = 0; poll < 100 && openStreamStep(*stream); ++poll) {
    }
    return stream.get();
}

std::size_t longestQuietRun(const std::vector<std::int16_t>& samples, int threshold)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (std::int16_t sample : samples) {
        // With threshold 10 the samples 3, -4, 20, 5 give runs of 1, 2, 0, 1, so the longest is 2.
        run = std::abs(sample) < threshold ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

int largestStep(const std::vector<std::int16_t>& samples)
{
    int largest = 0;
    // Samples are subtracted as int, so -32768 to 32767 gives 65535 without overflow; fewer than
    // two samples give 0.
    for (std::size_t i = 1; i < samples.size(); ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

std::size_t firstLoud(const std::vector<std::int16_t>& samples, int threshold)
{
    auto loud = std::find_if(samples.begin(), samples.end(),
                             [threshold](std::int16_t sample) { return std::abs(sample) >= threshold; });
    return static_cast<std::size_t>(loud - samples.begin());
}

} // namespace kesto::test
