#pragma once

namespace kesto {

class Stream;

// Reads the stream's headers; true while they are still arriving. Once they
// are read, every usable logical stream of the file gets its voice.
bool openStreamStep(Stream& stream);

// The stream's step of every frame: reads ahead (even while silent), fills
// the voices until playback can start and then behind their play cursors,
// follows the pause state of the stream's clock, and at the end of the file
// loops seamlessly or, for a one-shot stream, falls silent.
void streamUpdate(Stream& stream);

} // namespace kesto
