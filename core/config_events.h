#pragma once

#include "core/event_policy.h"

namespace kesto {

struct XmlElement;

// Fired once the system configuration has been parsed; each configuration
// section reader looks for its own section among the root's children.
struct EventLoadSysConfigArgListType {
    using Policy = Dispatcher;
    XmlElement* root = nullptr;
};

} // namespace kesto
