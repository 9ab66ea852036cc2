#pragma once

#include "core/shared_ptr.h"
#include "scene/containers/layer.h"
#include "script/action_list.h"
#include "script/context.h"
#include "tests/support/test_actions.h"
#include "tests/support/test_scene.h"

#include <string>
#include <string_view>
#include <vector>

namespace kesto::test {

// Scenes for tests of the script's actions read from documents: the engine's
// actions and the test actions are registered and the listeners of the runs
// connected. Containers are layers on the stack, built directly. Every run is
// stopped before the layers go.
class ActionScene : public SceneTest {
protected:
    ActionScene();
    ~ActionScene() override;

    // A new layer on top of the stack.
    static Layer* pushLayer(std::string name);
    // The document parsed from the text, kept until the test ends.
    const XmlElement* document(std::string_view text);
    // The list of the document's children, as a document's list is built.
    SharedPtr<ActionList> listOf(std::string_view text);
    // Starts the document's list about the context; true when it ended at once.
    bool run(std::string_view text, const Context& context);
    // The runs step of one tick, `count` times.
    static void tick(int count = 1);
    static std::vector<std::string>& marks() { return markLog(); }
    // The marks so far, which are then forgotten.
    static std::vector<std::string> takeMarks();

private:
    std::vector<XmlElement*> documents_;
};

} // namespace kesto::test
