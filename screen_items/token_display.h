#pragma once

#include "scene/script/action_list_ref.h"
#include "script/watched.h"

#include <cstdint>
#include <string>

namespace kesto {

class DocumentLoader;
class SpriteContainer;
class Sprite;
struct EventDestroyingLayerArgListType;
struct EventUpdateTokensArgListType;
struct XmlElement;

namespace screenItems {

// The layer item "token_display": a token count of the active profile in a
// string sprite, and the lists run once each when the count reaches the
// playing level's goal and expert goal. It lives until its layer goes.
class TokenDisplay {
public:
    TokenDisplay(SpriteContainer* layer, const XmlElement* element);
    ~TokenDisplay();

    TokenDisplay(const TokenDisplay&) = delete;
    TokenDisplay& operator=(const TokenDisplay&) = delete;

    // Shows the count and, while a level is played, checks the goals.
    void refresh();
    // The count the display's type and flags choose.
    std::uint32_t value() const;

    SpriteContainer* layer;
    // The string sprite. Without one the display shows nothing but still
    // follows the goals; a script may remove it while the display lives.
    Watched<Sprite> sprite;
    bool total = false;
    bool lifetime = false;
    std::string type;
    bool typeGiven = false;
    bool suffix = false;
    bool goalReached = false;
    ActionListRef goalActions;
    bool expertReached = false;
    ActionListRef expertActions;

private:
    void onTokensUpdated(const EventUpdateTokensArgListType& args);
    void onDestroyingLayer(const EventDestroyingLayerArgListType& args);
    void checkGoals(std::uint32_t count);
    // Runs the list about the display's sprite in its layer.
    void runGoalList(const ActionListRef& list);

    int tokensConnection_ = 0;
    int layerConnection_ = 0;
};

bool createTokenDisplay(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                        void** userData);

} // namespace screenItems
} // namespace kesto
