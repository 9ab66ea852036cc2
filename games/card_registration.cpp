#include "games/card_registration.h"

#include "core/app_events.h"
#include "core/startup_hooks.h"
#include "games/card_tables.h"

namespace kesto {

void connectCardGameHooks()
{
    // By shutdown the layers, with every game, stack and card, are gone.
    connectForProcess<EventShutdownArgListType>([](const EventShutdownArgListType&) { cards::clearCardTables(); });
}

} // namespace kesto
