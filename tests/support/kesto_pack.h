#pragma once

#include "tests/support/child_process.h"

#include <string>
#include <utility>
#include <vector>

namespace kesto::test {

class TempFolder;

// Runs the kesto-pack program of this build with the arguments.
ToolRun runKestoPack(const std::vector<std::string>& args);

// Files of a data tree: the path below the tree (with '/', e.g.
// "kesto_win/x/a.kls") and the bytes as the author wrote them.
using DataFiles = std::vector<std::pair<std::string, std::string>>;

// Builds a pack archive at the path inside the folder with kesto-pack, from
// a tree of the files made for the purpose; answers whether the tool succeeded.
bool buildArchive(const TempFolder& folder, const std::string& archive, const DataFiles& files);

} // namespace kesto::test
