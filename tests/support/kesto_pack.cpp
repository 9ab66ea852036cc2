#include "tests/support/kesto_pack.h"

#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kesto::test {

ToolRun runKestoPack(const std::vector<std::string>& args)
{
    TempFolder outputs;
    std::string outPath = outputs.pathOf("out");
    std::string errPath = outputs.pathOf("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::string program = KESTO_PACK_PROGRAM;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ToolRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = outputs.read("out");
    run.err = outputs.read("err");
    return run;
}

bool buildArchive(const TempFolder& folder, const std::string& archive, const DataFiles& files)
{
    TempFolder tree;
    for (const auto& [path, bytes] : files)
        tree.write(path, bytes);
    return runKestoPack({"build", folder.pathOf(archive), tree.path()}).status == 0;
}

} // namespace kesto::test
