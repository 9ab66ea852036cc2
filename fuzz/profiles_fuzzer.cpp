// The profiles file's document as the input's text, as the engine reads it
// once unscrambled: the profiles and sections it holds are made from it and
// written back as a save writes them. Reading the written document again
// must write the same text: a save keeps everything a load kept. Profiles
// that share an id are the exception: the file's later elements of an id read
// their sections into the first profile of it, so such a file need not come
// back the same.

#include "app/startup.h"
#include "core/output_buffer.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "fuzz/fuzz_support.h"
#include "state/profile.h"
#include "state/profile_manager.h"
#include "state/profiles_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace kesto {
namespace {

// From the default profile alone: the document's profiles, written back.
std::string readAndWrite(std::string_view text)
{
    ProfileManager::shutdown();
    ProfileManager::init();
    if (XmlElement* root = fuzz::parseDocument(text, "profiles.kvs")) {
        ProfilesFile::applyDocument(root);
        freeXmlDocument(root);
    }
    XmlWriter writer;
    ProfilesFile::writeDocument(writer);
    return writer.buffer().joined();
}

bool idsAreDistinct()
{
    std::set<int> ids;
    for (const auto& profile : ProfileManager::profiles()) {
        if (!ids.insert(profile->id).second)
            return false;
    }
    return true;
}

} // namespace
} // namespace kesto

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kesto::fuzz::setUp(argc, argv);
    kesto::registerNames();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kesto;
    if (size > fuzz::kMaxInputBytes)
        return -1;
    fuzz::InWorkFolder inFolder;
    std::string written = readAndWrite(fuzz::asText(data, size));
    if (idsAreDistinct() && readAndWrite(written) != written) {
        std::fprintf(stderr, "profiles fuzzer: a saved profiles file reads back as other profiles\n");
        std::abort();
    }
    // As the program ends: sections listen to events, and the event tables
    // may be gone by the time the process's statics are destroyed.
    ProfileManager::shutdown();
    return 0;
}
