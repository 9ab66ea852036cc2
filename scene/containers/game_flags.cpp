#include "scene/containers/game_flags.h"

namespace kesto {
namespace {

GameFlagTests& flagTests()
{
    static GameFlagTests tests;
    return tests;
}

} // namespace

void registerGameFlagTests(const GameFlagTests& tests)
{
    flagTests() = tests;
}

bool activeGameFlagIsSet(std::string_view flagName)
{
    return flagTests().activeIsSet && flagTests().activeIsSet(flagName);
}

bool documentGameFlagIsSet(std::string_view flagName)
{
    return flagTests().documentIsSet && flagTests().documentIsSet(flagName);
}

} // namespace kesto
