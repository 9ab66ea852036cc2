/*
 * Gives the fuzz harnesses a temporary folder of their own and helpers to fill it, split inputs
 * and parse documents. setUp comes first: it makes the folder and points the platform's virtual
 * clock, user folders and instance directory at known places. The file helpers build their paths
 * from the folder's path, which is shared through folderPath(), so they work from any current
 * directory; InWorkFolder is for code that opens relative paths. The folder is removed at normal
 * exit.
 */
#include "fuzz/fuzz_support.h"

#include "app/program_resources.h"
#include "core/array_allocation.h"
#include "core/xml_document.h"
#include "core/scramble.h"
#include "platform/compat/testing.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace kesto::fuzz {
namespace {

std::string& folderPath()
{
    // Empty until makeWorkFolder has succeeded, which setUp uses as its sign that nothing is set
    // up yet.
    static std::string path;
    return path;
}

void removeWorkFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folderPath(), ignored);
}

void makeWorkFolder()
{
    // mkdtemp replaces the six X characters in place, so the string holds the real path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kesto-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        // Without a folder of its own a harness would read and write the
        // folder it was started in.
        std::perror("kesto fuzz: cannot make a working folder");
        std::abort();
    }
    folderPath() = pattern;
    // setUp has already called folderPath(), so its static string was constructed before this
    // registration and is destroyed only after the handler has run.
    std::atexit(removeWorkFolder);
    clearWorkFolder();
}

// libFuzzer's flags whose value is a path it writes to while an input runs.
constexpr std::string_view kPathFlags[] = {"-artifact_prefix=", "-exact_artifact_path="};

// The arguments with those paths absolute, and an artifact prefix added when
// none was given; kept for the life of the process, as libFuzzer reads them.
void anchorArtifactPaths(int* argc, char*** argv)
{
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    // Taken before any harness changes directory. Started in /home/me, the value "out/" becomes
    // "/home/me/out/"; left relative, it would be resolved inside the working folder, which is
    // emptied and finally deleted.
    std::string here = std::filesystem::current_path().string() + "/";
    bool prefixGiven = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        for (std::string_view flag : kPathFlags) {
            if (arg.rfind(flag, 0) != 0)
                continue;
            // Only the prefix flag counts; an exact path alone still gets a default prefix added.
            prefixGiven = prefixGiven || flag == kPathFlags[0];
            if (arg.size() > flag.size() && arg[flag.size()] != '/')
                arg.insert(flag.size(), here);
        }
        texts.push_back(arg);
    }
    if (!prefixGiven)
        texts.push_back(std::string(kPathFlags[0]) + here);
    // Pointers are taken only once the list is complete, since a growing vector moves its strings.
    for (std::string& text : texts)
        pointers.push_back(text.data());
    // Ends the list as argv does; the count below leaves it out.
    pointers.push_back(nullptr);
    *argc = static_cast<int>(texts.size());
    *argv = pointers.data();
}

} // namespace

void setUp(int* argc, char*** argv)
{
    // A repeated call changes nothing, so the folder and the clock stay as they are.
    if (!folderPath().empty())
        return;
    anchorArtifactPaths(argc, argv);
    makeWorkFolder();
    installProgramResources();
    compat::useVirtualTime(1000);
    compat::useUserFolders(folderPath() + "/user");
    compat::options().instanceDirectory = folderPath() + "/instances";
}

const std::string& workFolder()
{
    return folderPath();
}

InWorkFolder::InWorkFolder() : previous_(std::filesystem::current_path().string())
{
    // The previous directory was saved by the initializer, so nested objects unwind in order.
    std::filesystem::current_path(folderPath());
}

InWorkFolder::~InWorkFolder()
{
    std::filesystem::current_path(previous_);
}

void writeFile(std::string_view relative, std::string_view bytes)
{
    std::filesystem::path file = folderPath() + "/" + std::string(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void removeFile(std::string_view relative)
{
    std::error_code ignored;
    std::filesystem::remove(folderPath() + "/" + std::string(relative), ignored);
}

void clearWorkFolder()
{
    // Empties the folder but keeps it, so its path stays valid between inputs. Errors are ignored.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    // The folders the platform is pointed at must exist to be used.
    std::filesystem::create_directories(folderPath() + "/user", ignored);
    std::filesystem::create_directories(folderPath() + "/instances", ignored);
}

std::string scrambled(std::string_view text)
{
    std::string bytes(text);
    // The counter handed to the scrambler starts at the text's length in bytes.
    auto counter = static_cast<std::uint32_t>(bytes.size());
    scrambleBytes(counter, bytes.data(), bytes.size());
    return bytes;
}

namespace {

std::string readWholeFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(file), {});
    // Stops the run at once, as a harness without its data would exercise nothing.
    if (bytes.empty()) {
        std::fprintf(stderr, "kesto fuzz: %s is missing or empty\n", path);
        std::abort();
    }
    return bytes;
}

} // namespace

const std::string& testFontBytes()
{
    // Read on the first call and kept, so later inputs cost no file access.
    static const std::string bytes = readWholeFile(KESTO_FUZZ_FONT);
    return bytes;
}

const std::string& demoArchiveBytes()
{
    static const std::string bytes = readWholeFile(KESTO_FUZZ_DEMO_ARCHIVE);
    return bytes;
}

std::vector<std::string_view> splitAtNul(std::string_view input, std::size_t maxParts)
{
    std::vector<std::string_view> parts;
    // Stops one part short, leaving the rest whole: with three parts, a, b, c and d separated by
    // NULs give a, b, and c with d, their NUL kept. There is at least one part, even for empty
    // input. The parts are views into the input, which must outlive them.
    while (parts.size() + 1 < maxParts) {
        std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos)
            break;
        parts.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    parts.push_back(input);
    return parts;
}

XmlElement* parseDocument(std::string_view text, const char* name, TextPlace* failure)
{
    // The parser gets a writable copy from allocateArray, at least one byte long, and this
    // function does not free it. The copy has no terminator, so the size goes along.
    auto* buffer = static_cast<char*>(allocateArray(text.empty() ? 1 : text.size()));
    std::memcpy(buffer, text.data(), text.size());
    return parseXmlDocument(name, buffer, buffer, static_cast<std::uint32_t>(text.size()), false, failure);
}

} // namespace kesto::fuzz
