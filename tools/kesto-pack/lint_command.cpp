/*
 * Checks the given files in turn and prints their problems to standard output, while the closing
 * count goes back through the error string. The engine's names are registered once, before the
 * first document is checked against them.
 */
#include "app/startup.h"
#include "core/startup_hooks.h"
#include "tools/kesto-pack/commands.h"
#include "tools/kesto-pack/document_lint.h"
#include "tools/kesto-pack/host_files.h"

#include <cstdio>

namespace kesto::pack {

bool lintCommand(const std::vector<std::string>& args, std::string& error)
{
    // The names the engine of this build registers, as the game registers them.
    registerNames();
    std::size_t failing = 0;
    for (const std::string& path : args) {
        std::string bytes;
        std::string readError;
        // An unreadable file becomes a document with one problem, so the remaining files are still
        // checked.
        std::vector<std::string> problems =
            readHostFile(path, bytes, readError) ? lintDocument(path, bytes) : std::vector<std::string>{readError};
        for (const std::string& problem : problems)
            std::printf("%s\n", problem.c_str());
        // Counts documents, not problems: five problems in one of three files give "1 of 3".
        failing += problems.empty() ? 0 : 1;
    }
    if (failing == 0)
        return true;
    error = std::to_string(failing) + " of " + std::to_string(args.size()) + " documents have problems";
    return false;
}

} // namespace kesto::pack
