#include "actions/screen_load_actions.h"

#include "core/file_loader.h"
#include "core/wait_until.h"
#include "core/xml_element.h"
#include "scene/containers/layer.h"
#include "script/action_registry.h"

namespace kesto::actions {
namespace {

constexpr std::uint32_t kAddScreenPollMilliseconds = 3;
// A load can stay busy for ever (a load list that waits for a run step,
// which cannot come while the tick is held here): after this many polls,
// a minute of sleeps, the screen goes on loading over the ticks.
constexpr int kAddScreenPolls = 20000;

} // namespace

LoadScreen::LoadScreen(const XmlElement* element)
    : screen_(element->readText("screen")), insertBelow_(element->readText("insert_below"))
{
}

int LoadScreen::run(Context* context, void** state)
{
    if (auto* waited = static_cast<SpriteContainer*>(*state))
        return waited->isLoading() ? kActionSuspend : kActionDone;
    SpriteContainer* below = insertBelow_.isEmpty() ? nullptr : insertBelow_.resolve(*context);
    Layer* layer = loadLayer(screen_.evaluate(*context), true, true, below);
    if (!layer)
        return kActionDone;
    *state = layer;
    return kActionSuspend;
}

AddScreen::AddScreen(const XmlElement* element) : screen_(element->readText("screen")) {}

int AddScreen::run(Context* context, void**)
{
    Layer* layer = loadLayer(screen_.evaluate(*context), true, true, nullptr);
    if (layer && layer->loadStep()) {
        waitUntil(
            [layer] {
                FileLoader::setForceStart();
                return !layer->loadStep();
            },
            kAddScreenPollMilliseconds, kAddScreenPolls);
    }
    return kActionDone;
}

} // namespace kesto::actions

namespace kesto {

void registerScreenLoadActions()
{
    registerAction("load_screen", [](const XmlElement* element) -> Action* {
        return new actions::LoadScreen(element);
    });
    registerAction("add_screen", [](const XmlElement* element) -> Action* { return new actions::AddScreen(element); });
}

} // namespace kesto
