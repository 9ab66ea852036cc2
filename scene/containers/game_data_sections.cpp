/*
 * Fills the game data from the sections particular to its document. Colours and screen sequences
 * are read whole in one call, while the loading screen stays busy and is polled until its own load
 * is over. Each begin handler first checks that the document is the game data and otherwise skips
 * the section.
 */
#include "scene/containers/game_data_sections.h"

#include "core/element_registries.h"
#include "core/element_registry.h"
#include "core/number_parse.h"
#include "core/xml_element.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer.h"
#include "scene/containers/layer_stack.h"
#include "script/context.h"
#include "script/name_expression.h"

namespace kesto {
namespace {

// Null for a document of another kind walked through the same registry.
GameData* gameDataOf(SpriteContainer* document)
{
    return dynamic_cast<GameData*>(document);
}

std::uint32_t channel(const XmlElement* element, const char* attributeName, std::uint32_t absent)
{
    const char* text = element->findAttribute(attributeName);
    // Keeping the low 8 bits stops a large value from spilling into the neighbouring channel: 256
    // becomes 0 and 300 becomes 44.
    return (text ? parseUnsigned32(text) : absent) & 0xFFu;
}

bool beginColors(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    GameData* gameData = gameDataOf(document);
    if (!gameData)
        return false;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        // Alpha defaults to opaque and the other channels to 0, so red 255 and green 128 alone
        // give 0xFFFF8000.
        std::uint32_t color = channel(child, "alpha", 255) << 24 | channel(child, "red", 0) << 16 |
                              channel(child, "green", 0) << 8 | channel(child, "blue", 0);
        gameData->namedColors[child->readText("name")] = color;
    }
    return false;
}

bool beginScreenSequence(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    GameData* gameData = gameDataOf(document);
    if (!gameData)
        return false;
    ScreenSequence sequence;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        // The bypass flag takes index 0 and the screens follow from index 1, the layout that
        // GameData::nextScreen reads. A bypass of f with screens a and b gives {f, a, b}.
        ScreenSequenceStep step{child->readText("bypass")};
        for (const XmlElement* screen = child->firstChild; screen; screen = screen->nextSibling)
            step.emplace_back(screen->readText("name"));
        sequence.push_back(std::move(step));
    }
    gameData->screenSequences[element->readText("name")] = std::move(sequence);
    return false;
}

// The walk waits here until the loading screen has loaded.
bool beginLoadingScreen(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void** userData)
{
    GameData* gameData = gameDataOf(document);
    if (!gameData)
        return false;
    // Null only on the first call, which creates the screen; later polls go straight to its load
    // step.
    if (!*userData) {
        // A second section replaces the first screen rather than losing it.
        if (gameData->loadingScreen)
            LayerStack::destroy(gameData->loadingScreen);
        std::string name = NameExpression(element->readText("screen")).evaluate(Context{gameData});
        gameData->loadingScreen = new Layer(name, true);
        *userData = gameData->loadingScreen;
    }
    // The screen's busy state becomes the section's own, which keeps the element open and its
    // level paused.
    return gameData->loadingScreen->loadStep();
}

// Called when the game data's load is stopped while this section is still open. It stops the
// screen's load but leaves the screen itself to the GameData destructor.
void endLoadingScreen(const XmlElement*, SpriteContainer* document, DocumentLoader*, void*)
{
    GameData* gameData = gameDataOf(document);
    if (gameData && gameData->loadingScreen)
        gameData->loadingScreen->unload();
}

} // namespace

void registerGameDataSections()
{
    ElementRegistry& registry = gameDataSectionRegistry();
    ElementRegistry::registerElement("colors", registry, beginColors, nullptr, false);
    ElementRegistry::registerElement("screen_sequence", registry, beginScreenSequence, nullptr, false);
    // The only section that can stay busy, hence the only one with an end handler. Being deferred,
    // it also holds back the elements after it until the screen has loaded.
    ElementRegistry::registerElement("loading_screen", registry, beginLoadingScreen, endLoadingScreen, true);
}

} // namespace kesto
