/*
 * Owns the host in use and creates the null host on first demand if none has been installed.
 */
#include "platform/compat/host.h"

#include "platform/compat/host_null.h"

#include <memory>

namespace compat {
namespace {

std::unique_ptr<Host>& installed()
{
    static std::unique_ptr<Host> current;
    return current;
}

} // namespace

Host& host()
{
    if (!installed())
        installed().reset(makeNullHost());
    return *installed();
}

void installHost(Host* newHost)
{
    // The previous host is destroyed here, so references to it end.
    installed().reset(newHost);
}

} // namespace compat
