/*
 * Turns a list of files into one archive image in memory. addFile sorts the paths into a tree of
 * folders, layOut gives each node its offset, and writeNode then emits the nodes while handing out
 * data sectors; buildPackArchive joins directory and data. layOut and writeNode must agree on the
 * order and size of all they place, because the stored offsets come from the first and the bytes
 * from the second.
 */
#include "core/pack_builder.h"

#include "core/file_sectors.h"
#include "core/pack_directory.h"

#include <cstdint>
#include <map>
#include <string_view>

namespace kesto {
namespace {

// The maps keep names sorted, so the archive does not depend on the order of the input. The file
// pointers refer to the caller's list, which must outlive the tree.
struct Folder {
    std::map<std::string, Folder> folders;
    std::map<std::string, const PackFile*> files;
    // Filled while laying out: the node's offset in the archive.
    std::size_t offset = 0;
};

bool addFile(Folder& root, const PackFile& file, std::string& error)
{
    if (file.path.find('\0') != std::string::npos) {
        error = "a name holds a NUL byte";
        return false;
    }
    Folder* folder = &root;
    std::string_view rest = file.path;
    for (std::size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
        if (slash == 0) {
            error = "empty name in path \"" + file.path + "\"";
            return false;
        }
        folder = &folder->folders[std::string(rest.substr(0, slash))];
        rest.remove_prefix(slash + 1);
    }
    // Catches an empty path as well as one that ends in '\'.
    if (rest.empty()) {
        error = "empty name in path \"" + file.path + "\"";
        return false;
    }
    if (!folder->files.emplace(std::string(rest), &file).second) {
        error = "path given twice: \"" + file.path + "\"";
        return false;
    }
    return true;
}

// Gives every node its offset, parents before their children, and answers
// the end of the directory.
std::size_t layOut(Folder& folder, std::size_t at, std::string& error)
{
    if (folder.folders.size() > 0xFFFF || folder.files.size() > 0xFFFF) {
        error = "a folder holds more than 65535 entries";
        return 0;
    }
    folder.offset = at;
    // Two 16-bit counts open a node. A folder entry is a 32-bit offset, the name and a NUL; a file
    // entry has sector and size instead, so a node with just the file "a" takes 4 + 8 + 1 + 1 = 14
    // bytes.
    at += 4;
    for (const auto& [name, child] : folder.folders)
        at += 4 + name.size() + 1;
    for (const auto& [name, file] : folder.files)
        at += 8 + name.size() + 1;
    for (auto& [name, child] : folder.folders) {
        at = layOut(child, at, error);
        // 0 can stand for failure because a successful layout ends at least 4 bytes past its
        // start.
        if (at == 0)
            return 0;
    }
    return at;
}

void putU16(std::string& out, std::size_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
}

void putU32(std::string& out, std::uint64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// Writes the node and its children in layout order; `sector` is the next free
// data sector and `order` receives the files in the order of their data.
void writeNode(const Folder& folder, std::string& out, std::uint64_t& sector, std::vector<const PackFile*>& order)
{
    putU16(out, folder.folders.size());
    putU16(out, folder.files.size());
    for (const auto& [name, child] : folder.folders) {
        // The offset counts from the start of the parent node, not of the archive.
        putU32(out, child.offset - folder.offset);
        out.append(name).push_back('\0');
    }
    // The data of the files below a folder comes before the folder's own, as
    // the directory is walked.
    std::string children;
    // The child nodes are built aside: their files must take their sectors first, yet their bytes
    // follow this folder's file entries.
    for (const auto& [name, child] : folder.folders)
        writeNode(child, children, sector, order);
    for (const auto& [name, file] : folder.files) {
        putU32(out, sector);
        putU32(out, file->bytes.size());
        out.append(name).push_back('\0');
        order.push_back(file);
        // A file of 2049 bytes takes two sectors; an empty one takes none and shares its sector
        // number with the next file.
        sector += sectorsOf(static_cast<std::uint32_t>(file->bytes.size()));
    }
    out += children;
}

} // namespace

bool buildPackArchive(const std::vector<PackFile>& files, std::string& archive, std::string& error)
{
    Folder root;
    for (const PackFile& file : files) {
        if (file.bytes.size() > 0xFFFFFFFFu) {
            error = "file too large: \"" + file.path + "\"";
            return false;
        }
        if (!addFile(root, file, error))
            return false;
    }
    std::size_t directorySize = layOut(root, kPackRootNode, error);
    if (directorySize == 0)
        return false;
    if (directorySize > 0xFFFFFFFFu) {
        error = "the directory would reach 4 GiB";
        return false;
    }

    std::uint64_t sector = sectorsOf(static_cast<std::uint32_t>(directorySize));
    std::string directory;
    // layOut counted from kPackRootNode, so the bytes put before the root node must be exactly
    // that many.
    directory.push_back('\0');
    putU32(directory, directorySize);
    std::vector<const PackFile*> order;
    writeNode(root, directory, sector, order);
    if (sector * kSectorSize >= 0x100000000u) {
        error = "the archive would reach 4 GiB";
        return false;
    }

    // The failure returns all come before this point, so a refused build leaves the caller's
    // archive as it was.
    archive = std::move(directory);
    archive.resize(std::size_t{sectorsOf(static_cast<std::uint32_t>(directorySize))} * kSectorSize, '\0');
    for (const PackFile* file : order) {
        archive += file->bytes;
        // Padding to a whole sector makes the next file start at the sector writeNode recorded for
        // it.
        archive.resize((archive.size() + kSectorSize - 1) / kSectorSize * kSectorSize, '\0');
    }
    return true;
}

} // namespace kesto
