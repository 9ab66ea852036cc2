// A click end to end: the real program on the null host with data built by
// kesto-pack. Once the first screen has loaded and been drawn, an injected
// click on one of its sprites runs the list the sprite's action set binds to
// "down" at once, inside the press, before the tick that follows.

#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/sprites/sprite.h"
#include "script/action.h"
#include "script/action_registry.h"
#include "script/context.h"
#include "tests/platform/program_fixture.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_picture.h"

#include <string>
#include <vector>

namespace kesto::test {
namespace {

// What the list bound to "down" saw each time it ran.
struct DownRun {
    std::string sprite;
    std::string pointer;
    Sprite* pressedSprite = nullptr;
    Sprite* contextSprite = nullptr;
    bool buttonHeld = false;
};

std::vector<DownRun>& downRuns()
{
    static std::vector<DownRun> runs;
    return runs;
}

// Notes the run's context, and what its pointer was doing then.
class NoteDownAction : public Action {
public:
    int run(Context* context, void**) override
    {
        DownRun& noted = downRuns().emplace_back();
        noted.contextSprite = context->sprite;
        noted.sprite = context->sprite ? context->sprite->name : "";
        if (Pointer* pointer = context->pointer) {
            noted.pointer = pointer->kind;
            noted.pressedSprite = pointer->pressedSprite;
            noted.buttonHeld = pointer->isPressed();
        }
        return kActionDone;
    }
    void cancel(Context*, void**) override {}
};

TEST_F(ProgramFixture, AClickOnASpriteOfTheFirstScreenRunsItsDownListInsideThePress)
{
    registerTestActions();
    TestPicture::registerKind();
    registerAction("test_note_down", [](const XmlElement*) -> Action* { return new NoteDownAction; });
    ASSERT_TRUE(buildArchive(
        folder(), "kesto_win/1.aeg",
        {{"kesto_win/gamedata.kls",
          "<gamedata><start_actions><set_screen screen=\"title\"/></start_actions></gamedata>"},
         {"kesto_win/title/title.kel",
          "<layer version=\"2\">"
          "<test_picture name=\"frame\" backdrop=\"1\" right=\"799\" bottom=\"599\" x=\"400\" y=\"300\"/>"
          "<test_picture name=\"sun\" x=\"200\" y=\"150\" right=\"99\" bottom=\"99\" red=\"255\"/>"
          "</layer>"},
         {"kesto_win/title/title.kls",
          "<layer><sprite name=\"sun\">"
          "<entry gesture=\"down\" cursor_mode=\"any\"><test_note_down/></entry>"
          "<entry gesture=\"up\" cursor_mode=\"any\"><test_mark tag=\"sun up\"/></entry>"
          "</sprite></layer>"}}));
    markLog().clear();

    int drawnAt = 0;
    int clickedAt = 0;
    for (int frame = 1; frame < 200; ++frame) {
        at(frame, [&, frame] {
            SpriteContainer* title = LayerStack::findByName("title");
            bool loaded = title && !title->isLoading() && LayerStack::bottomName() == "title";
            if (loaded && drawnAt == 0)
                drawnAt = frame;
            if (drawnAt != 0 && frame == drawnAt + 2) {
                compat::injectMouseMove(200, 150);
                compat::injectMouseButton(0, true);
                clickedAt = frame;
            }
            if (clickedAt != 0 && frame == clickedAt + 1)
                compat::injectMouseButton(0, false);
        });
    }
    EXPECT_EQ(run(200), 0);

    ASSERT_NE(clickedAt, 0) << "the title loads";
    ASSERT_EQ(downRuns().size(), 1u);
    const DownRun& down = downRuns()[0];
    EXPECT_EQ(down.sprite, "sun");
    EXPECT_EQ(down.pointer, "mouse");
    EXPECT_EQ(down.pressedSprite, down.contextSprite) << "the press has taken the sprite";
    EXPECT_FALSE(down.buttonHeld) << "the list ran inside the press, before the button was counted as held";
    EXPECT_EQ(markLog(), (std::vector<std::string>{"sun up"}));
}

} // namespace
} // namespace kesto::test
