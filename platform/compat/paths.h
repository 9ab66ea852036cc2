#pragma once

// Paths as the engine writes them and as the host file system takes them.
//
// The engine writes paths with '\' (either separator is accepted) and names the
// root of the host file system as drive Z:, so "Z:\home\me\x" is "/home/me/x";
// a path starting with a separator is on that drive too. Other drive letters
// do not exist. Names are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace compat {

// The host path of an engine path, or nothing when the path names a drive
// other than Z:. Where the exact name of a component does not exist, an
// existing entry of the same directory whose name differs only in the case of
// ASCII letters stands in for it (the byte-wise smallest when several do), so
// a file written as "Data\Level.kls" is found as "data/level.kls". Components
// that do not exist in any case are kept as written.
std::optional<std::string> toHostPath(std::string_view enginePath);

// The engine form of a host path: '/' becomes '\' and an absolute path gets
// the drive "Z:".
std::string toEnginePath(std::string_view hostPath);

} // namespace compat
