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

// "cache_cursor": loads the cursor named by "mode", or by the sprite the
// action runs for, into the cursor cache; with "lock" it stays there until
// shutdown.
class CacheCursor : public Action {
public:
    explicit CacheCursor(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

private:
    NameExpression mode_;
    bool lock_;
};

} // namespace actions

// Registers "cache_cursor", "cache_screen", "cache_string" and
// "purge_object_cache".
void registerObjectCacheActions();

} // namespace kesto
