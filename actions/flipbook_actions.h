#pragma once

#include "actions/page_choice.h"
#include "actions/scene_condition.h"
#include "core/easing.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/latent_action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

struct EventDestroyingSpriteArgListType;
class FlipbookSprite;
struct XmlElement;

// The actions on flipbook sprites (switching the flipbook, its mode, page
// and rate, playing to a page, and the conditions on mode and flipbook) and
// on markers. A "flipbook" that does not name a flipbook sprite (the
// context's sprite when empty) does nothing, and a condition runs no list.
// The player is always used directly: asking the sprite for it would
// restart a moving mode.
namespace actions {

// The flipbook sprite the reference names in the context; null when it names
// none. `container` receives the container it was found through.
FlipbookSprite* findFlipbookSprite(const ObjectRef& flipbook, const Context& context,
                                   SpriteContainer** container = nullptr);

// "set_sprite": the marker "marker" (the context's sprite when empty) shows
// "sprite"; an empty "sprite", or one that is not there, shows nothing.
class SetSprite : public Action {
public:
    explicit SetSprite(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef marker;
    ObjectRef sprite;
};

// "set_flipbook_rate": the "rate" modifier applied to the flipbook's own
// rate, so that repeating a relative rate gives the same speed; it lasts
// until another flipbook is shown.
class SetFlipbookRate : public Action {
public:
    explicit SetFlipbookRate(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef flipbook;
    ValueModifier rate;
};

// "set_flipbook_page": the player stands on the chosen page.
class SetFlipbookPage : public Action {
public:
    explicit SetFlipbookPage(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef flipbook;
    PageChoice choice;
};

// "set_flipbook_mode": one of the first eight mode words (any other text is
// mode 0), with "every" (no skipped pages) and "easing"; waits as the
// pending mode while the flipbook loads.
class SetFlipbookMode : public Action {
public:
    explicit SetFlipbookMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef flipbook;
    std::uint32_t mode;
    EasingFunction easing;
    bool every;
};

// "set_flipbook": shows the flipbook "object" of "path" ("objects" when
// absent) and, once its pages are there, starts "mode" (one of the first
// eight words; none otherwise). The list waits for the pages unless "wait"
// reads as 0, when the action goes on by itself. An empty "object" leaves
// the sprite without a flipbook and ignores the mode.
class SetFlipbook : public Action {
public:
    // What a waiting run keeps: the sprite, forgotten when it is destroyed.
    struct ActionData {
        explicit ActionData(FlipbookSprite* waited);
        ~ActionData();
        ActionData(const ActionData&) = delete;
        ActionData& operator=(const ActionData&) = delete;

        void onSpriteDestroyed(const EventDestroyingSpriteArgListType& args);

        FlipbookSprite* sprite;
        int connection = 0;
    };

    explicit SetFlipbook(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;
    // While it waits on a sprite of the container.
    bool refersTo(Context* context, void** state, SpriteContainer* container) override;

    // Records of waiting runs not yet given back.
    static std::size_t dataCount();

    ObjectRef flipbook;
    NameExpression path;
    NameExpression object;
    std::uint32_t mode;
    EasingFunction easing;
    bool noWait;

private:
    void applyMode(FlipbookSprite* sprite) const;
};

// "play_to_page": plays the flipbook toward the chosen page and is complete
// once the player stops playing toward it. A page by "name" is travelled to
// in the direction "mode" gives ("loop", "loop_reverse", "loop_pingpong",
// otherwise "pingpong"); a page by "percent" or "page" the direct way, with
// "wrap" taken round the book. Does nothing on fewer than two pages.
class PlayToPage : public LatentAction {
public:
    explicit PlayToPage(const XmlElement* element);
    static std::size_t stateCount();

    ObjectRef flipbook;
    PageChoice choice;
    EasingFunction easing;
    bool every;
    // The direction toward a named page.
    std::uint32_t mode;
    bool wrap;

protected:
    State* createState(Context* context) override;
    void freeState(State* state) override;
    bool start(Context* context, State* state) override;
    bool step(Context* context, State* state) override;
    bool refersToTarget(Context* context, State* state, SpriteContainer* container) override;
};

// "if_flipbook_mode": whether the player is in one of the "mode" words
// (joined by '|'), and while it stands on a page also on the page of "name"
// and on "page", when they are given.
class IfFlipbookMode : public SceneCondition {
public:
    explicit IfFlipbookMode(const XmlElement* element);

    ObjectRef flipbook;
    std::uint32_t modes;
    NameExpression name;
    bool anyPage = true;
    std::uint32_t page = 0;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_flipbook": whether the sprite shows the flipbook "object" of "path"
// ("objects" when absent); a sprite without one shows the empty ones.
class IfFlipbook : public SceneCondition {
public:
    explicit IfFlipbook(const XmlElement* element);

    ObjectRef flipbook;
    NameExpression path;
    NameExpression object;

protected:
    TestOutcome evaluate(Context* context) override;
};

} // namespace actions

// Registers the eight flipbook and marker actions.
void registerFlipbookActions();

} // namespace kesto
