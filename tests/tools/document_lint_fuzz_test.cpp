// The data tool's check of documents on damaged data: the demo's documents,
// truncated, with bytes replaced and with structural damage (extreme
// numbers, elements repeated or nested 20,000 deep, attributes left out),
// checked with every name of the engine registered. The check always ends,
// without reading outside a buffer (the sanitizer build runs this too), and
// each line it answers names the document.

#include "app/startup.h"
#include "tests/support/document_fuzz.h"
#include "tools/kesto-pack/document_lint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kesto::pack {
namespace {

TEST(DocumentLintFuzz, DamagedDemoDocumentsAreCheckedToTheirEnd)
{
    registerNames();
    const std::filesystem::path source = std::filesystem::path(KESTO_DEMO_SOURCE) / "kesto_win";
    std::vector<std::string> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            documents.push_back(entry.path().lexically_relative(source).generic_string());
    std::sort(documents.begin(), documents.end());
    std::uint32_t seed = 2029;
    for (const std::string& document : documents) {
        std::ifstream file(source / document, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        // The tool is given the path as its user typed it.
        std::string path = "kesto_win/" + document;
        SCOPED_TRACE(path);
        test::forEachDamagedPlainDocument(text.str(), seed++, [&path](const std::string& damaged) {
            for (const std::string& line : lintDocument(path, damaged))
                EXPECT_EQ(line.compare(0, path.size(), path), 0) << line;
        });
    }
}

} // namespace
} // namespace kesto::pack
