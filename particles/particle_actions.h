#pragma once

#include "core/rect.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstdint>

namespace kesto {

struct XmlElement;

// The script actions on particles: particle system instances by name,
// emitter instances and particle modifiers on sprites. Each reads its
// element once, resolves its references and names in every run's context,
// finishes at once and does nothing when something it needs is missing.
namespace actions {

// What every particle action shares: it finishes in its run, so there is
// nothing to cancel.
class ParticleAction : public Action {
public:
    void cancel(Context*, void**) override {}
};

// "add_particlesystem": loads the definition of "template" and, for a
// non-empty "name", starts an instance of it on "sprite" under that name
// (an earlier instance of the name keeps running on its sprite).
class AddParticlesystem : public ParticleAction {
public:
    explicit AddParticlesystem(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression templateName;
    NameExpression name;
    ObjectRef sprite;
    bool drawInFront = false;
};

// "activate_particlesystem": the instance of the name emits afresh.
class ActivateParticlesystem : public ParticleAction {
public:
    explicit ActivateParticlesystem(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression name;
};

// "deactivate_particlesystem": the instance of the name stops emitting;
// its particles live out their lives.
class DeactivateParticlesystem : public ParticleAction {
public:
    explicit DeactivateParticlesystem(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression name;
};

// "set_particlesystem_pos": the instance of the name gets the rectangle as
// its emitter rectangle, until its next emitting refresh takes its own.
class SetParticlesystemPos : public ParticleAction {
public:
    explicit SetParticlesystemPos(const XmlElement* element);
    int run(Context* context, void** state) override;

    NameExpression name;
    IntRect rect;
};

// "attach_emitter": an instance of the "emitter" template on "attach_to",
// showing "display".
class AttachEmitter : public ParticleAction {
public:
    explicit AttachEmitter(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef attachTo;
    NameExpression attachPoint;
    ObjectRef display;
    NameExpression emitter;
    NameExpression name;
    NameExpression control;
    bool visible = true;
    bool start = true;
    float radius = 0.0f;
    // 0: the emitter's own lifetime range decides.
    std::uint32_t lifetime = 0;
    std::uint32_t activeTime = 0;
};

// "activate_emitter" and "deactivate_emitter": start (priming it for
// "prime_duration") or stop the emitter instance of the name on "sprite".
class ActivateDeactivateEmitter : public ParticleAction {
public:
    ActivateDeactivateEmitter(const XmlElement* element, bool activateFlag);
    int run(Context* context, void** state) override;

    ObjectRef sprite;
    NameExpression name;
    std::uint32_t primeDuration = 0;
    bool activate = true;
};

// "attach_modifier": the modifier of the keyword "modifier" on "attach_to",
// made from a copy of this element that the action keeps.
class AttachModifier : public ParticleAction {
public:
    explicit AttachModifier(const XmlElement* element);
    ~AttachModifier() override;
    AttachModifier(const AttachModifier&) = delete;
    AttachModifier& operator=(const AttachModifier&) = delete;
    int run(Context* context, void** state) override;

    ObjectRef attachTo;
    NameExpression modifier;
    NameExpression name;
    NameExpression control;
    // The modifiers' creators read their attributes from it.
    XmlElement* element = nullptr;
};

// "bind_modifier": every modifier on "modifier", now or later, acts on
// every emitter instance on "emitter". Binding twice acts twice.
class BindModifier : public ParticleAction {
public:
    explicit BindModifier(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef emitter;
    ObjectRef modifier;
    NameExpression name;
};

// "attach_control": reads its attributes and does nothing when it runs.
class AttachControl : public ParticleAction {
public:
    explicit AttachControl(const XmlElement* element);
    int run(Context* context, void** state) override;

    ObjectRef attachTo;
    ObjectRef control;
    ObjectRef bounds;
    NameExpression name;
    float min = 0.0f;
    float max = 0.0f;
    // Radians.
    float offset = 0.0f;
};

} // namespace actions

// Registers the ten particle action names.
void registerParticleActions();

} // namespace kesto
