#include "particles/emitter_templates.h"

#include "core/app_events.h"
#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/startup_hooks.h"
#include "core/xml_element.h"
#include "particles/emitter.h"
#include "scene/containers/sprite_container.h"
#include "script/scene_events.h"

#include <map>
#include <memory>
#include <utility>

namespace kesto {
namespace {

struct NamedEmitter {
    std::uint64_t ownerKey = 0;
    SharedPtr<Emitter> emitter;
};

struct EmitterTables {
    // Weak: a file entry never keeps its emitter alive.
    std::map<std::string, SharedPtr<Emitter>, std::less<>> byFile;
    std::map<std::string, NamedEmitter, std::less<>> byName;
};

// Emptied by the shutdown clean-up, never by static destruction: emitters
// cancel their file requests, and the file layer may already be gone then.
EmitterTables& emitterTables()
{
    static auto* tables = new EmitterTables;
    return *tables;
}

// The element's template name lives in the loader's slot from the first call
// to the last, so that a later declaration replacing the name in between is
// polled instead of an emitter that may be gone.
void declareTemplate(const XmlElement* element, std::uint64_t ownerKey, const std::string& name)
{
    EmitterTables& tables = emitterTables();
    std::string file = element->readText("file");
    SharedPtr<Emitter> emitter = tables.byFile[file];
    if (!emitter) {
        emitter = SharedPtr<Emitter>(new Emitter(file));
        tables.byFile[file] = emitter.weak();
    }
    tables.byName[name] = NamedEmitter{ownerKey, std::move(emitter)};
}

bool readEmitterTemplate(const XmlElement* element, SpriteContainer* container, DocumentLoader*, void** userData)
{
    auto* name = static_cast<std::string*>(*userData);
    if (!name) {
        name = new std::string(element->readText("name"));
        *userData = name;
        declareTemplate(element, container ? container->serial : 0, *name);
    }
    SharedPtr<Emitter> emitter = findEmitterTemplate(*name);
    if (emitter && emitter->poll())
        return true;
    delete name;
    *userData = nullptr;
    return false;
}

// Only a document unloaded while the element waits gets here.
void endEmitterTemplate(const XmlElement*, SpriteContainer*, DocumentLoader*, void* userData)
{
    delete static_cast<std::string*>(userData);
}

void forgetTemplatesOfLayer(const EventDestroyingLayerArgListType& args)
{
    if (args.container)
        removeEmitterTemplatesOf(args.container->serial);
}

} // namespace

SharedPtr<Emitter> findEmitterTemplate(const std::string& templateName)
{
    const EmitterTables& tables = emitterTables();
    auto entry = tables.byName.find(templateName);
    return entry == tables.byName.end() ? SharedPtr<Emitter>() : entry->second.emitter;
}

void removeEmitterTemplatesOf(std::uint64_t ownerKey)
{
    std::erase_if(emitterTables().byName,
                  [ownerKey](const auto& entry) { return entry.second.ownerKey == ownerKey; });
}

void clearEmitterTemplates()
{
    emitterTables().byName.clear();
}

void forgetEmitterFile(const std::string& fileName, const Emitter* emitter)
{
    auto& byFile = emitterTables().byFile;
    auto entry = byFile.find(fileName);
    if (entry != byFile.end() && (!entry->second || entry->second.get() == emitter))
        byFile.erase(entry);
}

void registerEmitterTemplateResource()
{
    ElementRegistry::registerElement("emitter_template", baseElementRegistry(), readEmitterTemplate,
                                     endEmitterTemplate, false);
}

void connectEmitterTemplateHooks()
{
    connectForProcess<EventDestroyingLayerArgListType>(forgetTemplatesOfLayer);
    // By shutdown the layers, and with them every instance, are gone.
    connectForProcess<EventShutdownArgListType>([](const EventShutdownArgListType&) { clearEmitterTemplates(); });
}

} // namespace kesto
