#include "tests/support/document_fuzz.h"

#include "tests/support/xml_documents.h"

#include <random>

namespace kesto::test {

void forEachDamagedDocument(const std::string& text, std::uint32_t seed,
                            const std::function<void(const std::string& stored)>& exercise)
{
    for (std::size_t length = 0; length < text.size(); ++length)
        exercise(scrambledDocument(text.substr(0, length)));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> position(0, text.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 300; ++round) {
        if (round % 3 == 0) {
            std::string stored = scrambledDocument(text);
            stored[position(random)] = static_cast<char>(byte(random));
            exercise(stored);
            continue;
        }
        std::string damaged = text;
        int changes = 1 + round % 4;
        for (int i = 0; i < changes; ++i)
            damaged[position(random)] = static_cast<char>(byte(random));
        exercise(scrambledDocument(damaged));
    }
}

} // namespace kesto::test
