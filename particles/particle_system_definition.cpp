/*
 * Loads the descriptions of particle systems and shares one definition per template name. Creating
 * a definition enters it in a table and at once requests its document, so callers may hold it
 * while its fields still have their defaults. They call poll until the document arrives, and read
 * then copies its sections into the fields. The table owns the definitions, and pointers to them
 * stay valid until the table is cleared.
 */
#include "particles/particle_system_definition.h"

#include "core/bool_attribute.h"
#include "core/clock.h"
#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/containers/color_attribute.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "script/context.h"

#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace kesto {
namespace {

// Emptied by the shutdown clean-up, never by static destruction: the
// particle sprites' pictures belong to a cache that may already be gone then.
std::map<std::string, std::unique_ptr<ParticleSystemDefinition>>& particleSystemDefinitions()
{
    static auto* table = new std::map<std::string, std::unique_ptr<ParticleSystemDefinition>>;
    return *table;
}

// "modulate", "flipflop" and "rotate", exactly; anything else is none.
AttractorBehaviour behaviourNamed(const char* text)
{
    // An absent attribute arrives as null, which strcmp may not be given.
    if (!text)
        return AttractorBehaviour::kNone;
    if (std::strcmp(text, "modulate") == 0)
        return AttractorBehaviour::kModulate;
    if (std::strcmp(text, "flipflop") == 0)
        return AttractorBehaviour::kFlipflop;
    if (std::strcmp(text, "rotate") == 0)
        return AttractorBehaviour::kRotate;
    return AttractorBehaviour::kNone;
}

// "behavior" and, only for a known behaviour, "behavior_amount".
void readBehaviour(const XmlElement& element, AttractorBehaviour& behaviour, float& amount)
{
    behaviour = behaviourNamed(element.findAttribute("behavior"));
    // Without a known behaviour the amount keeps the value it had.
    if (behaviour != AttractorBehaviour::kNone)
        element.readFloat("behavior_amount", amount, 0.0f);
}

std::uint32_t readParticleColor(const XmlElement& element, std::uint32_t& variance)
{
    element.readUnsigned("variance", variance, 0);
    // The context is empty, so the colour is read without a container or sprite to resolve
    // against.
    return readColor(element, "color", Context{}, 0);
}

void readParticleScale(const XmlElement* element, float& scale, std::uint32_t& variance)
{
    // A missing section leaves the caller's values alone, which is how the defaults survive.
    if (!element)
        return;
    element->readFloat("amount", scale, 1.0f);
    element->readUnsigned("variance", variance, 0);
}

void readParticleFade(const XmlElement* element, std::uint32_t& time, std::uint32_t& variance)
{
    if (!element)
        return;
    element->readMilliseconds("time", time, 0);
    element->readUnsigned("variance", variance, 0);
}

} // namespace

// Inside the initializer the argument is the parameter, not the member of the same name, so the
// move takes the caller's copy.
ParticleSystemDefinition::ParticleSystemDefinition(std::string templateName) : templateName(std::move(templateName))
{
}

ParticleSystemDefinition::~ParticleSystemDefinition()
{
    // Withdraws the outstanding request, whose document would otherwise have no definition left to
    // go to.
    if (pending)
        FileLoader::cancel(documentPath().c_str());
    delete particleSprite;
}

std::string ParticleSystemDefinition::documentPath() const
{
    // The template "rain" gives kesto_win\particlesystems\rain.kps. Request, receipt and
    // cancelling all build the path here, so that they name the same load.
    return "kesto_win\\particlesystems\\" + templateName + ".kps";
}

void ParticleSystemDefinition::requestDocument()
{
    // Only a load reported as pending makes poll look for a document; with any other answer the
    // definition stays at its defaults.
    pending = FileLoader::request(defaultLoadOptions(), documentPath().c_str()) == kLoadPending;
}

bool ParticleSystemDefinition::poll()
{
    // Every refresh and emission asks; a ready definition answers without
    // building its path.
    if (!pending)
        return false;
    // A document that cannot be read or parsed leaves the defaults.
    return receivePendingDocument(documentPath().c_str(), pending, [this](const XmlElement* root) { read(root); });
}

void ParticleSystemDefinition::read(const XmlElement* root)
{
    // The root must not be null. The sections below are each optional, and one that is missing
    // leaves its fields unchanged.
    root->readMilliseconds("system_lifetime", systemLifetime, 0);
    if (const XmlElement* particles = root->findChild("particles")) {
        particles->readMilliseconds("lifetime", lifetime, 0);
        particles->readUnsigned("variance", lifetimeVariance, 0);
        particles->readUnsigned("max", max, 0);
        float rate = 0.0f;
        // Turns particles per second into milliseconds between particles: a rate of 50 gives 20.
        // Without the attribute the interval is left as it was.
        if (particles->readFloat("generate_rate", rate, 0.0f))
            msPerParticle = 1000.0f / rate;
        orientToVelocity = getBoolAttribute(particles, "orient_to_velocity", false);
    }
    if (const XmlElement* restart = root->findChild("restart"))
        restart->readMilliseconds("time", restartTime, 0);
    readParticleFade(root->findChild("fade_in"), fadeInTime, fadeInVariance);
    readParticleFade(root->findChild("fade_out"), fadeOutTime, fadeOutVariance);
    if (const XmlElement* attractor = root->findChild("attractor")) {
        attractor->readFloat("direction", attractorDirection, 0.0f);
        attractor->readFloat("weight", attractorWeight, 0.0f);
        readBehaviour(*attractor, attractorBehaviour, attractorBehaviourAmount);
    }
    if (const XmlElement* point = root->findChild("attractor_point")) {
        point->readFloat("x", attractorPointX, 0.0f);
        point->readFloat("y", attractorPointY, 0.0f);
        point->readFloat("weight", attractorPointWeight, 0.0f);
        readBehaviour(*point, attractorPointBehaviour, attractorPointBehaviourAmount);
    }
    if (const XmlElement* velocity = root->findChild("velocity")) {
        velocity->readFloat("direction", velocityDirection, 0.0f);
        velocity->readFloat("start_speed", startSpeed, 0.0f);
        velocity->readFloat("end_speed", endSpeed, 0.0f);
        velocity->readFloat("random_tolerance", randomTolerance, 0.0f);
        velocity->readUnsigned("speed_variance", speedVariance, 0);
    }
    if (const XmlElement* start = root->findChild("start_color"))
        startColor = readParticleColor(*start, startColorVariance);
    // Must stand between the two colours: without an end_color the particles keep their start
    // colour, and with one this value is replaced. The variance is not carried over.
    endColor = startColor;
    if (const XmlElement* end = root->findChild("end_color"))
        endColor = readParticleColor(*end, endColorVariance);
    readParticleScale(root->findChild("start_scale"), startScale, startScaleVariance);
    readParticleScale(root->findChild("end_scale"), endScale, endScaleVariance);
    if (const XmlElement* roll = root->findChild("roll")) {
        roll->readFloat("rate", rollRate, 0.0f);
        rollRandomStart = getBoolAttribute(roll, "random_start", false);
    }
    if (const XmlElement* box = root->findChild("emitter_size")) {
        box->readFloat("width", emitterWidth, 0.0f);
        box->readFloat("height", emitterHeight, 0.0f);
    }
    // Read after the box, so that its radii win when both are there.
    if (const XmlElement* ring = root->findChild("emitter_ring")) {
        // A ring shares the box's fields: the width holds the inner radius and the height the
        // outer one, so they can only be read together with the ring flag.
        ring->readFloat("inner", emitterWidth, 0.0f);
        ring->readFloat("outer", emitterHeight, 0.0f);
        this->ring = true;
    }
    const XmlElement* sprite = root->findChild("sprite");
    // Only the first child of the section is used, and a sprite already made is kept, so reading
    // twice neither replaces nor leaks it.
    if (sprite && sprite->firstChild && !particleSprite)
        particleSprite = createSprite(nullptr, "particlesystems", std::string(), Clock::get(""), sprite->firstChild);
}

ParticleSystemDefinition* findParticleSystemDefinition(const std::string& templateName)
{
    // Uses find because indexing the map would add an empty entry for every name asked about.
    auto found = particleSystemDefinitions().find(templateName);
    return found == particleSystemDefinitions().end() ? nullptr : found->second.get();
}

ParticleSystemDefinition* createParticleSystemDefinition(const std::string& templateName)
{
    // Indexing adds a null slot for a new name, which is filled below. A second call for the same
    // name finds the slot filled and starts no second load.
    std::unique_ptr<ParticleSystemDefinition>& slot = particleSystemDefinitions()[templateName];
    if (!slot) {
        slot = std::make_unique<ParticleSystemDefinition>(templateName);
        slot->requestDocument();
    }
    return slot.get();
}

void clearParticleSystemDefinitions()
{
    // Destroys every definition, which cancels the loads still pending and deletes the particle
    // sprites; pointers handed out earlier are dangling afterwards.
    particleSystemDefinitions().clear();
}

} // namespace kesto
