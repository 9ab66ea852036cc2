#pragma once

#include "core/clock.h"
#include "core/random_stream.h"
#include "core/startup_hooks.h"
#include "particles/emitter.h"
#include "particles/emitter_instance.h"
#include "particles/particle_modifier.h"
#include "particles/particle_registration.h"
#include "platform/compat/testing.h"
#include "script/watched.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_scene.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kesto::test {

// A modifier that counts its calls per kind and, when asked, kills the
// particle of one record index.
class CountingModifier : public ParticleModifier {
public:
    void updateParticlesKind3(std::vector<EmitterParticle3>& records, float seconds, float) override
    {
        note(3, records, seconds);
    }
    void updateParticlesKind2(std::vector<EmitterParticle2>& records, float seconds, float) override
    {
        note(2, records, seconds);
    }
    void updateParticlesKind1(std::vector<EmitterParticle1>& records, float seconds, float) override
    {
        note(1, records, seconds);
    }
    void updateParticlesKind0(std::vector<EmitterParticle0>& records, float seconds, float) override
    {
        note(0, records, seconds);
    }
    void updatePhysicsParticles(std::vector<EmitterParticle3>&, float, float) override { ++physicsCalls; }

    int calls[4] = {0, 0, 0, 0};
    int physicsCalls = 0;
    float lastSeconds = 0.0f;
    int killIndex = -1;
    // When set, the next call detaches this record from this sprite.
    Sprite* detachFrom = nullptr;
    AttachedObject* detachRecord = nullptr;
    // When set, the next call ends with it (it may destroy this modifier).
    std::function<void()> then;

private:
    template <class Record>
    void note(int kind, std::vector<Record>& records, float seconds)
    {
        ++calls[kind];
        lastSeconds = seconds;
        if (killIndex >= 0 && static_cast<std::size_t>(killIndex) < records.size())
            records[static_cast<std::size_t>(killIndex)].age = 0;
        if (Sprite* host = detachFrom) {
            detachFrom = nullptr;
            host->detach(detachRecord);
        }
        if (then) {
            std::function<void()> last = std::move(then);
            then = nullptr;
            last();
        }
    }
};

// Emitter documents as loose files of a working folder of the test's own,
// on virtual time, in a loaded layer "room" of 400 x 400 with a host sprite
// at (100, 200) and a display sprite "spark" of colour 0xC8FFFFFF. The
// default random stream is reseeded with 5.
class EmitterTest : public SceneTest {
protected:
    EmitterTest()
    {
        folder.enter();
        compat::useVirtualTime(1000);
        updateGlobalTime();
        // A clock time of 0 reads as "no update yet".
        compat::advanceVirtualTime(1000);
        updateGlobalTime();
        registerParticleNames();
        connectWatchedHooks();
        connectParticleHooks();
        host->location = {100.0f, 200.0f};
        host->bounds = {-10, 10, -20, 20};
        host->clock = Clock::get("");
        spark->color = 0xC8FFFFFFu;
        spark->drawSize = 1.0f;
        RandomStream::get("")->reseed(5);
    }
    ~EmitterTest() override { disconnectStartupHooks(); }

    // "kesto_win/emitters/<name>.kem", stored as the engine reads it.
    void writeEmitter(const std::string& name, const std::string& text) const
    {
        folder.write("kesto_win/emitters/" + name + ".kem", scrambledDocument(text));
    }
    // The emitter of a written document, read to the end.
    static SharedPtr<Emitter> loadedEmitter(const std::string& name)
    {
        SharedPtr<Emitter> emitter(new Emitter(name));
        for (int poll = 0; poll < 50 && emitter->poll(); ++poll) {
        }
        EXPECT_FALSE(emitter->pending) << name;
        return emitter;
    }
    // An emitter of the document's children under a file name of its own.
    SharedPtr<Emitter> emitterOf(const std::string& children)
    {
        std::string name = "emitter" + std::to_string(++documents_);
        writeEmitter(name, "<emitter>" + children + "</emitter>");
        return loadedEmitter(name);
    }
    // An instance "fx" of the emitter on the host, showing the spark.
    AttachedObject* instanceOf(const SharedPtr<Emitter>& emitter, bool start = true, std::uint32_t lifetime = 0)
    {
        return createEmitterInstance(emitter, lifetime, room, host, "", "fx", start, spark, 0, "", true, 3.0f);
    }
    // Lets the time pass and refreshes the host's records once.
    void pass(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
        host->refreshAttached();
    }
    template <class Record>
    static int liveCount(const std::vector<Record>& records)
    {
        int live = 0;
        for (const Record& record : records)
            live += record.age != 0 ? 1 : 0;
        return live;
    }
    // A modifier sprite in the room carrying a counting modifier, bound to
    // the host.
    CountingModifier* boundModifier()
    {
        TestSprite* owner = addSprite(room, "modifiers" + std::to_string(++modifiers_));
        CountingModifier* modifier = countingOn(owner);
        bindModifier(owner, "binding", host);
        return modifier;
    }
    // A counting modifier hung on the sprite, which is its owner.
    static CountingModifier* countingOn(Sprite* owner)
    {
        auto* modifier = new CountingModifier;
        modifier->owner = owner;
        AttachedObject* record = newAttachedObject(particleModifierTypeId(), "counting", modifier);
        record->setDetachedHook([](Sprite*, const AttachedObject* self) {
            delete particleModifierOf(self);
            freeAttachedObject(self);
        });
        owner->pushAttached(record);
        return modifier;
    }

    TempFolder folder;
    TestContainer* room = loadedContainer("room", 400);
    TestSprite* host = addSprite(room, "host");
    TestSprite* spark = addSprite(room, "spark");

private:
    int documents_ = 0;
    int modifiers_ = 0;
};

} // namespace kesto::test
