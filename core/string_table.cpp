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

std::u16string StringTable::lookupTitle(std::string_view)
{
    // No string table document is read yet, so no language has a title.
    return {};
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
