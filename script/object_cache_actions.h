#pragma once

#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

namespace actions {

// "purge_object_cache": lets go of the flipbooks held for a later screen.
class PurgeObjectCache : public Action {
public:
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}
};

// "cache_string": renders the string-table text of the key now, so that its
// first drawing needs no layout.
class CacheString : public Action {
public:
    explicit CacheString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression key_;
};

// "cache_screen": starts loading the screen in the preload list, unless it
// is already there, and waits until it has loaded its files. The state slot
// holds the preloading layer; the wait ends as well when that layer leaves
// the preload list, which may destroy it.
class CacheScreen : public Action {
public:
    explicit CacheScreen(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override { *state = nullptr; }

private:
    NameExpression screen_;
};

} // namespace actions

// Registers "purge_object_cache", "cache_string" and "cache_screen".
void registerObjectCacheActions();

} // namespace kesto
