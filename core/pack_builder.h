#pragma once

#include <string>
#include <vector>

namespace kesto {

// One file to store in a pack archive: its path below the folder the archive
// is mounted from, with '\' between the names, and its bytes as stored.
struct PackFile {
    std::string path;
    std::string bytes;
};

// Lays the files out as a pack archive that the file layer mounts: the
// directory first, then each file's data from a sector boundary on, in the
// order the directory is walked. False, with a one-line reason in `error`,
// when a path is empty, has an empty name or a NUL byte, is given twice, or
// when a folder holds more than 65535 entries of a kind or the archive would
// reach 4 GiB.
bool buildPackArchive(const std::vector<PackFile>& files, std::string& archive, std::string& error);

} // namespace kesto
