#include "tests/demo/demo_session.h"

#include "core/event.h"
#include "platform/compat/testing.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "scene/containers/sprite_container.h"
#include "tests/app/splash_frame.h"
#include "tests/platform/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kesto::test {
namespace {

// A frame's hash where pixels are sampled at their centres (Direct3D 10)
// and at their corners (Direct3D 9 and 8).
struct FrameHashes {
    std::uint64_t centres;
    std::uint64_t corners;
};

constexpr FrameHashes kSplashFrame{kSplashFrameHash, kSplashFrameHashAtCorners};

SessionLook look(Sampling sampling, int tick, const char* screen, const FrameHashes& hashes)
{
    return {tick, screen, sampling == Sampling::PixelCentres ? hashes.centres : hashes.corners};
}

// The game runs 60 ticks a second of virtual time; the splash shows for
// 1.4 s while the game data loads, then the title loads behind the loading
// screen. A screen change takes about half a second.
constexpr int kLookSplash = 4;
constexpr int kTitleShown = 119;

// The centres of the buttons, in client pixels of the 800 x 600 window (the
// 4:3 view fills it without bars).
constexpr int kButtonX = 400;
// The spinner's lowest dot: the middle of its ring lets the pointer through.
constexpr int kSpinnerY = 297;
constexpr int kPlayY = 380;
constexpr int kQuitY = 460;
constexpr int kBackY = 525;
// The language button, beside "Play" and "Quit".
constexpr int kLanguageX = 660;
constexpr int kLanguageY = 420;
// The options button, on their other side.
constexpr int kOptionsX = 140;
constexpr int kOptionsY = 420;
// The airfield button, above the language button.
constexpr int kAirfieldX = 660;
constexpr int kAirfieldY = 330;

// The pointer comes to rest on a button, which shows its "over" image three
// ticks later; it presses, and the "down" image shows three ticks after
// that; it lets go.
constexpr int kHoverTicks = 3;
constexpr int kPressTicks = 3;
// A screen set by a click or the key has loaded well within 40 ticks.
constexpr int kScreenChange = 40;

// The title as it is first shown, with its spinner on the page of that tick,
// the dot riding its bright dot, its tagline half typed in (the start list
// types it at forty letters a second, so every title shown within a second
// of its start shows the tagline as far as it has come), the new player
// greeted by name and the arrow cursor at the resting place;
// the second screen first shown, its two suns and three stars not yet
// found and the star count on its first page, with the arrow where "Play"
// was clicked, the star and the one token the spinner gave,
// the level's goal, and the list at the bottom right with the suns and one
// entry left.
constexpr FrameHashes kTitleFrame{0x8443db26ea736d70ull, 0x2a095913673d8747ull};
constexpr FrameHashes kSecondFrame{0xa317ef8b1377c865ull, 0x2e2aba3566175cc5ull};
// The title of a later run, which welcomes the player it saved back by name
// and says the level the first run passed was cleared.
constexpr FrameHashes kWelcomeBackFrame{0x9180ac4cdfe88ff1ull, 0x53d5ce15ece1a548ull};
// The second screen shown again once both suns were found, in the same run
// or a later one: the suns glow and the line says they were found, the
// three stars are back to be found anew and listed at the bottom right, the
// arrow is where "Play" was clicked and the sky on the same frame, as the
// screen loads anew and the sky's loop starts once its frames are in. The
// stars' list is drawn anew on each visit, so the later run lists them in
// an order of its own.
constexpr FrameHashes kSecondFoundFrame{0x8fd308c06301b9bfull, 0xcba08a390bde6011ull};
constexpr FrameHashes kSecondFoundLaterFrame{0xe8f1b0d7fc30a782ull, 0x6ba9f61d9c8656b1ull};

// Where the pointer rests from the splash on, over no button: every host
// then has it inside the window at the same place, wherever the player's
// pointer was before.
constexpr int kRestX = 560;
constexpr int kRestY = 300;

// The centres of the second screen's two hidden suns.
constexpr int kSunLeftX = 130;
constexpr int kSunLeftY = 330;
constexpr int kSunRightX = 680;
constexpr int kSunRightY = 210;
// A click takes this long from the move to the release, and its find shows
// on the next tick.
constexpr int kClickTicks = kHoverTicks + kPressTicks + 4;
// The centres of the second screen's three stars.
constexpr int kStar1X = 100;
constexpr int kStar1Y = 220;
constexpr int kStar2X = 630;
constexpr int kStar2Y = 300;
constexpr int kStar3X = 720;
constexpr int kStar3Y = 380;
// A star's click, and the star count's spinner turning to its page at ten
// pages a second: three pages at most.
constexpr int kStarClickTicks = kClickTicks + 20;

DemoSession sessionFromRest()
{
    DemoSession session;
    session.inputs.push_back({kLookSplash, SessionInput::Move, kRestX, kRestY});
    return session;
}

void clickAt(DemoSession& session, int tick, int x, int y)
{
    session.inputs.push_back({tick, SessionInput::Move, x, y});
    session.inputs.push_back({tick + kHoverTicks, SessionInput::Press});
    session.inputs.push_back({tick + kHoverTicks + kPressTicks, SessionInput::Release});
}

// The screen on top of what is drawn: the topmost layer, else the top of the
// stack, else the game data's loading screen while it is shown.
std::string currentScreen()
{
    if (SpriteContainer* topmost = LayerStack::state().topmostLayer)
        return topmost->name;
    if (SpriteContainer* top = LayerStack::top())
        return top->name;
    Layer* loading = gameDataLoadingScreen();
    return loading && loading->shown ? loading->name : "";
}

void send(SessionPlayer& player, const SessionInput& input)
{
    switch (input.kind) {
    case SessionInput::Move:
        player.movePointer(input.x, input.y);
        break;
    case SessionInput::Press:
        player.leftButton(true);
        break;
    case SessionInput::Release:
        player.leftButton(false);
        break;
    case SessionInput::EscapeDown:
        player.escapeKey(true);
        break;
    case SessionInput::EscapeUp:
        player.escapeKey(false);
        break;
    case SessionInput::Close:
        player.closeWindow();
        break;
    }
}

} // namespace

DemoSession clickThroughSession(Sampling sampling)
{
    // The spinner is clicked first; "Play" as the spinner is let go.
    constexpr int kPlayClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kSecondShown = kPlayClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The second screen's panel fades in and its heading slides in over half
    // a second from the tick the screen starts: halfway here.
    constexpr int kSecondFading = kPlayClicked + kHoverTicks + kPressTicks + 19;
    constexpr int kOneSunFound = kSecondShown + kClickTicks;
    constexpr int kBothSunsFound = kOneSunFound + kClickTicks;
    constexpr int kOneStarFound = kBothSunsFound + kStarClickTicks;
    constexpr int kTwoStarsFound = kOneStarFound + kStarClickTicks;
    constexpr int kAllStarsFound = kTwoStarsFound + kStarClickTicks;
    constexpr int kTitleByEscape = kAllStarsFound + kScreenChange;
    constexpr int kSecondAgain = kTitleByEscape + kHoverTicks + kPressTicks + kScreenChange;
    constexpr int kTitleByBack = kSecondAgain + kHoverTicks + kPressTicks + kScreenChange;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kButtonX, kSpinnerY);
    clickAt(session, kPlayClicked, kButtonX, kPlayY);
    clickAt(session, kSecondShown, kSunLeftX, kSunLeftY);
    clickAt(session, kOneSunFound, kSunRightX, kSunRightY);
    clickAt(session, kBothSunsFound, kStar1X, kStar1Y);
    clickAt(session, kOneStarFound, kStar2X, kStar2Y);
    clickAt(session, kTwoStarsFound, kStar3X, kStar3Y);
    // Back to where "Play" is, so the title that Escape brings shows it under
    // the pointer.
    session.inputs.push_back({kAllStarsFound, SessionInput::Move, kButtonX, kPlayY});
    session.inputs.push_back({kAllStarsFound, SessionInput::EscapeDown});
    session.inputs.push_back({kAllStarsFound + 2, SessionInput::EscapeUp});
    clickAt(session, kTitleByEscape, kButtonX, kPlayY);
    clickAt(session, kSecondAgain, kButtonX, kBackY);
    clickAt(session, kTitleByBack, kButtonX, kQuitY);
    // The frames: the splash; the title with its backdrop, texts, buttons
    // and turning spinner, which is then clicked; "Play" under the pointer,
    // then held down; the second screen with its panel half faded in and its
    // heading halfway in from the left, then whole, with the star and the
    // token the spinner's click gave; the left sun found, glowing gold; both
    // found, with the line that says so and the list turned to the three
    // stars; the stars hidden one by one as they are clicked, struck through
    // in gold in the list as its count goes down, the star count's spinner
    // turned to its third,
    // sixth and last page, then "Well done!" beside it; the title again, set
    // by the second screen's escape list, with "Play" under the pointer that
    // rests there;
    // "Play" held down again; the second screen, its suns still found and
    // the line shown, then "Back" under the pointer with the hint shown; the
    // title again, set by "Back", saying the level was cleared; "Quit" under
    // the pointer and held down.
    // The game data's arrow cursor is drawn at the pointer over every
    // screen, and a button's label is gold while the pointer is over the
    // button. The second screen's hint line is hidden until the pointer is
    // over "Back". Golden sparks rise from "Play" on the title, and bursts of
    // confetti fall from under the second screen's panel into the pool at its
    // bottom, which says "Splash!" once ten pieces are in.
    session.looks = {
        look(sampling, kLookSplash, "KestoSplash", kSplashFrame),
        look(sampling, kTitleShown, "title", kTitleFrame),
        look(sampling, kPlayClicked + kHoverTicks, "title", {0x3d94fd19a8aa9711ull, 0x23d9a52cb12d05fcull}),
        look(sampling, kPlayClicked + kHoverTicks + kPressTicks, "title", {0xc3d4e75cd24f8b89ull, 0x1f02e7b22cf9eb37ull}),
        look(sampling, kSecondFading, "second", {0x94ed8b47f09c7205ull, 0xd62464cab6fc1558ull}),
        look(sampling, kSecondShown, "second", kSecondFrame),
        look(sampling, kOneSunFound, "second", {0x1dbb8813f8a4b761ull, 0xfa58f86cbd98e9fbull}),
        look(sampling, kBothSunsFound, "second", {0xfe508ba7b156d839ull, 0xd03cbd90815e943full}),
        look(sampling, kOneStarFound, "second", {0x0a02fe4f72ca7b4full, 0xa3c37aee05250c34ull}),
        look(sampling, kTwoStarsFound, "second", {0xdd87474099b0c90cull, 0xdbceae152ca3580aull}),
        look(sampling, kAllStarsFound, "second", {0x713500f8979501d0ull, 0x4d04cad9a2029689ull}),
        look(sampling, kTitleByEscape, "title", {0x48868af5420209edull, 0x40cd520aefc4a605ull}),
        look(sampling, kTitleByEscape + kHoverTicks + kPressTicks, "title", {0x88787176d42a4cacull, 0x38c921a27ad57ff7ull}),
        look(sampling, kSecondAgain, "second", kSecondFoundFrame),
        look(sampling, kSecondAgain + kHoverTicks, "second", {0x482dd15f39ceaf06ull, 0xbe4a6b412fb4c76aull}),
        look(sampling, kTitleByBack, "title", {0xb5cd0aadc606865aull, 0x446fd8d8266e4f90ull}),
        look(sampling, kTitleByBack + kHoverTicks, "title", {0xf6b53d71af36d001ull, 0xf9fbfbc8291b381dull}),
        look(sampling, kTitleByBack + kHoverTicks + kPressTicks, "title", {0x4e047663e4d1c749ull, 0x78d70c52d14ba7ceull}),
    };
    return session;
}

DemoSession closeOnTitleSession(Sampling sampling)
{
    DemoSession session = sessionFromRest();
    session.inputs.push_back({kTitleShown, SessionInput::Close});
    session.looks = {look(sampling, kTitleShown, "title", kTitleFrame)};
    return session;
}

DemoSession escapeOnTitleSession(Sampling sampling)
{
    DemoSession session = sessionFromRest();
    session.inputs.push_back({kTitleShown, SessionInput::EscapeDown});
    session.inputs.push_back({kTitleShown + 2, SessionInput::EscapeUp});
    session.looks = {look(sampling, kTitleShown, "title", kTitleFrame)};
    return session;
}

DemoSession welcomeBackSession(Sampling sampling)
{
    constexpr int kSecondShown = kTitleShown + kHoverTicks + kPressTicks + kScreenChange;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kButtonX, kPlayY);
    session.inputs.push_back({kSecondShown, SessionInput::Close});
    session.looks = {look(sampling, kTitleShown, "title", kWelcomeBackFrame),
                     look(sampling, kSecondShown, "second", kSecondFoundLaterFrame)};
    return session;
}

DemoSession languageSession(Sampling sampling)
{
    constexpr int kLanguageClicked = kTitleShown + kHoverTicks + kPressTicks;
    // The string table reloads within a few ticks; the texts show at once.
    constexpr int kGermanShown = kLanguageClicked + 20;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kLanguageX, kLanguageY);
    session.inputs.push_back({kGermanShown, SessionInput::Close});
    // The frames: the title in English with "Deutsch" on the language button
    // under the pointer and held down; the title in German, "English" on the
    // button under the pointer.
    session.looks = {
        look(sampling, kTitleShown + kHoverTicks, "title", {0xb2d5cbb4bba8a437ull, 0xd3311e177e4f877full}),
        look(sampling, kLanguageClicked, "title", {0xc95eb9df8424f66full, 0x55e1750d0be096e0ull}),
        look(sampling, kGermanShown, "title", {0x8e0fbec351ccdb09ull, 0xcd38ee4380818eacull}),
    };
    return session;
}

DemoSession optionsSession(Sampling sampling)
{
    constexpr int kOptionsClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kOptionsShown = kOptionsClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The volume thumb starts at the right end of its track, 274..525 on
    // the line y = 230: the "wave" volume group is at full volume; it is
    // held, dragged to the middle and let go, which halves the group's
    // volume.
    constexpr int kThumbHeld = kOptionsShown + kHoverTicks;
    constexpr int kThumbDragged = kThumbHeld + kPressTicks;
    constexpr int kThumbLetGo = kThumbDragged + kPressTicks;
    constexpr int kTabClicked = kThumbLetGo + kHoverTicks;
    constexpr int kTabShown = kTabClicked + kHoverTicks + kPressTicks + 4;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kOptionsX, kOptionsY);
    session.inputs.push_back({kOptionsShown, SessionInput::Move, 524, 230});
    session.inputs.push_back({kThumbHeld, SessionInput::Press});
    session.inputs.push_back({kThumbDragged, SessionInput::Move, 400, 230});
    session.inputs.push_back({kThumbLetGo, SessionInput::Release});
    clickAt(session, kTabClicked, 540, 330);
    session.inputs.push_back({kTabShown, SessionInput::Close});
    // The frames: the options screen with the first tab selected (its label
    // gold, its panel line shown), the thumb at the track's right end and the
    // fill along all of it; the thumb in the middle with the fill shown up to
    // it; the second
    // tab selected, its label gold and its own panel line shown.
    session.waveVolume = 128;
    session.looks = {
        look(sampling, kOptionsShown, "options", {0x33e4765a4f9dd837ull, 0x84c6a5fbceb207cbull}),
        look(sampling, kThumbLetGo + 2, "options", {0x7123d1fe8c4d57a5ull, 0xf58f3515fea6504dull}),
        look(sampling, kTabShown, "options", {0x205746a3c702ac5bull, 0x72972f391d2afcf3ull}),
    };
    return session;
}

DemoSession creditsSession(Sampling sampling)
{
    // The credits button, above the options button.
    constexpr int kCreditsX = 140;
    constexpr int kCreditsY = 330;
    constexpr int kCreditsClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kCreditsShown = kCreditsClicked + kHoverTicks + kPressTicks + kScreenChange;
    // A line a second, each rising for eight: two seconds later the first
    // two lines are on their way up.
    constexpr int kRolled = kCreditsShown + 120;
    constexpr int kTitleAgain = kRolled + 2 + kScreenChange;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kCreditsX, kCreditsY);
    session.inputs.push_back({kRolled, SessionInput::EscapeDown});
    session.inputs.push_back({kRolled + 2, SessionInput::EscapeUp});
    session.inputs.push_back({kTitleAgain, SessionInput::Close});
    // The frames: the first line, the section "Kesto Demo", rising from the
    // bottom; it and the line below it further up, with the blank line's gap
    // below them; the title again, the credits label gold under the pointer.
    session.looks = {
        look(sampling, kCreditsShown, "credits", {0x529d4bc78baa0988ull, 0xcd94dc70960c89e7ull}),
        look(sampling, kRolled, "credits", {0x4cd00292adc73f77ull, 0x24466c7f46052d04ull}),
        look(sampling, kTitleAgain, "title", {0xd5b5c96651312946ull, 0x5ba49fb696377e38ull}),
    };
    return session;
}

DemoSession pegBoardSession(Sampling sampling)
{
    constexpr int kPegsX = 660;
    constexpr int kPegsY = 510;
    constexpr int kPegsClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kPegsShown = kPegsClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The left peg (280, 300) is held and dragged over its neighbour
    // (400, 300) onto the empty hole (520, 300), and let go there.
    constexpr int kPegHeld = kPegsShown + kHoverTicks;
    constexpr int kPegOverNeighbour = kPegHeld + kPressTicks;
    constexpr int kPegOverHole = kPegOverNeighbour + kPressTicks;
    constexpr int kPegLetGo = kPegOverHole + kPressTicks;
    constexpr int kClosed = kPegLetGo + kHoverTicks;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kPegsX, kPegsY);
    session.inputs.push_back({kPegsShown, SessionInput::Move, 280, 300});
    session.inputs.push_back({kPegHeld, SessionInput::Press});
    session.inputs.push_back({kPegOverNeighbour, SessionInput::Move, 400, 300});
    session.inputs.push_back({kPegOverHole, SessionInput::Move, 520, 300});
    session.inputs.push_back({kPegLetGo, SessionInput::Release});
    session.inputs.push_back({kClosed, SessionInput::Close});
    // The frames: the board with its two pegs on the first two holes; the
    // held peg already on the empty hole, the only one it may move to, its
    // neighbour gone and "No moves left" shown; the same once it is let go.
    // The pipes button shows below the board in each.
    session.looks = {
        look(sampling, kPegsShown, "pegs", {0x7a6407e62e1fdbbcull, 0x8bce4d2d883014b8ull}),
        look(sampling, kPegOverNeighbour, "pegs", {0xca07bf21da4eba64ull, 0xcf9168a5e304b3dfull}),
        look(sampling, kPegLetGo + 2, "pegs", {0xe3e643193c003f48ull, 0x6ba68d291a8a54f0ull}),
    };
    return session;
}

DemoSession pipeSession()
{
    constexpr int kPegsClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kPegsShown = kPegsClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The pipes button lies below the peg board, centred.
    constexpr int kPipesShown = kPegsShown + kHoverTicks + kPressTicks + kScreenChange;
    // Each click turns a block a quarter; the start list's seed leaves the
    // source facing left, the line across and the destination open below:
    // two turns of the source and one of the destination join them.
    constexpr int kClick = kHoverTicks + kPressTicks + 2;
    constexpr int kConnected = kPipesShown + 3 * kClick;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, 660, 510);
    clickAt(session, kPegsShown, 400, 500);
    clickAt(session, kPipesShown, 300, 300);
    clickAt(session, kPipesShown + kClick, 300, 300);
    clickAt(session, kPipesShown + 2 * kClick, 500, 300);
    session.inputs.push_back({kConnected, SessionInput::Close});
    // The frames: the three blocks as scrambled, only the source lit; the
    // whole row lit gold and "Connected!" below it.
    session.looks = {
        {kPipesShown, "pipes", 0x4e283f50cc6106b0ull},
        {kConnected, "pipes", 0x04af6eca6978bbfaull},
    };
    return session;
}

DemoSession airfieldSession()
{
    constexpr int kAirfieldClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kAirfieldShown = kAirfieldClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The plane enters at the marker below the runway; its icon stays there
    // until the radar sweep first passes it, over a second later.
    constexpr int kPlaneClicked = kAirfieldShown + kHoverTicks + kPressTicks;
    // The altitude slider's track runs from y 286 to 494 at x 650: pressing
    // it holds the thumb, which follows the pointer down past the track's
    // bottom end.
    constexpr int kTrackHeld = kPlaneClicked + 2 + kHoverTicks;
    constexpr int kThumbDragged = kTrackHeld + kPressTicks;
    constexpr int kThumbLetGo = kThumbDragged + kPressTicks;
    constexpr int kUpdateClicked = kThumbLetGo + 2 + kHoverTicks + kPressTicks;
    // 140 pixels at 30 a second, from the spawn at the screen's load.
    constexpr int kLanded = kUpdateClicked + 330;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kAirfieldX, kAirfieldY);
    clickAt(session, kAirfieldShown, 300, 520);
    session.inputs.push_back({kPlaneClicked + 2, SessionInput::Move, 650, 390});
    session.inputs.push_back({kTrackHeld, SessionInput::Press});
    session.inputs.push_back({kThumbDragged, SessionInput::Move, 650, 590});
    session.inputs.push_back({kThumbLetGo, SessionInput::Release});
    clickAt(session, kThumbLetGo + 2, 740, 530);
    session.inputs.push_back({kLanded, SessionInput::Close});
    // The frames: the airfield with the plane at its marker and the panel
    // empty; the plane selected, its orders on the panel (the lowest
    // altitude), the thumb at the track's bottom and "Update" held; the
    // plane landed, the landed count and the best score below the scope.
    session.looks = {
        {kAirfieldShown, "airfield", 0xcd7502286d8cbdedull},
        {kUpdateClicked, "airfield", 0x97695c405e4d48fdull},
        {kLanded, "airfield", 0x1f380c29dbd27762ull},
    };
    return session;
}

DemoSession cardTableSession(Sampling sampling)
{
    constexpr int kCardsX = 140;
    constexpr int kCardsY = 510;
    constexpr int kCardsClicked = kTitleShown + kHoverTicks + kPressTicks;
    constexpr int kCardsShown = kCardsClicked + kHoverTicks + kPressTicks + kScreenChange;
    // The card on the player's hand (470, 460) is held, dragged up halfway
    // and on over the player's field (470, 330), and let go there.
    constexpr int kCardHeld = kCardsShown + kHoverTicks;
    constexpr int kCardHalfway = kCardHeld + kPressTicks;
    constexpr int kCardOverField = kCardHalfway + kPressTicks;
    constexpr int kCardLetGo = kCardOverField + kPressTicks;
    // The score bars turn ten pages a second toward their scores' pages.
    constexpr int kScoresShown = kCardLetGo + 40;
    DemoSession session = sessionFromRest();
    clickAt(session, kTitleShown, kCardsX, kCardsY);
    session.inputs.push_back({kCardsShown, SessionInput::Move, 470, 460});
    session.inputs.push_back({kCardHeld, SessionInput::Press});
    session.inputs.push_back({kCardHalfway, SessionInput::Move, 470, 395});
    session.inputs.push_back({kCardOverField, SessionInput::Move, 470, 330});
    session.inputs.push_back({kCardLetGo, SessionInput::Release});
    session.inputs.push_back({kScoresShown, SessionInput::Close});
    // The frames: the table as dealt after the reseed, the decks and the
    // computer's card face down, the player's sun card face up and both
    // scores 0; the sun card under the pointer halfway to the field; the sun
    // card on the player's field ("You: 2"), the computer's answer, an ember
    // card, face up on its own ("Computer: 1"), each bar lit as far as its
    // score, and the player's next card, a moon card, dealt.
    session.looks = {
        look(sampling, kCardsShown, "cards", {0x932144e0e7247352ull, 0x32161b1ca8a2cd93ull}),
        look(sampling, kCardHalfway + 2, "cards", {0x103927a3cf6d5a51ull, 0x01b27d530b4e3e57ull}),
        look(sampling, kScoresShown, "cards", {0x41440f76eb9009fdull, 0x91aecb4a5e04833cull}),
    };
    return session;
}

SessionEnd playDemoSession(const DemoSession& session, SessionPlayer& player, std::vector<SessionLook>& looks)
{
    // Far more frames than ticks: a program the session did not end is
    // closed long after its last input.
    compat::options().quitAfterFrames = 4 * (lastInputTick(session) + 60);
    int ticks = 0;
    int steppedTick = -1;
    int counter = Event<TickProbeArgs>::connect([&ticks](const TickProbeArgs&) {
        ++ticks;
        postEvent<TickProbeArgs>();
    });
    compat::onPresent([&](int frame) {
        if (frame == 1)
            postEvent<TickProbeArgs>();
        player.framePresented(frame, ticks);
        // A repaint that the window system asked for between two ticks shows
        // nothing new.
        if (ticks == steppedTick)
            return;
        steppedTick = ticks;
        for (const SessionLook& look : session.looks)
            if (look.tick == ticks)
                looks.push_back({ticks, currentScreen(), player.shownFrameHash()});
        for (const SessionInput& input : session.inputs)
            if (input.tick == ticks)
                send(player, input);
    });
    SessionEnd end;
    end.exitCode = compat::runProgram(WinMain);
    end.ticks = ticks;
    Event<TickProbeArgs>::disconnect(counter);
    return end;
}

int lastInputTick(const DemoSession& session)
{
    int last = 0;
    for (const SessionInput& input : session.inputs)
        last = std::max(last, input.tick);
    return last;
}

void expectSessionPlayed(const DemoSession& session, const SessionEnd& end, const std::vector<SessionLook>& looks)
{
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_LE(end.ticks, lastInputTick(session) + 1) << "the session's last input ends the program";
    ASSERT_EQ(looks.size(), session.looks.size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(looks[i].screen, session.looks[i].screen) << "tick " << looks[i].tick;
        EXPECT_EQ(looks[i].hash, session.looks[i].hash)
            << "tick " << looks[i].tick << ": 0x" << std::hex << looks[i].hash;
    }
}

void playQuietDemoSession(const DemoSession& session, SessionPlayer& player)
{
    std::vector<SessionLook> looks;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    SessionEnd end = playDemoSession(session, player, looks);
    std::string output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    expectSessionPlayed(session, end, looks);
    EXPECT_EQ(output, "") << "the program prints nothing";
}

std::string expectedDemoConfig(const std::string& language, int waveVolume)
{
    return "<config>\n"
           "\t<audio stream=\"255\" loop=\"255\" wave=\"" +
           std::to_string(waveVolume) +
           "\" muted=\"0\"/>\n"
           "\t<video width=\"800\" height=\"600\" x=\"0\" y=\"0\" fullscreen=\"0\" maximized=\"0\"/>\n"
           "\t<language code=\"" +
           language +
           "\"/>\n"
           "\t<system_settings/>\n"
           "</config>\n";
}

namespace {

// The second screen's first visit records its number-sequence question.
std::string vorenProfileSection(bool visited)
{
    std::string text = "\t\t<section name=\"VORENProfile\"";
    for (const char* subject : {"site_id", "subject_id", "version", "symbols_version", "towers_version",
                                "visit_number", "rater_initials", "date", "date_of_birth", "age", "sex",
                                "primary_language", "education_level", "handedness", "colorblind", "comments"})
        text += std::string(" ") + subject + "=\"\"";
    text += " token_drops=\"0\" token_errors=\"0\">\n\t\t\t<word_recall/>\n";
    text += visited ? "\t\t\t<number_sequences>\n\t\t\t\t<question question=\"7-2-5\" subject=\"\"/>\n"
                      "\t\t\t</number_sequences>\n"
                    : "\t\t\t<number_sequences/>\n";
    return text + "\t\t\t<symbol_coding correct=\"\" subject=\"\"/>\n\t\t\t<towers correct=\"\" subject=\"\"/>\n"
                  "\t\t</section>\n";
}

} // namespace

std::string expectedDemoProfiles(bool visited)
{
    std::string text = "<profiles active=\"0\" selected=\"4294967295\">\n"
                       "\t<profile name=\"Player\" slot=\"0\">\n";
    for (const char* section : {"card_deck", "VORENProfile", "charges", "current_screen", "flags", "game_clock",
                                "grid_control", "high_scores", "hints", "inventory", "inventory_limits", "item_list",
                                "levels", "sprite_set", "sprite_state", "tokens", "awards"}) {
        std::string name = section;
        // The title gives a new player five cards as it makes the profile.
        if (name == "card_deck")
            text += "\t\t<section name=\"card_deck\">\n\t\t\t<card name=\"sun_card\"/>\n"
                    "\t\t\t<card name=\"ember_card\"/>\n\t\t\t<card name=\"moon_card\"/>\n"
                    "\t\t\t<card name=\"sun_card\"/>\n\t\t\t<card name=\"ember_card\"/>\n\t\t</section>\n";
        else if (name == "current_screen")
            text += "\t\t<section name=\"current_screen\" screen=\"\"/>\n";
        else if (name == "hints")
            text += "\t\t<section name=\"hints\" number=\"0\" max=\"0\"/>\n";
        else if (name == "flags" && visited)
            text += "\t\t<section name=\"flags\">\n\t\t\t<flag name=\"visited\"/>\n\t\t</section>\n";
        else if (name == "item_list" && visited)
            text += "\t\t<section name=\"item_list\">\n\t\t\t<block name=\"suns\">\n"
                    "\t\t\t\t<item name=\"sun_left\" found=\"1\"/>\n"
                    "\t\t\t\t<item name=\"sun_right\" found=\"1\"/>\n\t\t\t</block>\n\t\t</section>\n";
        else if (name == "inventory" && visited)
            text += "\t\t<section name=\"inventory\">\n\t\t\t<item name=\"star\" count=\"1\"/>\n"
                    "\t\t\t<modifiers/>\n\t\t</section>\n";
        else if (name == "inventory")
            text += "\t\t<section name=\"inventory\">\n\t\t\t<modifiers/>\n\t\t</section>\n";
        else if (name == "levels" && visited)
            text += "\t\t<section name=\"levels\">\n"
                    "\t\t\t<score index=\"0\" rank=\"pass\" time=\"0.65050005912780762\" score=\"0\"/>\n"
                    "\t\t</section>\n";
        else if (name == "tokens" && visited)
            text += "\t\t<section name=\"tokens\" spent=\"0\" mark_spent=\"0\">\n"
                    "\t\t\t<type name=\"\" total=\"1\" marked=\"1\"/>\n\t\t</section>\n";
        else if (name == "tokens")
            text += "\t\t<section name=\"tokens\" spent=\"0\" mark_spent=\"0\"/>\n";
        else if (name == "VORENProfile")
            text += vorenProfileSection(visited);
        else
            text += "\t\t<section name=\"" + name + "\"/>\n";
    }
    return text + "\t</profile>\n</profiles>\n";
}

} // namespace kesto::test
