#pragma once

#include <string>

namespace kesto {

class SpriteContainer;
struct XmlElement;

// What the game state hears of the layers' solve sections, and the part of
// them it keeps. It registers the hooks at start-up; an empty hook is skipped.
struct SolveProgressHooks {
    // A block was built from its element.
    void (*blockCreated)(const std::string& blockName, const XmlElement* element, SpriteContainer* layer) = nullptr;
    // The children of the block have been read.
    void (*blockLoaded)(const std::string& blockName) = nullptr;
    // Around the block's start list, at its first visit.
    void (*blockStarting)(const std::string& blockName) = nullptr;
    void (*blockStarted)(const std::string& blockName) = nullptr;
    // Reads an "all_found_actions" section into the game's item list.
    void (*readAllFoundActions)(const XmlElement* element) = nullptr;
};

void registerSolveProgressHooks(const SolveProgressHooks& hooks);
const SolveProgressHooks& solveProgressHooks();

} // namespace kesto
