#pragma once

#include "core/deferred_call_queue.h"
#include "script/scene_events.h"
#include "tests/state/level_scene.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace kesto::test {

// Layer items made in the room from element texts, with the game state's
// scene around them: a game clock, levels, the default profile.
class ScreenItemScene : public LevelScene {
protected:
    ScreenItemScene() { takeMarks(); }

    using Create = bool (*)(const XmlElement*, SpriteContainer*, DocumentLoader*, void**);

    // The item the element text makes in the room; it goes with the room.
    template <class Item>
    Item* make(Create create, std::string_view text)
    {
        void* slot = nullptr;
        create(document(text), room, nullptr, &slot);
        return static_cast<Item*>(slot);
    }
    // A list of one mark, stored in the room under the tag.
    void markList(const std::string& tag)
    {
        room->actionLists[tag] = listOf(joined({"<l><test_mark tag=\"", tag, "\"/></l>"}));
    }
    static void dispatch() { DeferredCallQueue::instance().run(); }
    // The parts as one text, built by appending.
    static std::string joined(std::initializer_list<std::string_view> parts)
    {
        std::string text;
        for (std::string_view part : parts)
            text += part;
        return text;
    }
};

} // namespace kesto::test
