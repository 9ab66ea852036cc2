#pragma once

#include "core/clock.h"
#include "core/xml_document.h"
#include "platform/compat/testing.h"
#include "platform/text/freetype_library.h"
#include "platform/text/string_table.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite_kinds.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_runs.h"
#include "state/profile.h"
#include "state/profile_manager.h"
#include "state/state_registration.h"
#include "tests/support/action_scene.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_data.h"
#include "tests/support/xml_documents.h"

#include <string>
#include <string_view>

namespace kesto::test {

// The game state's actions run on layers built directly: the sprite kinds
// and the game state's names registered, the default profile made, and a
// string table drawn with the test font, with the texts "greeting" (Hello),
// "padded" (Ann and two spaces), "blank" (three spaces), "hall" (The hall),
// "menu" (Main menu) and "field" (empty, for typed names).
class StateActionScene : public ActionScene {
protected:
    StateActionScene()
    {
        compat::useVirtualTime(1000);
        folder_.enter();
        writeTestFont(folder_, "sans");
        writeStringTable(folder_, "<strings><language code=\"en\" font=\"sans\" size=\"16\">"
                                  "<string key=\"greeting\" value=\"Hello\"/>"
                                  "<string key=\"padded\" value=\"Ann  \"/>"
                                  "<string key=\"blank\" value=\"   \"/>"
                                  "<string key=\"hall\" value=\"The hall\"/>"
                                  "<string key=\"menu\" value=\"Main menu\"/>"
                                  "<string key=\"field\" value=\"\"/>"
                                  "</language></strings>");
        startFreeType();
        StringTable& table = StringTable::instance();
        table.requestLanguage("en");
        for (int polls = 0; polls < 100 && table.poll(); ++polls) {
        }
        registerSpriteKinds();
        registerGameStateNames();
        ProfileManager::init();
    }
    ~StateActionScene() override
    {
        stopAllActionRuns();
        ProfileManager::shutdown();
        StringTable::destroyInstance();
        stopFreeType();
    }

    // A string sprite of the name, made from the element's text, in the
    // container.
    static StringSprite* addString(SpriteContainer* container, const char* spriteName, const char* elementText)
    {
        XmlElement* element = parseDocumentText(elementText);
        auto* sprite = new StringSprite(container, element, Clock::get(""));
        freeXmlDocument(element);
        sprite->name = spriteName;
        container->addSprite(sprite, nullptr);
        return sprite;
    }
    // The text a string sprite shows.
    static std::u16string shown(StringSprite* sprite)
    {
        std::u16string text;
        sprite->getText(text);
        return text;
    }
    // Which branch the condition takes: "true", "false", or "" for neither.
    std::string branch(const std::string& condition, const Context& in = Context{})
    {
        std::string name = condition.substr(1, condition.find_first_of(" />") - 1);
        run("<list>" + condition.substr(0, condition.size() - 2) +
                "><true><test_mark tag=\"true\"/></true><false><test_mark tag=\"false\"/></false></" + name +
                "></list>",
            in);
        std::vector<std::string> taken = takeMarks();
        return taken.empty() ? "" : taken.at(0);
    }
    // Runs the actions of the text about the context; true when they ended.
    bool runActions(std::string_view actions, const Context& in = Context{})
    {
        return run("<list>" + std::string(actions) + "</list>", in);
    }

    Layer* room = pushLayer("room");

private:
    TempFolder folder_;
};

} // namespace kesto::test
