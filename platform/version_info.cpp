/*
 * Keeps the product name, a placeholder until a caller overwrites it.
 */
#include "platform/version_info.h"

namespace kesto {

std::u16string& productName()
{
    static std::u16string name = u"KestoProductName";
    return name;
}

} // namespace kesto
