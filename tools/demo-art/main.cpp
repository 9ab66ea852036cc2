// kesto-demo-art: draws the demo game's pictures and makes its music into a
// data tree.
//   kesto-demo-art DIR   writes DIR/kesto_win/... (folders are made)
// Exit status 0 on success, 1 with a one-line message on standard error.

#include "tools/demo-art/card_pictures.h"
#include "tools/demo-art/click_sound.h"
#include "tools/demo-art/demo_pictures.h"
#include "tools/demo-art/peg_pictures.h"
#include "tools/demo-art/pipe_pictures.h"
#include "tools/demo-art/sound_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "kesto-demo-art: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: kesto-demo-art DIR");
    std::vector<kesto::art::DataFile> files;
    if (!kesto::art::makeDemoPictures(files))
        return fail("cannot compress a background frame file");
    kesto::art::makePegPictures(files);
    kesto::art::makeCardPictures(files);
    if (!kesto::art::makeDemoSounds(files))
        return fail("cannot encode the music");
    kesto::art::makeClickSound(files);
    kesto::art::makePipePictures(files);
    for (const auto& [path, bytes] : files) {
        std::filesystem::path target = std::filesystem::path(argv[1]) / path;
        std::error_code failure;
        std::filesystem::create_directories(target.parent_path(), failure);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (failure || !out)
            return fail("cannot write " + target.string());
    }
    return 0;
}
