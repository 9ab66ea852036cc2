/*
 * Shows a Tower of London problem as two boards, start and finish, and hands the answer button its
 * action set. Construction reads balls and pegs from the data element and subscribes to three
 * events but places nothing; the boards are drawn when the towers event arrives or update() is
 * called. update() finds each ball by colour in the current problem and moves its two clones onto
 * the pegs. The peg pointers are plain, so the sprite set event clears them, and the layer event
 * ends the object itself.
 */
#include "screen_items/towers_display.h"

#include "core/event.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/input/pointer.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"
#include "screen_items/sprite_clones.h"
#include "screen_items/towers_events.h"
#include "script/scene_events.h"
#include "state/towers_of_london.h"

#include <cstring>

namespace kesto::screenItems {
namespace {

// Where a ball of the colour stands; a colour the problem lacks stands on
// the first place of the first pegs.
resourceItems::TowersBall placementOf(const resourceItems::TowersProblem& problem, const std::string& color)
{
    auto found = problem.balls.find(color);
    return found != problem.balls.end() ? found->second : resourceItems::TowersBall{};
}

// Puts the ball on the place of the peg and shows it; a peg or place the
// board does not have leaves the ball where it is.
void placeBall(Sprite* ball, SpriteSet* const* pegs, std::size_t pegCount, std::uint32_t peg, std::uint32_t place)
{
    // The range test comes before the array is read, because the peg number comes from the problem
    // and not from the layout. With two pegs read, 0 and 1 can be used and 2 leaves the ball
    // alone. The null tests cover a ball without a clone and a peg whose set was destroyed.
    if (!ball || peg >= pegCount || !pegs[peg])
        return;
    const Sprite* spot = pegs[peg]->entry(place);
    if (!spot)
        return;
    ball->location = spot->location;
    ball->setVisible(true);
}

} // namespace

TowersDisplay::TowersDisplay(SpriteContainer* owner, const XmlElement* element)
    : layer(owner), buttonPrefix(element->readText("btn_prefix")),
      correctSet(element->readText("correct_actions"), true),
      incorrectSet(element->readText("incorrect_actions"), true)
{
    // Children are told apart by element name and may come in any order, since balls and pegs meet
    // only in update().
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "ball") == 0)
            addBall(child);
        else if (std::strcmp(child->name, "start_columns") == 0)
            readPegs(child, startPegs, startPegCount);
        else if (std::strcmp(child->name, "finish_columns") == 0)
            readPegs(child, finishPegs, finishPegCount);
    }
    Event<EventTowersOfLondonUpdatedArgListType>::connect(this, &TowersDisplay::onTowersUpdated,
                                                          towersConnection_);
    Event<EventDestroyingLayerArgListType>::connect(this, &TowersDisplay::onDestroyingLayer, layerConnection_);
    Event<EventDestroyingSpriteSetArgListType>::connect(this, &TowersDisplay::onDestroyingSpriteSet,
                                                        setConnection_);
}

TowersDisplay::~TowersDisplay()
{
    Event<EventTowersOfLondonUpdatedArgListType>::disconnect(towersConnection_);
    Event<EventDestroyingLayerArgListType>::disconnect(layerConnection_);
    Event<EventDestroyingSpriteSetArgListType>::disconnect(setConnection_);
}

// Pegs past the third are left out.
void TowersDisplay::readPegs(const XmlElement* columns, std::array<SpriteSet*, kBoardSize>& pegs,
                             std::size_t& count)
{
    Context inLayer{layer, nullptr, nullptr};
    // A peg takes an index whatever resolve() returns, so the pegs after it keep the numbers by
    // which the problem knows them.
    for (const XmlElement* peg = columns->firstChild; peg && count < kBoardSize; peg = peg->nextSibling)
        pegs[count++] = SpriteSetRef(peg->readText("sprite_set")).resolve(inLayer);
}

// Balls past the third are left out; a ball whose template is missing keeps
// its colour and shows nothing.
void TowersDisplay::addBall(const XmlElement* ball)
{
    if (ballCount == kBoardSize)
        return;
    Context inLayer{layer, nullptr, nullptr};
    std::string color = NameExpression(ball->readText("color")).evaluate(inLayer);
    // Both boards use the same index for one ball, and the ball is counted before its template is
    // looked up, so ballCount includes balls without sprites.
    Ball& start = startBalls[ballCount];
    Ball& finish = finishBalls[ballCount];
    ++ballCount;
    start.color = color;
    finish.color = color;
    Sprite* source = ObjectRef(ball->readText("sprite")).resolve(inLayer);
    if (!source)
        return;
    if (Sprite* clone = addCloneBefore(layer, source)) {
        start.sprite = clone;
        source->bindSprite(layer, clone, "start");
    }
    if (Sprite* clone = addCloneBefore(layer, source)) {
        finish.sprite = clone;
        source->bindSprite(layer, clone, "finish");
    }
}

void TowersDisplay::update()
{
    const resourceItems::TowersProblem* problem =
        currentTowersOfLondon ? currentTowersOfLondon->currentProblem() : nullptr;
    if (!problem)
        return;
    for (std::size_t i = 0; i < ballCount; ++i) {
        resourceItems::TowersBall at = placementOf(*problem, startBalls[i].color);
        placeBall(startBalls[i].sprite, startPegs.data(), startPegCount, at.startColumn, at.startSlot);
        placeBall(finishBalls[i].sprite, finishPegs.data(), finishPegCount, at.endColumn, at.endSlot);
    }
    Context inLayer{layer, nullptr, nullptr};
    // With the prefix "answer_" and the solution "5" the button looked up is "answer_5". Without
    // such a button the update ends here, after the balls have moved.
    std::string buttonName = buttonPrefix.evaluate(inLayer) + problem->solution;
    Sprite* button = ObjectRef(buttonName).resolve(inLayer);
    if (!button)
        return;
    button->setActionSet(correctSet.resolve(inLayer));
    refreshPointersOverSprite(button);
}

void TowersDisplay::onTowersUpdated(const EventTowersOfLondonUpdatedArgListType&)
{
    update();
}

void TowersDisplay::onDestroyingLayer(const EventDestroyingLayerArgListType& args)
{
    // No member may be used after the delete, so it stays the last step of the handler.
    if (args.container == layer)
        delete this;
}

void TowersDisplay::onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args)
{
    // One set can serve as several pegs, so the loops go on after a match. Entries are cleared and
    // not removed, which keeps the other pegs' numbers.
    for (SpriteSet*& peg : startPegs)
        if (peg == args.set)
            peg = nullptr;
    for (SpriteSet*& peg : finishPegs)
        if (peg == args.set)
            peg = nullptr;
}

bool createTowersDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    if (!*userData)
        *userData = new TowersDisplay(document, element);
    return false;
}

} // namespace kesto::screenItems
