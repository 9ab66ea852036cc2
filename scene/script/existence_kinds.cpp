/*
 * Keeps one test function for each kind in a table indexed by the enum's value, so the caller
 * needs no knowledge of the owning subsystems.
 */
#include "scene/script/existence_kinds.h"

#include <array>
#include <cstddef>

namespace kesto {
namespace {

std::array<ExistenceTest, 2>& existenceTests()
{
    // Created on first use, so registering from another file's static initialiser works; the
    // entries start as null. The size must grow with ExistenceKind, whose values index it
    // unchecked.
    static std::array<ExistenceTest, 2> tests{};
    return tests;
}

} // namespace

void registerExistenceKind(ExistenceKind kind, ExistenceTest test)
{
    existenceTests()[static_cast<std::size_t>(kind)] = test;
}

bool existsOfKind(ExistenceKind kind, const std::string& name)
{
    ExistenceTest test = existenceTests()[static_cast<std::size_t>(kind)];
    return test && test(name);
}

} // namespace kesto
