// The actions that attach, start and stop emitter instances, attach particle
// modifiers and bind them to emitters, and the registration of every
// particle action.

#include "core/bool_attribute.h"
#include "core/xml_element.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "particles/emitter_templates.h"
#include "particles/particle_actions.h"
#include "particles/particle_modifier.h"
#include "particles/particle_modifier_registry.h"
#include "platform/render/display.h"
#include "scene/sprites/sprite.h"
#include "script/action_registry.h"

namespace kesto {
namespace actions {

// Texts are stored unevaluated and resolved at each run, so they can depend on the context; the
// flags, radius and times are fixed here. An emitter is visible and started unless the document
// says otherwise.
AttachEmitter::AttachEmitter(const XmlElement* element)
    : attachTo(element->readText("attach_to")), attachPoint(element->readText("attach_point")),
      display(element->readText("display")), emitter(element->readText("emitter")), name(element->readText("name")),
      control(element->readText("control")), visible(getBoolAttribute(element, "visible", true)),
      start(getBoolAttribute(element, "start", true))
{
    element->readFloat("radius", radius, 0.0f);
    element->readMilliseconds("lifetime", lifetime, 0);
    element->readMilliseconds("active_time", activeTime, 0);
}

// Resolves the display, then the host, then the template. The first one that cannot be found ends
// the action without attaching anything, and the result is kActionDone in that case too.
int AttachEmitter::run(Context* context, void**)
{
    Sprite* shown = display.resolve(*context);
    if (!shown)
        return kActionDone;
    SpriteContainer* container = nullptr;
    // Besides the host this fills in the container, which creating the instance needs as well.
    Sprite* host = attachTo.resolve(*context, &container);
    if (!host)
        return kActionDone;
    SharedPtr<Emitter> found = findEmitterTemplate(emitter.evaluate(*context));
    if (!found)
        return kActionDone;
    // The names, the attach point and the control text are evaluated only now, when all three
    // lookups have succeeded.
    createEmitterInstance(found, lifetime, container, host, attachPoint.evaluate(*context), name.evaluate(*context),
                          start, shown, activeTime, control.evaluate(*context), visible, radius);
    return kActionDone;
}

// Serves two actions. The flag comes from the registration and not from the element, so the
// document chooses between them by the action's name alone.
ActivateDeactivateEmitter::ActivateDeactivateEmitter(const XmlElement* element, bool activateFlag)
    : sprite(element->readText("sprite")), name(element->readText("name")), activate(activateFlag)
{
    // Read for both actions, but only activation uses it.
    element->readMilliseconds("prime_duration", primeDuration, 0);
}

int ActivateDeactivateEmitter::run(Context* context, void**)
{
    Sprite* host = sprite.resolve(*context);
    // A missing host and a missing attachment both end up as a null record, so the single test
    // below covers them. The name is not evaluated without a host.
    const AttachedObject* record = host ? host->findAttached(name.evaluate(*context)) : nullptr;
    if (!record)
        return kActionDone;
    // Both leave any other kind of record alone, and activation an instance
    // that is already running.
    if (activate) {
        activateEmitterInstance(primeDuration, displayFramePeriod(), host, record);
    } else {
        deactivateEmitterInstance(record);
    }
    return kActionDone;
}

// Clones the element because run passes the whole of it on, including attributes this class does
// not know, and may do so long after the constructor has returned.
AttachModifier::AttachModifier(const XmlElement* source)
    : attachTo(source->readText("attach_to")), modifier(source->readText("modifier")),
      name(source->readText("name")), control(source->readText("control")), element(source->clone())
{
}

AttachModifier::~AttachModifier()
{
    // The clone belongs to this action. freeClone is called on the element itself, so it has to
    // come before the delete.
    element->freeClone();
    delete element;
}

int AttachModifier::run(Context* context, void**)
{
    SpriteContainer* container = nullptr;
    Sprite* host = attachTo.resolve(*context, &container);
    // Passes the clone by reference and keeps it, so that the action can run again with the same
    // attributes.
    if (host)
        attachParticleModifier(container, host, modifier.evaluate(*context), name.evaluate(*context),
                               control.evaluate(*context), *element);
    return kActionDone;
}

BindModifier::BindModifier(const XmlElement* element)
    : emitter(element->readText("emitter")), modifier(element->readText("modifier")), name(element->readText("name"))
{
}

int BindModifier::run(Context* context, void**)
{
    Sprite* emitterSprite = emitter.resolve(*context);
    // The modifier's sprite is looked up only when the emitter's was found, so one test of it is
    // enough to know that both exist.
    Sprite* modifierSprite = emitterSprite ? modifier.resolve(*context) : nullptr;
    // The modifier's sprite comes first and the emitter's last, the reverse of the order in which
    // they were resolved.
    if (modifierSprite)
        bindModifier(modifierSprite, name.evaluate(*context), emitterSprite);
    return kActionDone;
}

AttachControl::AttachControl(const XmlElement* element)
    : attachTo(element->readText("attach_to")), control(element->readText("control")),
      bounds(element->readText("bounds")), name(element->readText("name"))
{
    element->readFloat("min", min, 0.0f);
    element->readFloat("max", max, 0.0f);
    element->readDegrees("offset", offset, 0.0f);
}

// What a control should do here has never been settled; documents that use
// it keep working.
int AttachControl::run(Context*, void**)
{
    return kActionDone;
}

} // namespace actions

void registerParticleActions()
{
    using namespace actions;
    // The activating and deactivating actions need a lambda because their constructor takes a flag
    // besides the element; the other actions are built from the element alone.
    registerAction("activate_emitter", [](const XmlElement* element) -> Action* {
        return new ActivateDeactivateEmitter(element, true);
    });
    registerAction("activate_particlesystem", createFromElement<ActivateParticlesystem>);
    registerAction("add_particlesystem", createFromElement<AddParticlesystem>);
    registerAction("attach_control", createFromElement<AttachControl>);
    registerAction("attach_emitter", createFromElement<AttachEmitter>);
    registerAction("attach_modifier", createFromElement<AttachModifier>);
    registerAction("bind_modifier", createFromElement<BindModifier>);
    // Differs from activate_emitter only in the flag, so a change to the shared class affects both
    // names.
    registerAction("deactivate_emitter", [](const XmlElement* element) -> Action* {
        return new ActivateDeactivateEmitter(element, false);
    });
    registerAction("deactivate_particlesystem", createFromElement<DeactivateParticlesystem>);
    registerAction("set_particlesystem_pos", createFromElement<SetParticlesystemPos>);
}

} // namespace kesto
