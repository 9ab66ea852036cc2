/*
 * Turns script text into running actions for tests. The text is parsed into a document that the
 * scene keeps, an action list is built from the document's children, and the list is started about
 * a context. Runs that do not end at once go on with each tick, and the test actions leave marks
 * in a shared log that tests take out.
 */
#include "tests/support/action_scene.h"

#include "core/startup_hooks.h"
#include "core/xml_document.h"
#include "scene/containers/layer_stack.h"
#include "scene/script/action_registration.h"
#include "script/action_runs.h"
#include "tests/support/xml_documents.h"

#include <utility>

namespace kesto::test {

ActionScene::ActionScene()
{
    registerActions();
    registerTestActions();
    connectActionRunHooks();
}

ActionScene::~ActionScene()
{
    // Runs stop before the documents are freed, so none outlives the document its list was built
    // from.
    stopAllActionRuns();
    for (XmlElement* document : documents_)
        freeXmlDocument(document);
}

Layer* ActionScene::pushLayer(std::string name)
{
    auto* layer = new Layer(std::move(name), false);
    LayerStack::state().stack.push_back(layer);
    return layer;
}

const XmlElement* ActionScene::document(std::string_view text)
{
    XmlElement* root = parseDocumentText(text);
    EXPECT_NE(root, nullptr) << text;
    // A failed parse is reported as a test failure and not kept; the caller then gets null, and
    // listOf an empty list.
    if (root)
        documents_.push_back(root);
    return root;
}

SharedPtr<ActionList> ActionScene::listOf(std::string_view text)
{
    const XmlElement* root = document(text);
    return root ? makeActionList(root, true) : SharedPtr<ActionList>();
}

bool ActionScene::run(std::string_view text, const Context& context)
{
    return runActionList(context, nullptr, nullptr, listOf(text), nullptr);
}

void ActionScene::tick(int count)
{
    for (int i = 0; i < count; ++i)
        updateActionRuns();
}

std::vector<std::string> ActionScene::takeMarks()
{
    std::vector<std::string> taken;
    taken.swap(markLog());
    return taken;
}

} // namespace kesto::test
