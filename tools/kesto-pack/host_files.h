#pragma once

#include <string>

namespace kesto::pack {

// Whole files of the host, by host path. On failure `error` gets a one-line
// reason, the system's where it has one. Only regular files are read: a
// folder, a FIFO or a device is refused before any byte is read, and so is a
// file of 4 GiB or more (every format here counts its bytes in 32 bits).
bool readHostFile(const std::string& path, std::string& bytes, std::string& error);
// Writes a temporary file beside the path and renames it over the path, so a
// failed write leaves the old file as it was.
bool writeHostFile(const std::string& path, const std::string& bytes, std::string& error);

} // namespace kesto::pack
