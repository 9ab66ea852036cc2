// Opening a stream's file. Until the stream decodes, opening only finds out
// whether the file can be requested, and there are no headers to wait for.

#include "core/stream_reader.h"
#include "platform/audio/stream.h"

namespace kesto {

bool openStreamFile(Stream&, const std::string& file)
{
    std::string path = "kesto_win\\streams\\" + file + ".ogg";
    StreamReader reader(path.c_str());
    return !reader.isEmpty();
}

bool openStreamStep(Stream&)
{
    return false;
}

} // namespace kesto
