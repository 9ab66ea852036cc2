/*
 * Builds, lists and extracts pack archives for the command line. Building walks a folder, turns
 * host paths into engine paths, scrambles the documents stored that way and writes the archive
 * once it is complete in memory. Listing and extracting both load the whole archive through
 * readArchive and work from its directory. Each step stops at the first failure and passes its
 * reason up in `error`.
 */
#include "core/file_sectors.h"
#include "core/pack_builder.h"
#include "core/pack_directory.h"
#include "core/scramble.h"
#include "tools/kesto-pack/commands.h"
#include "tools/kesto-pack/host_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kesto::pack {
namespace {

namespace fs = std::filesystem;

// Archives are mounted from this folder, and their paths are found below it.
constexpr std::string_view kMountFolder = "kesto_win\\";

// The path of a file below DIR as the engine names it: relative to DIR, with
// '\' between the names.
bool enginePathOf(const fs::path& file, const fs::path& dir, std::string& path, std::string& error)
{
    // For DIR/kesto_win/x/a.kls this gives "kesto_win/x/a.kls". Backslashes are looked for before
    // the replacement, since afterwards one inside a name could not be told from a separator.
    std::string relative = file.lexically_relative(dir).generic_string();
    if (relative.find('\\') != std::string::npos) {
        error = "\"" + relative + "\": a name holds a backslash";
        return false;
    }
    std::replace(relative.begin(), relative.end(), '/', '\\');
    if (relative.compare(0, kMountFolder.size(), kMountFolder) != 0) {
        error = "\"" + relative + "\" lies outside kesto_win/: an archive holds only what lies below it";
        return false;
    }
    // The limit is applied to the path with the mount folder still in front, although the archive
    // stores it without.
    if (relative.size() > kMaxPackPath) {
        error = "\"" + relative + "\" is longer than " + std::to_string(kMaxPackPath) + " characters";
        return false;
    }
    path = std::move(relative);
    return true;
}

// Takes in each regular file below `dir`. One that lies outside kesto_win/ is not skipped but
// fails the whole build, through enginePathOf.
bool collectFiles(const fs::path& dir, const fs::path& out, std::vector<PackFile>& files, std::string& error)
{
    std::error_code failure;
    fs::recursive_directory_iterator walk(dir, failure);
    for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
        if (!walk->is_regular_file())
            continue;
        std::error_code ignored;
        // OUT may lie inside DIR, left there by an earlier build, and must not be packed into
        // itself. If it does not exist yet, the comparison answers false and the file is taken.
        if (fs::equivalent(walk->path(), out, ignored))
            continue;
        std::string path;
        PackFile file;
        if (!enginePathOf(walk->path(), dir, path, error) || !readHostFile(walk->path().string(), file.bytes, error))
            return false;
        if (isStoredScrambled(path)) {
            // The counter starts at the file's size, which the directory also records, so a reader
            // can undo the step without further data.
            auto counter = static_cast<std::uint32_t>(file.bytes.size());
            scrambleBytes(counter, file.bytes.data(), file.bytes.size());
        }
        file.path = path.substr(kMountFolder.size());
        files.push_back(std::move(file));
    }
    // A failed step also ends the loop, so this check keeps a partly read folder from passing as a
    // complete one.
    if (failure) {
        error = "cannot read the folder " + dir.string() + ": " + failure.message();
        return false;
    }
    return true;
}

bool readArchive(const std::string& path, std::string& archive, std::vector<PackDirectoryEntry>& entries,
                 std::string& error)
{
    if (!readHostFile(path, archive, error))
        return false;
    if (!readPackDirectory(reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size(), kMountFolder,
                           entries)) {
        error = path + ": not a pack archive (its directory is malformed)";
        return false;
    }
    return true;
}

} // namespace

bool buildCommand(const std::vector<std::string>& args, std::string& error)
{
    fs::path dir = args[1];
    if (!fs::is_directory(dir)) {
        error = args[1] + " is not a folder";
        return false;
    }
    std::vector<PackFile> files;
    std::string archive;
    // Nothing is written until both steps succeed, so a failure in either leaves an existing
    // archive as it was.
    if (!collectFiles(dir, args[0], files, error) || !buildPackArchive(files, archive, error))
        return false;
    fs::path folder = fs::path(args[0]).parent_path();
    std::error_code ignored;
    // An error here is not reported; the result of the command rests on writeHostFile.
    if (!folder.empty())
        fs::create_directories(folder, ignored);
    return writeHostFile(args[0], archive, error);
}

bool listCommand(const std::vector<std::string>& args, std::string& error)
{
    std::string archive;
    std::vector<PackDirectoryEntry> entries;
    if (!readArchive(args[0], archive, entries, error))
        return false;
    for (const PackDirectoryEntry& entry : entries)
        std::printf("%s\t%u\t%u\n", entry.path.c_str(), entry.size, entry.firstSector);
    return true;
}

bool extractCommand(const std::vector<std::string>& args, std::string& error)
{
    std::string archive;
    std::vector<PackDirectoryEntry> entries;
    if (!readArchive(args[0], archive, entries, error))
        return false;
    std::string path = args[1];
    std::replace(path.begin(), path.end(), '/', '\\');
    // As in the engine, the last entry of a path is the one served.
    auto found = std::find_if(entries.rbegin(), entries.rend(),
                              [&](const PackDirectoryEntry& entry) { return entry.path == path; });
    if (found == entries.rend()) {
        error = args[0] + " holds no file \"" + path + "\"";
        return false;
    }
    // Checked before the cut, because substr would quietly shorten an entry that runs past the
    // end, or throw if it started there.
    if (!packEntryFits(*found, archive.size())) {
        error = "\"" + path + "\" runs past the end of " + args[0];
        return false;
    }
    // Widened before multiplying, so that the offset is computed in std::size_t. The bytes go out
    // as stored: a scrambled document stays scrambled.
    std::size_t offset = std::size_t{found->firstSector} * kSectorSize;
    return writeHostFile(args[2], archive.substr(offset, found->size), error);
}

} // namespace kesto::pack
