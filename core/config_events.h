#pragma once

#include "core/event_policy.h"

namespace kesto {

class XmlElement;

// Fired once the system configuration document is parsed; every section
// reader takes its own section from the root.
struct EventLoadSysConfigArgListType {
    using Policy = Dispatcher;
    XmlElement* root = nullptr;
};

} // namespace kesto
