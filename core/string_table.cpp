#include "core/string_table.h"

namespace kesto {
namespace {

std::string requested;

} // namespace

bool StringTable::poll()
{
    return loading;
}

void StringTable::requestLanguage(const std::string& code)
{
    requested = code;
}

void StringTable::release()
{
    requested.clear();
}

const std::string& StringTable::requestedLanguage()
{
    return requested;
}

} // namespace kesto
