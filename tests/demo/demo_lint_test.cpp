// Every document of the demo game, checked by kesto-pack lint against the
// names the engine of this build registers: the engine skips names it does
// not know without a word, so a typo in the demo would otherwise hide.

#include "tests/support/kesto_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kesto::test {
namespace {

// Credits files are plain text, not documents.
std::vector<std::string> demoDocuments()
{
    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTO_DEMO_SOURCE "/kesto_win"))
        if (entry.is_regular_file() && entry.path().extension() != ".txt")
            documents.push_back(entry.path().string());
    return documents;
}

TEST(DemoDocuments, NameOnlyWhatTheEngineRegisters)
{
    std::vector<std::string> documents = demoDocuments();
    ASSERT_GE(documents.size(), 12u);
    std::vector<std::string> args{"lint"};
    args.insert(args.end(), documents.begin(), documents.end());
    ToolRun run = runKestoPack(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "names no registry accepts";
}

} // namespace
} // namespace kesto::test
