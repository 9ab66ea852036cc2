#pragma once

#include "core/clock.h"
#include "core/random_stream.h"
#include "particles/particle_system_definition.h"
#include "particles/particle_system_instance.h"
#include "platform/compat/testing.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kesto::test {

// Particle system documents as loose files of a working folder of the
// test's own, on virtual time, with a host sprite whose screen bounds are
// (10, 30, 20, 60) and the particle picture kind "particle_picture" (a box
// of the test sprite kind, 4 units tall).
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest()
    {
        folder.enter();
        compat::useVirtualTime(1000);
        updateGlobalTime();
        registerSpriteKind("particle_picture", [](SpriteContainer* container, const std::string&,
                                                  const XmlElement* element, Clock* clock) -> Sprite* {
            auto* picture = new TestSprite(container, element, clock);
            picture->drawSize = 4.0f;
            return picture;
        });
        host->bounds = {0, 20, 0, 40};
        host->location = {10.0f, 20.0f};
        particleRandomStream().reseed(12345);
    }

    // "kesto_win/particlesystems/<name>.kps", stored as the engine reads it.
    void writeSystem(const std::string& name, const std::string& text) const
    {
        folder.write("kesto_win/particlesystems/" + name + ".kps", scrambledDocument(text));
    }
    // The definition of a written document, read to the end.
    static ParticleSystemDefinition* loaded(const std::string& name)
    {
        ParticleSystemDefinition* definition = createParticleSystemDefinition(name);
        for (int poll = 0; poll < 50 && definition->poll(); ++poll) {
        }
        EXPECT_FALSE(definition->pending) << name;
        return definition;
    }
    // A document of the given root attributes and children under a
    // template name of its own, read, and an instance "sys" of it on the host.
    ParticleSys::ParticleSystemInstance* running(const std::string& children, const std::string& rootAttributes = "")
    {
        std::string name = "system" + std::to_string(++documents_);
        writeSystem(name, "<particle_system " + rootAttributes + ">" + children + "</particle_system>");
        return createParticleSystem("sys", loaded(name), host.get());
    }
    // Lets the time pass and refreshes the host's records once.
    void pass(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        host->refreshAttached();
    }

    TempFolder folder;
    std::unique_ptr<TestSprite> host = std::make_unique<TestSprite>("host");

private:
    int documents_ = 0;
};

} // namespace kesto::test
