// The actions that add, start, stop and place particle system instances.

#include "actions/rect_attributes.h"
#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "particles/particle_actions.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"

namespace kesto {
namespace actions {

// The template, instance and sprite are evaluated against the context on every run, while
// draw_in_front is fixed when the action is read.
AddParticlesystem::AddParticlesystem(const XmlElement* element)
    : templateName(element->readText("template")), name(element->readText("name")),
      sprite(element->readText("sprite")), drawInFront(getBoolAttribute(element, "draw_in_front", false))
{
}

int AddParticlesystem::run(Context* context, void**)
{
    const std::string templateText = templateName.evaluate(*context);
    const std::string instanceName = name.evaluate(*context);
    Sprite* host = sprite.resolve(*context);
    // Without a host not even the definition is loaded, yet the action still counts as done.
    if (!host)
        return kActionDone;
    // An empty name only loads the definition, so that later instances
    // start without waiting for the file.
    getOrCreateParticleSystem(templateText, instanceName, host);
    // Applied by instance name, so it has to follow the call that may create the instance.
    setParticleSystemDrawInFront(instanceName, drawInFront);
    return kActionDone;
}

ActivateParticlesystem::ActivateParticlesystem(const XmlElement* element) : name(element->readText("name")) {}

int ActivateParticlesystem::run(Context* context, void**)
{
    // Only the name is passed on, so the action holds no pointer to an instance that could go away
    // between runs.
    setParticleSystemActive(name.evaluate(*context), true);
    return kActionDone;
}

DeactivateParticlesystem::DeactivateParticlesystem(const XmlElement* element) : name(element->readText("name")) {}

int DeactivateParticlesystem::run(Context* context, void**)
{
    // The counterpart of activation: the same call with the flag cleared.
    setParticleSystemActive(name.evaluate(*context), false);
    return kActionDone;
}

SetParticlesystemPos::SetParticlesystemPos(const XmlElement* element) : name(element->readText("name"))
{
    readRectAttributes(*element, rect);
}

int SetParticlesystemPos::run(Context* context, void**)
{
    // The rectangle was read once with the action; only the name is evaluated anew on each run.
    setParticleSystemRect(name.evaluate(*context), rect);
    return kActionDone;
}

} // namespace actions
} // namespace kesto
