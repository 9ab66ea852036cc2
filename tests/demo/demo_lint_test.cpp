// Every document of the demo game, checked by kesto-pack lint against the
// names the engine of this build registers. The names the demo uses that the
// engine does not register yet are listed here with the issue that brings
// them; the list must end empty, and a name that lands must leave it.

#include "tests/support/kesto_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

struct MissingName {
    std::string what;
    std::string name;
    const char* issue;
};

// What the demo's documents name and the engine does not register yet.
const std::vector<MissingName>& knownMissing()
{
    static const std::vector<MissingName> names = {
        // The scene actions of backgrounds and cursors are in no issue yet.
        {"action", "set_background", "no issue yet (background actions)"},
        {"action", "set_cursor_mode", "no issue yet (cursor and pointer actions)"},
    };
    return names;
}

std::vector<std::string> demoDocuments()
{
    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTO_DEMO_SOURCE "/kesto_win"))
        if (entry.is_regular_file())
            documents.push_back(entry.path().string());
    return documents;
}

TEST(DemoDocuments, NameOnlyWhatTheEngineRegistersOrWhatALandingIssueBrings)
{
    std::vector<std::string> documents = demoDocuments();
    ASSERT_GE(documents.size(), 12u);
    std::vector<std::string> args{"lint"};
    args.insert(args.end(), documents.begin(), documents.end());
    ToolRun run = runKestoPack(args);

    std::set<std::pair<std::string, std::string>> reported;
    const std::regex unknown(R"re(^.+:\d+: unknown (element|action|sprite kind) "([^"]+)".*$)re");
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, unknown)) << "not a missing name: " << line;
        reported.insert({match[1], match[2]});
    }
    for (const auto& [what, name] : reported) {
        bool listed = false;
        for (const MissingName& missing : knownMissing())
            listed = listed || (missing.what == what && missing.name == name);
        EXPECT_TRUE(listed) << what << " \"" << name << "\" is used by the demo and registered nowhere";
    }
    for (const MissingName& missing : knownMissing())
        EXPECT_TRUE(reported.count({missing.what, missing.name}))
            << missing.what << " \"" << missing.name << "\" (" << missing.issue
            << ") is registered now: take it off the list";
    EXPECT_EQ(run.status, knownMissing().empty() ? 0 : 1) << run.err;
}

} // namespace
} // namespace kesto::test
