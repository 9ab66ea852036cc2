// kesto-pack: builds, lists and extracts pack archives, scrambles documents,
// makes compressed blobs and checks documents, with the engine's own code.
// Exit status 0 on success, 1 with a one-line message on standard error on
// any failure.

#include "tools/kesto-pack/commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One row of the command table. The argument bounds are inclusive and exclude the program and
// command names; they are what lets a command index its arguments without checking.
struct Command {
    const char* name;
    const char* arguments;
    std::size_t minArguments;
    std::size_t maxArguments;
    bool (*run)(const std::vector<std::string>&, std::string&);
};

// The largest size_t, so the upper bound check cannot fail.
constexpr std::size_t kAny = static_cast<std::size_t>(-1);

// Both scramble and unscramble run the same function. The usage text follows the order of these
// rows.
const Command kCommands[] = {
    {"build", "OUT.aeg DIR", 2, 2, kesto::pack::buildCommand},
    {"list", "ARCHIVE", 1, 1, kesto::pack::listCommand},
    {"extract", "ARCHIVE PATH OUT", 3, 3, kesto::pack::extractCommand},
    {"scramble", "IN OUT", 2, 2, kesto::pack::scrambleCommand},
    {"unscramble", "IN OUT", 2, 2, kesto::pack::scrambleCommand},
    {"blob", "IN OUT", 2, 2, kesto::pack::blobCommand},
    {"unblob", "IN OUT", 2, 2, kesto::pack::unblobCommand},
    {"lint", "FILE...", 1, kAny, kesto::pack::lintCommand},
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "kesto-pack: %s\n", message.c_str());
    return 1;
}

std::string usage()
{
    std::string text = "usage:";
    for (const Command& command : kCommands)
        text += std::string(" kesto-pack ") + command.name + " " + command.arguments + ";";
    // Every row ends in a semicolon, so the last one is dropped here; the table must not be empty.
    text.pop_back();
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return fail(usage());
    std::string name = argv[1];
    // Skips the program name and the command: "kesto-pack list a.aeg" leaves one argument. The
    // range is valid only because argc is at least 2 here.
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (name != command.name)
            continue;
        if (args.size() < command.minArguments || args.size() > command.maxArguments)
            return fail(std::string("usage: kesto-pack ") + command.name + " " + command.arguments);
        std::string error;
        // A command that returns false must have set the error, since that text is all the user
        // sees on standard error.
        return command.run(args, error) ? 0 : fail(error);
    }
    return fail("unknown command \"" + name + "\"; " + usage());
}
