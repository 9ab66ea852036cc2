/*
 * Refuses capture by case-sensitive match: the adapter text anywhere in the description, the maker
 * only at its start.
 */
#include "platform/render/capture_support.h"

#include "platform/render/renderer_machine.h"

namespace kesto {

bool captureWorks(std::string_view adapterDescription)
{
    return adapterDescription.find("G31 Express Chipset") == std::string_view::npos &&
           rendererMachine().manufacturer.rfind("Apple", 0) != 0;
}

} // namespace kesto
