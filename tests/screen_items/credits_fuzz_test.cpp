// Credits files come from the data folder: every truncation and seeded
// mutations (invalid UTF-8 among them) of valid files must read without
// reading outside their bytes (each input sits in an allocation of exactly
// its size; the sanitizer build checks every access) and without losing
// the line count.

#include "screen_items/credits_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

const std::vector<std::string>& corpus()
{
    static const std::vector<std::string> files = {
        "\xEF\xBB\xBF[Credits]\r\nDesign|Ann\r\n\r\n  [Sound] | Bo  \rCy|Dee|Eve\nLast",
        "[Art]\n]x[|[y]z|\r\r\n\n\t|\t",
        "caf\xC3\xA9|\xF0\x9F\x8E\xB5 \xE2\x82\xAC\r\n[\xE6\x97\xA5\xE6\x9C\xAC]",
        "\xEF\xBB\xBF",
    };
    return files;
}

std::size_t lineEnds(const std::string& bytes)
{
    std::size_t ends = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' ? i == 0 || bytes[i - 1] != '\r' : bytes[i] == '\r')
            ++ends;
    return ends;
}

std::vector<CreditLine> parseExactly(const std::string& bytes)
{
    auto input = std::make_unique<char[]>(std::max<std::size_t>(bytes.size(), 1));
    std::memcpy(input.get(), bytes.data(), bytes.size());
    return parseCredits(input.get(), bytes.size());
}

TEST(CreditsFuzz, EveryTruncationReads)
{
    for (const std::string& file : corpus())
        for (std::size_t length = 0; length <= file.size(); ++length) {
            std::string bytes = file.substr(0, length);
            std::vector<CreditLine> lines = parseExactly(bytes);
            // Cut signatures and sequences may swallow no line end: ends are
            // single bytes no sequence continues with.
            EXPECT_EQ(lines.size(), lineEnds(bytes) + 1) << length;
        }
}

TEST(CreditsFuzz, RandomMutationsNeverReachOutside)
{
    std::mt19937 random(20240717);
    const char interesting[] = {'\r', '\n', '|', '[', ']', ' ', '\t', '\0', '\xEF', '\xC3', '\xF0', '\x80', '\xFF'};
    for (const std::string& file : corpus()) {
        for (int round = 0; round < 1500; ++round) {
            std::string bytes = file;
            int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                char value = random() % 2 ? interesting[random() % sizeof interesting]
                                          : static_cast<char>(random() % 256);
                bytes[random() % bytes.size()] = value;
            }
            if (random() % 3 == 0)
                bytes.resize(random() % (bytes.size() + 1));
            std::vector<CreditLine> lines = parseExactly(bytes);
            ASSERT_FALSE(lines.empty());
            for (const CreditLine& line : lines)
                EXPECT_LE(line.text.size() + line.sideText.size(), bytes.size());
        }
    }
}

} // namespace
} // namespace kesto
