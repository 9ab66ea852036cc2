#include "scene/sprite_container.h"

#include "core/xml_element.h"
#include "script/action_runs.h"
#include "script/context.h"

#include <utility>

namespace kesto {

SpriteContainer::SpriteContainer(std::string name, bool hasDocument) : name(std::move(name)), hasDocument(hasDocument)
{
}

std::string SpriteContainer::dataFilePath() const
{
    return "kesto_win\\" + name + "\\" + name + ".kls";
}

void SpriteContainer::readAttributes(const XmlElement* root)
{
    std::int32_t flag = 0;
    if (root->readInt("block_hit_test", flag, 0))
        blockHitTest = flag != 0;
    if (root->readInt("block_mouse", flag, 0))
        blockHitTest = flag != 0;
    backgroundColor = root->readColor("color", Context{}, 0);
}

void SpriteContainer::setBackground(int width, int height)
{
    view = ContainerView{};
    view.width = static_cast<float>(width);
    view.height = static_cast<float>(height);
    view.centerX = view.width / 2;
    view.centerY = view.height / 2;
}

bool SpriteContainer::runLoad()
{
    return false;
}

void SpriteContainer::releaseLoadFiles() {}

void SpriteContainer::runStartActions()
{
    if (startActions) {
        SharedPtr<ActionList> list = std::move(startActions);
        bool ended = runActionList(Context{this}, nullptr, nullptr, list,
                                   [this](const SharedPtr<ActionList>&, Context, void*) { runStartActions(); });
        if (!ended)
            return;
    }
    if (afterStartActions) {
        SharedPtr<ActionList> list = std::move(afterStartActions);
        runActionList(Context{this}, nullptr, nullptr, list, nullptr);
    }
}

} // namespace kesto
