/*
 * Loads flipbooks ahead of use, hands addresses to the system's opener and looks up actor
 * templates. The two actions that may wait own a heap object through the state slot, a shared
 * pointer or a path string. A null slot means a first run; a filled one means a load is in
 * progress and the run only polls it. Whichever path ends the wait, finishing or cancelling, must
 * delete the object and clear the slot.
 */
#include "actions/system_actions.h"

#include "core/array_allocation.h"
#include "core/bool_attribute.h"
#include "core/file_loader.h"
#include "core/machine_hooks.h"
#include "core/shared_ptr.h"
#include "core/xml_element.h"
#include "core/xml_text.h"
#include "platform/text/string_table.h"
#include "scene/characters/actor_template.h"
#include "scene/sprites/flipbook_cache.h"
#include "script/action_registry.h"

#include <cstdint>
#include <string>

namespace kesto::actions {
namespace {

// The longest data-file path the opener reads, folder included.
constexpr std::size_t kMaxOpenPath = 267;

} // namespace

CacheObject::CacheObject(const XmlElement* element)
    : object(element->readText("object")), lock(getBoolAttribute(element, "lock", false))
{
    // The default folder applies only when the attribute is absent; one that is present but empty
    // is parsed as it stands.
    const char* folder = element->findAttribute("path");
    path.parse(folder ? folder : "objects");
}

int CacheObject::run(Context* context, void** state)
{
    if (!*state) {
        std::string folder = path.evaluate(*context);
        std::string name = object.evaluate(*context);
        holdFlipbook(folder, name, lock);
        // With no flipbook, or one already loaded, there is nothing to wait for: the slot stays
        // null and the action ends in this run.
        SharedPtr<Flipbook> flipbook = getFlipbook(folder, name);
        if (!flipbook || !flipbook->isLoading())
            return kActionDone;
        *state = new SharedPtr<Flipbook>(std::move(flipbook));
    }
    // The shared pointer in the slot is a reference of its own, so the flipbook stays alive during
    // the wait even if other holders let it go.
    auto* loading = static_cast<SharedPtr<Flipbook>*>(*state);
    if ((*loading)->isLoading())
        return kActionSuspend;
    cancel(context, state);
    return kActionDone;
}

// Also the normal end of a wait, called from run. Deleting a null pointer does nothing, so an
// empty slot is allowed.
void CacheObject::cancel(Context*, void** state)
{
    delete static_cast<SharedPtr<Flipbook>*>(*state);
    *state = nullptr;
}

OpenUrl::OpenUrl(const XmlElement* element)
    : url(element->readText("url")), filename(element->readText("filename"))
{
    // "child" is read only when "key" is absent; an empty "key" still takes precedence.
    const char* keyText = element->findAttribute("key");
    key.parse(keyText ? keyText : element->readText("child"));
}

int OpenUrl::run(Context* context, void** state)
{
    if (*state)
        return finishReading(state);
    // The source is chosen by which expression was given, not by its value: a "url" that evaluates
    // to an empty text opens nothing and does not fall back to the key.
    if (!filename.isEmpty())
        return startReading(*context, state);
    std::string target;
    if (!url.isEmpty()) {
        target = url.evaluate(*context);
    } else {
        std::string name = key.evaluate(*context);
        StringTable& table = StringTable::instance();
        if (table.hasString(name))
            target = utf16ToUtf8(table.entry(name).text);
    }
    if (!target.empty())
        Machine::openWithShell(target);
    return kActionDone;
}

int OpenUrl::startReading(const Context& context, void** state) const
{
    // The folder prefix takes 10 of the 267 characters allowed, which leaves 257 for the evaluated
    // file name. A longer path ends the action without a request.
    std::string path = "kesto_win\\" + filename.evaluate(context);
    if (path.size() > kMaxOpenPath)
        return kActionDone;
    LoadOptions options;
    options.looseFirst = true;
    // The slot is filled only for a pending request, so a filled slot tells run that there is a
    // result to fetch.
    if (FileLoader::request(options, path.c_str()) != kLoadPending)
        return kActionDone;
    *state = new std::string(std::move(path));
    return kActionSuspend;
}

int OpenUrl::finishReading(void** state)
{
    auto* path = static_cast<std::string*>(*state);
    void* raw = nullptr;
    void* data = nullptr;
    std::uint32_t size = 0;
    int result = FileLoader::fetch(path->c_str(), &raw, &data, &size);
    if (result == kLoadPending)
        return kActionSuspend;
    // The path is needed for each fetch, so it is released only once the result is no longer
    // pending, and before the failure test so that a failed load frees it too.
    delete path;
    *state = nullptr;
    if (result != kLoadDone)
        return kActionDone;
    // The bytes carry no terminator: the text ends at the file's size.
    std::string text(static_cast<const char*>(data), size);
    // `raw` is the block to free and `data` the place where the bytes are read, so the text has to
    // be copied out before this call.
    freeArray(raw);
    // Cuts at the first line break: "abc\r\ndef" gives "abc". Without a break, find_first_of
    // returns npos and the whole text is used.
    Machine::openWithShell(text.substr(0, text.find_first_of("\r\n")));
    return kActionDone;
}

void OpenUrl::cancel(Context*, void** state)
{
    auto* path = static_cast<std::string*>(*state);
    if (!path)
        return;
    // The loader is told by path, so this has to come before the string is deleted.
    FileLoader::cancel(path->c_str());
    delete path;
    *state = nullptr;
}

CreateActor::CreateActor(const XmlElement* element)
    : templateName(element->readText("template")), start(element->readText("start")),
      createActions(element->readText("create_actions"), false),
      destroyActions(element->readText("destroy_actions"), false)
{
}

int CreateActor::run(Context* context, void**)
{
    start.resolve(*context);
    SharedPtr<ActorTemplate> actorTemplate;
    findActorTemplate(templateName.evaluate(*context), actorTemplate);
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerSystemActions()
{
    using namespace actions;
    registerAction("cache_object", createFromElement<CacheObject>);
    registerAction("open_url", createFromElement<OpenUrl>);
    registerAction("create_actor", createFromElement<CreateActor>);
}

} // namespace kesto
