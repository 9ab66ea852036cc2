/*
 * Owns a container's sprites, keeping their draw order and their name map in step, and runs the
 * lists due after loading. addSprite takes a sprite over, removeSprite hands it back undeleted,
 * and the destructor deletes those still held. The start lists are used up as they run, so each
 * runs once per assignment.
 */
#include "scene/sprite_container.h"

#include "core/xml_element.h"
#include "scene/layer_stack.h"
#include "scene/sprite.h"
#include "script/action_runs.h"
#include "script/bool_attribute.h"
#include "script/context.h"

#include <algorithm>
#include <utility>

namespace kesto {

SpriteContainer::SpriteContainer(std::string name, bool hasDocument) : name(std::move(name)), hasDocument(hasDocument)
{
}

SpriteContainer::~SpriteContainer()
{
    if (LayerStack::state().levelLayer == this)
        LayerStack::setLevelLayer(nullptr);
    // A sprite's destruction may look for others in the container (a copy's
    // record removes the copy), so each leaves the lists before it is deleted.
    std::vector<Sprite*> owned = std::move(sprites);
    sprites.clear();
    spritesByName.clear();
    for (Sprite* sprite : owned)
        delete sprite;
}

std::string SpriteContainer::dataFilePath() const
{
    return "kesto_win\\" + name + "\\" + name + ".kls";
}

void SpriteContainer::readAttributes(const XmlElement* root)
{
    blockHitTest = getBoolAttribute(root, "block_hit_test", blockHitTest);
    // The second read falls back on the result of the first, so block_mouse wins when both are
    // present: block_hit_test true with block_mouse false gives false.
    blockHitTest = getBoolAttribute(root, "block_mouse", blockHitTest);
    backgroundColor = root->readColor("color", Context{}, 0);
}

void SpriteContainer::setBackground(int width, int height)
{
    // Starting from a fresh view drops whatever was set before. A size of 800 x 600 puts the
    // centre at 400, 300.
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
        // The list is moved out before it runs, so that the call from the end callback finds
        // startActions empty and goes on to the after-start list. A list that ends at once falls
        // through to the same place without the callback.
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

Sprite* SpriteContainer::findSprite(std::string_view spriteName) const
{
    auto entry = spritesByName.find(spriteName);
    return entry != spritesByName.end() ? entry->second : defaultSprite;
}

void SpriteContainer::addSprite(Sprite* sprite, Sprite* before)
{
    // An earlier sprite of the same name loses only its map entry; it stays in the draw order and
    // is still owned.
    if (!sprite->name.empty())
        spritesByName[sprite->name] = sprite;
    sprites.insert(std::find(sprites.begin(), sprites.end(), before), sprite);
}

bool SpriteContainer::containsSprite(const Sprite* sprite) const
{
    return std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

bool SpriteContainer::removeSprite(Sprite* sprite)
{
    auto at = std::find(sprites.begin(), sprites.end(), sprite);
    if (at == sprites.end())
        return false;
    sprites.erase(at);
    // The entry under the sprite's present name may belong to a later sprite, or the name may have
    // changed since it was added. The map is then searched by pointer, so another sprite's entry
    // is never erased.
    auto named = spritesByName.find(sprite->name);
    if (named == spritesByName.end() || named->second != sprite)
        named = std::find_if(spritesByName.begin(), spritesByName.end(),
                             [sprite](const auto& entry) { return entry.second == sprite; });
    if (named != spritesByName.end())
        spritesByName.erase(named);
    return true;
}

} // namespace kesto
