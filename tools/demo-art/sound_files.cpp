#include "tools/demo-art/sound_files.h"

namespace kesto::art {

// Two seconds of an A minor chord at CD rate: 220, 261.5 and 330 Hz have
// 440, 523 and 660 periods in the loop.
SineStream titleLoop()
{
    return SineStream{2, 44100, 88200, {{220.0, 0.18}, {261.5, 0.14}, {330.0, 0.12}}};
}

// Three seconds of a G major chord at 48 kHz.
SineStream secondLoop()
{
    return SineStream{2, 48000, 144000, {{196.0, 0.18}, {247.0, 0.14}, {294.0, 0.12}}};
}

bool makeDemoSounds(std::vector<DataFile>& files)
{
    std::string title = oggSineFile({titleLoop()});
    std::string second = oggSineFile({secondLoop()});
    if (title.empty() || second.empty())
        return false;
    files.emplace_back("kesto_win/streams/title.ogg", std::move(title));
    files.emplace_back("kesto_win/streams/second.ogg", std::move(second));
    return true;
}

} // namespace kesto::art
