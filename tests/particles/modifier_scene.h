#pragma once

#include "particles/particle_modifier_registry.h"
#include "scene/sprites/attached_object.h"
#include "tests/particles/emitter_scene.h"
#include "tests/support/test_actions.h"

#include <string>
#include <vector>

namespace kesto::test {

// Modifiers made from element text on sprites of the emitter test's room. A
// sprite from placed() is drawn untransformed with its origin at the point,
// so that its image space is the world moved by that point.
class ModifierTest : public EmitterTest {
protected:
    static TestSprite* placed(SpriteContainer* container, const std::string& name, float x, float y)
    {
        TestSprite* sprite = addSprite(container, name);
        sprite->location = {x, y};
        sprite->drawnTransform = {x, y, 0.0f, -1.0f, 1.0f};
        return sprite;
    }
    // The modifier of the element's name on the sprite; null when none.
    ParticleModifier* attached(Sprite* owner, const std::string& text, const std::string& control = "")
    {
        ParsedDocument document(text);
        AttachedObject* record =
            attachParticleModifier(room, owner, document->name, "modifier" + std::to_string(++attachments_),
                                   control, *document);
        return particleModifierOf(record);
    }
    template <class Modifier>
    Modifier* attachedAs(Sprite* owner, const std::string& text, const std::string& control = "")
    {
        auto* modifier = dynamic_cast<Modifier*>(attached(owner, text, control));
        EXPECT_NE(modifier, nullptr) << text;
        return modifier;
    }
    // Lets the default clock run on without refreshing anything.
    static void advance(DWORD milliseconds)
    {
        compat::advanceVirtualTime(milliseconds);
        updateGlobalTime();
    }
    // Live kind-0 records at the points, each with the velocity.
    static std::vector<EmitterParticle0> particlesAt(const std::vector<KestoPoint>& points,
                                                     KestoPoint velocity = {0.0f, 0.0f})
    {
        std::vector<EmitterParticle0> records(points.size());
        for (std::size_t index = 0; index < points.size(); ++index) {
            records[index].age = 1;
            records[index].position = points[index];
            records[index].velocity = velocity;
        }
        return records;
    }
    // A list of the room under the name that notes the name when it runs.
    void noteList(const std::string& name)
    {
        room->actionLists[name] = makeSingleActionList(new FunctionAction([this, name](Context*, void**) {
            notes.push_back(name);
            return kActionDone;
        }));
    }

    std::vector<std::string> notes;

private:
    int attachments_ = 0;
};

} // namespace kesto::test
