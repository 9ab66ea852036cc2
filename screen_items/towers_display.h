#pragma once

#include "scene/script/action_set_ref.h"
#include "script/name_expression.h"
#include "script/watched.h"

#include <array>
#include <string>

namespace kesto {

class DocumentLoader;
class Sprite;
class SpriteContainer;
class SpriteSet;
struct EventDestroyingLayerArgListType;
struct EventDestroyingSpriteSetArgListType;
struct EventTowersOfLondonUpdatedArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "towers_display": the board of the Tower of London test.
// Each of the three balls is shown twice, by two clones of its template
// bound to it as "start" and "finish", which stand on the pegs' places (the
// members of each peg's sprite set) that the current problem gives; the
// answer button, named by a prefix and the problem's solution, receives the
// correct action set. It lives until its layer goes; the clones stay there.
class TowersDisplay {
public:
    static constexpr std::size_t kBoardSize = 3;

    struct Ball {
        std::string color;
        Watched<Sprite> sprite;
    };

    TowersDisplay(SpriteContainer* layer, const XmlElement* element);
    ~TowersDisplay();

    TowersDisplay(const TowersDisplay&) = delete;
    TowersDisplay& operator=(const TowersDisplay&) = delete;

    // Sets the board for the current problem; nothing without one.
    void update();

    SpriteContainer* layer;
    NameExpression buttonPrefix;
    ActionSetRef correctSet;
    // Read and kept: no sprite is given it.
    ActionSetRef incorrectSet;
    std::array<SpriteSet*, kBoardSize> startPegs{};
    std::array<SpriteSet*, kBoardSize> finishPegs{};
    std::array<Ball, kBoardSize> startBalls;
    std::array<Ball, kBoardSize> finishBalls;
    // The balls and pegs the element gave, at most three of each.
    std::size_t ballCount = 0;
    std::size_t startPegCount = 0;
    std::size_t finishPegCount = 0;

private:
    void readPegs(const XmlElement* columns, std::array<SpriteSet*, kBoardSize>& pegs, std::size_t& count);
    void addBall(const XmlElement* ball);
    void onTowersUpdated(const EventTowersOfLondonUpdatedArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    void onDestroyingSpriteSet(const EventDestroyingSpriteSetArgListType& args);

    int towersConnection_ = 0;
    int layerConnection_ = 0;
    int setConnection_ = 0;
};

bool createTowersDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                         void** userData);

} // namespace screenItems
} // namespace kesto
