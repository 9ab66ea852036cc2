/*
 * Builds layers and actions for tests from short XML texts. Action texts are parsed, then either
 * run at once or returned as an object the caller owns, and a text that fails to parse is reported
 * with the failure.
 */
#include "tests/support/screen_action_scene.h"

#include "scene/containers/layer.h"
#include "script/action.h"
#include "script/action_list.h"
#include "script/action_registry.h"
#include "script/action_runs.h"
#include "tests/support/packed_data.h"
#include "tests/support/xml_documents.h"

#include <gtest/gtest.h>

namespace kesto::test {

DataFiles ScreenActionScene::layerFiles(const std::string& name, const std::string& document)
{
    std::string folder = "kesto_win/" + name + "/" + name;
    return {{folder + ".kel", "<layer/>"}, {folder + ".kls", document}};
}

bool ScreenActionScene::runActions(SpriteContainer* container, std::string_view actions)
{
    // The wrapping element gives the text one root, so several sibling actions parse as a single
    // document.
    ParsedDocument list("<list>" + std::string(actions) + "</list>");
    EXPECT_NE(list.get(), nullptr) << actions;
    return runActionList(Context{container}, nullptr, nullptr, makeActionList(list.get(), true), nullptr);
}

std::unique_ptr<Action> ScreenActionScene::makeAction(std::string_view element)
{
    ParsedDocument document(element);
    EXPECT_NE(document.get(), nullptr) << element;
    return std::unique_ptr<Action>(createAction(document.get()));
}

Layer* ScreenActionScene::loadedLayer(const std::string& name)
{
    Layer* layer = loadLayer(name, true, true, nullptr);
    // A tick count of zero or less fails the test, but the layer is still returned.
    EXPECT_GT(ticksToLoad(layer), 0) << name;
    return layer;
}

} // namespace kesto::test
