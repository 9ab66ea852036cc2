#include "platform/render/capture_support.h"

#include "platform/system_info.h"

#include <cstring>

namespace kesto {

bool captureWorks(std::string_view adapterDescription)
{
    return adapterDescription.find("G31 Express Chipset") == std::string_view::npos &&
           std::strncmp(systemInformation().manufacturer, "Apple", 5) != 0;
}

} // namespace kesto
