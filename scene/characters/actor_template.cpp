/*
 * Reads each actor file once and hands the result out by name. An actor_template element finds or
 * creates the template for its file, then reports its load step until the file has been read,
 * which holds the document walk. Two maps share ownership: byFile lets names share an object,
 * byName answers findActorTemplate. Both are emptied at shutdown.
 */
#include "scene/characters/actor_template.h"

#include "core/app_events.h"
#include "core/bool_attribute.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/file_loader.h"
#include "core/startup_hooks.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/sprites/flipbook_cache.h"

#include <cstring>
#include <utility>

namespace kesto {
namespace {

struct NamedTemplate {
    // The container whose document declared the name; only recorded.
    SpriteContainer* owner = nullptr;
    SharedPtr<ActorTemplate> actorTemplate;
};

struct ActorTemplates {
    std::map<std::string, SharedPtr<ActorTemplate>, std::less<>> byFile;
    std::map<std::string, NamedTemplate, std::less<>> byName;
};

ActorTemplates& actorTemplates()
{
    static ActorTemplates templates;
    return templates;
}

const SharedPtr<ActorTemplate>& emptyTemplate()
{
    static const SharedPtr<ActorTemplate> empty(new ActorTemplate());
    return empty;
}

// Declares the template on the first call; every call reports its load step,
// so the document walk waits until its file has been read.
bool beginActorTemplate(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    // The slot keeps the template between calls for one element, so only the first call declares
    // it. The raw pointer stays valid because byFile holds a reference.
    if (!*userData) {
        ActorTemplates& templates = actorTemplates();
        std::string file = element->readText("file");
        std::string name = element->readText("name");
        SharedPtr<ActorTemplate>& shared = templates.byFile[file];
        // Two names for one file get the same object, which carries the name declared first;
        // read() uses that name as the default flipbook path.
        if (!shared)
            shared = SharedPtr<ActorTemplate>(new ActorTemplate(file, name));
        templates.byName[name] = NamedTemplate{container, shared};
        *userData = shared.get();
    }
    return static_cast<ActorTemplate*>(*userData)->loadStep();
}

void onActorTemplateShutdown(const EventShutdownArgListType&)
{
    ActorTemplates& templates = actorTemplates();
    templates.byName.clear();
    templates.byFile.clear();
}

} // namespace

ActorTemplate::ActorTemplate(std::string fileStem, std::string templateName)
    : name(std::move(templateName)), file(std::move(fileStem))
{
    // Any result but pending leaves nothing to wait for: loadStep then answers false at once and
    // the template keeps its defaults. The path is built from file, which is already set here.
    pending_ = FileLoader::request(defaultLoadOptions(), dataFilePath().c_str()) == kLoadPending;
}

ActorTemplate::~ActorTemplate()
{
    if (pending_)
        FileLoader::cancel(dataFilePath().c_str());
}

std::string ActorTemplate::dataFilePath() const
{
    return "kesto_win\\actors\\" + file + ".kls";
}

bool ActorTemplate::loadStep()
{
    if (!pending_)
        return false;
    XmlElement* root = nullptr;
    if (!fetchXmlDocument(dataFilePath().c_str(), root))
        return true;
    // Cleared once the request is answered, so the destructor does not cancel it and later steps
    // do not fetch again. A null root still ends the wait.
    pending_ = false;
    if (root) {
        read(root);
        freeXmlDocument(root);
    }
    return false;
}

void ActorTemplate::read(const XmlElement* root)
{
    for (const XmlElement* child = root->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "physics") == 0) {
            gravity = getBoolAttribute(child, "gravity", false);
            collision = getBoolAttribute(child, "collision", false);
        } else if (std::strcmp(child->name, "movement") == 0) {
            child->readFloat("speed", speed, 0.0f);
        } else if (std::strcmp(child->name, "anim") == 0) {
            const char* path = child->findAttribute("path");
            // A repeated animation name replaces the earlier flipbook.
            anims[child->readText("name")] = getFlipbook(path ? path : name, child->readText("object"));
        }
    }
}

void findActorTemplate(std::string_view name, SharedPtr<ActorTemplate>& handle)
{
    const ActorTemplates& templates = actorTemplates();
    auto entry = templates.byName.find(name);
    handle = entry != templates.byName.end() ? entry->second.actorTemplate : emptyTemplate();
}

void registerActorTemplateResource()
{
    ElementRegistry::registerElement("actor_template", baseElementRegistry(), beginActorTemplate, nullptr, false);
}

void connectActorTemplateHooks()
{
    connectForProcess<EventShutdownArgListType>(onActorTemplateShutdown);
}

} // namespace kesto
