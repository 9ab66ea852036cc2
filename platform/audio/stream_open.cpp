/*
 * Gives a stream a new decoder for the file; on failure it has none.
 */
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/stream.h"

namespace kesto {

bool openStreamFile(Stream& stream, const std::string& file)
{
    stream.decoder = OggDecoder::open(file);
    return stream.decoder != nullptr;
}

} // namespace kesto
