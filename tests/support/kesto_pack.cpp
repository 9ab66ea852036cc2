/*
 * Runs kesto-pack as a child process; for an archive it first writes the files into a temporary
 * tree that lasts until the tool has finished.
 */
#include "tests/support/kesto_pack.h"

#include "tests/support/temp_folder.h"

namespace kesto::test {

ToolRun runKestoPack(const std::vector<std::string>& args)
{
    return runChildProcess(KESTO_PACK_PROGRAM, args);
}

bool buildArchive(const TempFolder& folder, const std::string& archive, const DataFiles& files)
{
    TempFolder tree;
    for (const auto& [path, bytes] : files)
        tree.write(path, bytes);
    return runKestoPack({"build", folder.pathOf(archive), tree.path()}).status == 0;
}

} // namespace kesto::test
