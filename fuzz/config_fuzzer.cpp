// The configuration documents read as the program reads them: the engine
// starts headless, as the tests start it (names registered once, the
// start-up listeners connected for each run), with "sysconfig.kgc" (stored
// scrambled), "default.kgc" and "config.kgc" made from the input, so that
// every section reader registered at start-up reads them and the view, the
// splash and the first frames are made with what they read. Then the engine
// exits as the platform has it exit; the configuration it writes must read
// back.
//
// The input holds the three documents one after another, separated by NUL
// bytes, in that order; a document the input does not reach is missing.

#include "app/app.h"
#include "app/config_documents.h"
#include "app/startup.h"
#include "app/window.h"
#include "core/startup_hooks.h"
#include "core/array_allocation.h"
#include "core/user_folders.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "fuzz/fuzz_support.h"
#include "platform/compat/paths.h"
#include "platform/compat/testing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kesto {
namespace {

// Frames before the exit: enough for the splash to be laid out and drawn in
// the view the configuration chose.
constexpr int kFrames = 4;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "config_fuzzer: %s\n", what);
        std::abort();
    }
}

XmlElement* parse(std::string_view text)
{
    auto* buffer = static_cast<char*>(allocateArray(text.empty() ? 1 : text.size()));
    std::memcpy(buffer, text.data(), text.size());
    return parseXmlDocument("config", buffer, buffer, static_cast<std::uint32_t>(text.size()), false);
}

// The user's folder is named by the system configuration and made below the
// user's application data; a name that climbs out of it would have the
// harness make folders and write files anywhere on the machine. Such inputs
// are passed over (false), judged as the engine's own reader reads the
// section. For the others the section is read ahead of the engine, so that
// the user's configuration can be put where the engine will look for it: the
// engine keeps the first folder it made for the rest of the process, and the
// harness empties the working folder before each input.
bool readUserPathAhead(std::string_view sysConfig)
{
    XmlElement* root = parse(sysConfig);
    if (!root)
        return true;
    bool climbs = false;
    if (const XmlElement* section = root->findChild("user_path")) {
        for (const char* name : {"path", "suffix"}) {
            std::u16string decoded;
            if (const char* text = section->findAttribute(name))
                decodeXmlText(text, decoded);
            climbs = climbs || decoded.find(u"..") != std::u16string::npos;
        }
    }
    if (!climbs)
        readUserPathSection(root);
    freeXmlDocument(root);
    return !climbs;
}

// The file at a path as the engine names it; empty when there is none.
void writeFile(const std::string& enginePath, std::string_view bytes)
{
    if (std::optional<std::string> path = compat::toHostPath(enginePath)) {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string readFile(const std::string& enginePath)
{
    std::optional<std::string> path = compat::toHostPath(enginePath);
    if (!path)
        return {};
    std::ifstream file(*path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}


// Starts the engine as the platform does, runs a few frames on virtual time,
// and ends it: the exit as the platform's answer to the exit event begins it
// (which a process does once), then the shutdown.
void runEngine()
{
    compat::useVirtualTime(1000);
    connectStartupHooks();
    App::init();
    App::start();
    App::layoutView();
    App::setFullscreen(windowSettings().startFullScreen);
    for (int frame = 0; frame < kFrames; ++frame) {
        compat::advanceVirtualTime(16);
        App::tick();
        App::paint();
    }
    App::beginExit();
    App::shutdown();
    disconnectStartupHooks();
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
    std::vector<std::string_view> documents = fuzz::splitAtNul(fuzz::asText(data, size), 3);
    fuzz::InWorkFolder inFolder;
    fuzz::clearWorkFolder();
    if (!readUserPathAhead(documents[0]))
        return -1;
    fuzz::writeFile("kesto_win/sysconfig.kgc", fuzz::scrambled(documents[0]));
    if (documents.size() > 1)
        fuzz::writeFile("kesto_win/default.kgc", documents[1]);
    std::string userConfig = configFilePath();
    createDirectories(userConfig);
    if (documents.size() > 2)
        writeFile(userConfig, documents[2]);

    runEngine();

    std::string written = readFile(userConfig);
    bool rewritten = documents.size() > 2 ? written != documents[2] : !written.empty();
    if (rewritten) {
        XmlElement* root = parse(written);
        check(root != nullptr, "the configuration written at exit does not parse");
        check(std::strcmp(root->name, "config") == 0, "the configuration written at exit is not a config");
        freeXmlDocument(root);
    }
    return 0;
}
