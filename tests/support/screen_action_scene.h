#pragma once

#include "script/action.h"
#include "tests/support/kesto_pack.h"
#include "tests/support/layer_scene.h"

#include <memory>
#include <string>
#include <string_view>

namespace kesto {
class Layer;
class SpriteContainer;
} // namespace kesto

namespace kesto::test {

// Layers from packed data, changed by the screen and layer-stack actions
// that the tests run from action texts.
class ScreenActionScene : public LayerScene {
protected:
    // The files of a layer without sprites: its sprite file and its document.
    static DataFiles layerFiles(const std::string& name, const std::string& document = "<layer/>");
    // Runs the actions of the text as a top-level run about the container;
    // true when the run ended at once.
    static bool runActions(SpriteContainer* container, std::string_view actions);
    // The action one element's text builds.
    static std::unique_ptr<Action> makeAction(std::string_view element);
    // The layer on top of the stack, once it has loaded.
    static Layer* loadedLayer(const std::string& name);
};

} // namespace kesto::test
