/*
 * Runs work in a child process and reports how it ended. runChildProcess spawns a program with its
 * output sent to files in a temporary folder, waits for it and reads the files back, while
 * runInForkedProcess runs a function in a copy of this process. Both leave the status at -1 unless
 * the child exited by itself.
 */
#include "tests/support/child_process.h"

#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kesto::test {

ToolRun runChildProcess(const std::string& program, const std::vector<std::string>& args,
                        const std::vector<std::string>& environment, const std::string& workingDirectory)
{
    TempFolder outputs;
    std::string outPath = outputs.pathOf("out");
    std::string errPath = outputs.pathOf("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Files, unlike pipes, need no reader while the child runs, so much output cannot block it.
    // They are opened before the change of directory.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    // argv needs writable strings. The pointers are taken once the vector is complete, since its
    // growth would move the strings.
    std::vector<std::string> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // The caller's entries come first, so that a lookup from the front finds them before an
    // inherited variable of the same name.
    std::vector<std::string> variables(environment);
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    ToolRun run;
    pid_t child = 0;
    // A failed spawn returns an error number and skips the wait, which leaves the status at -1.
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) == child && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
        run.peakMemoryKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = outputs.read("out");
    run.err = outputs.read("err");
    return run;
}

ToolRun runInForkedProcess(const std::function<void()>& body)
{
    ToolRun run;
    pid_t child = fork();
    if (child == 0) {
        body();
        // _exit runs no exit handlers and does not flush the stdio buffers copied from the parent,
        // whose content would otherwise appear twice.
        _exit(0);
    }
    int status = 0;
    // The test for a positive id matters: after a failed fork the id is -1, and waitpid(-1) would
    // wait for any child.
    if (child > 0 && waitpid(child, &status, 0) == child) {
        if (WIFEXITED(status))
            run.status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            run.signal = WTERMSIG(status);
    }
    return run;
}

} // namespace kesto::test
