#pragma once

#include "scene/script/action_list_ref.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

namespace kesto {

struct XmlElement;

// Actions of no other family: load a flipbook ahead of use, hand an address
// or a file to the system's opener, name an actor template.
namespace actions {

// "cache_object": gets the flipbook "object" of the folder "path" ("objects"
// when absent) into the object cache, where "lock" keeps it past a purge,
// and holds the list until its pages are in. The slot holds the flipbook
// while it loads.
class CacheObject : public Action {
public:
    explicit CacheObject(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override;

    NameExpression path;
    NameExpression object;
    bool lock;
};

// "open_url": opens the first line of the data file "filename", else the
// address "url", else the current language's text of "key" (or "child"),
// with the program the system associates with it. The slot holds the data
// file's path while it is read.
class OpenUrl : public Action {
public:
    explicit OpenUrl(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void** state) override;

    NameExpression url;
    NameExpression filename;
    NameExpression key;

private:
    int startReading(const Context& context, void** state) const;
    static int finishReading(void** state);
};

// "create_actor": looks the actor template up; creating actors from
// templates is not part of the engine, so nothing more happens.
class CreateActor : public Action {
public:
    explicit CreateActor(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    NameExpression templateName;
    ObjectRef start;
    ActionListRef createActions;
    ActionListRef destroyActions;
};

} // namespace actions

// Registers "cache_object", "open_url" and "create_actor".
void registerSystemActions();

} // namespace kesto
