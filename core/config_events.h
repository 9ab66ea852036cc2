#pragma once

#include "core/event_policy.h"

namespace kesto {

struct XmlElement;
class XmlWriter;

// The configuration events. Each configuration section reader looks for its
// own section among the children of the roots it is given; a root is null
// when its document could not be read.

// Fired once the system configuration has been parsed, before the user's
// configuration is requested (its folder comes from the "user_path" section).
struct EventLoadSysConfigArgListType {
    using Policy = Dispatcher;
    XmlElement* root = nullptr;
};

// Fired once both documents are there: the system configuration and the
// user's configuration (or the shipped default standing in for it).
struct EventLoadConfigArgListType {
    using Policy = Dispatcher;
    XmlElement* sysRoot = nullptr;
    XmlElement* userRoot = nullptr;
};

// Fired while the user's configuration is written, with the writer inside
// the element "config"; each listener writes its own section element.
struct EventSaveConfigArgListType {
    using Policy = Dispatcher;
    XmlWriter* writer = nullptr;
};

} // namespace kesto
