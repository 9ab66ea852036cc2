#include "platform/compat/paths.h"

namespace compat {

std::string toWinPath(const std::string& hostPath)
{
    std::string out = "Z:";
    for (char c : hostPath)
        out.push_back(c == '/' ? '\\' : c);
    if (out.size() == 2)
        out.push_back('\\');
    return out;
}

} // namespace compat
