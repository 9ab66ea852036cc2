/*
 * Keeps the process-wide machine record, default values until someone fills it.
 */
#include "platform/render/renderer_machine.h"

namespace kesto {

RendererMachine& rendererMachine()
{
    static RendererMachine machine;
    return machine;
}

} // namespace kesto
