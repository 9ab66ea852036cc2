/*
 * Links sprites that already exist into action groups and popup menus by storing a shared head
 * pointer in each. Nothing is allocated and the user data slot is left alone, so the links live in
 * the sprites themselves.
 */
#include "screen_items/sprite_groups.h"

#include "core/xml_element.h"
#include "scene/script/object_ref.h"
#include "scene/script/sprite_set_ref.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_set.h"

#include <cstring>

namespace kesto::screenItems {
namespace {

// The sprite the element's attribute names in the loading layer; null when
// the attribute is missing or names nothing.
Sprite* groupMemberSprite(const XmlElement* element, const char* attributeName, SpriteContainer* layer)
{
    if (!element->findAttribute(attributeName))
        return nullptr;
    return ObjectRef(element->readText(attributeName)).resolve(Context{layer, nullptr, nullptr});
}

} // namespace

bool createActionGroup(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    Sprite* head = nullptr;
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        Sprite* member = groupMemberSprite(child, "name", document);
        if (!member)
            continue;
        // The first child that resolves becomes the head and points at itself. Children a,
        // missing, b leave both a and b with the head a.
        if (!head)
            head = member;
        member->actionGroupHead = head;
    }
    return false;
}

bool createPopupMenu(const XmlElement* element, SpriteContainer* document, DocumentLoader*, void**)
{
    Sprite* root = groupMemberSprite(element, "sprite", document);
    if (!root)
        return false;
    // The root is its own head, so it and its items can be recognised by the same pointer.
    root->menuHead = root;
    Context context{document, nullptr, nullptr};
    for (const XmlElement* child = element->firstChild; child; child = child->nextSibling) {
        if (std::strcmp(child->name, "sprite") == 0) {
            if (Sprite* item = groupMemberSprite(child, "name", document))
                item->menuHead = root;
        } else if (SpriteSet* set = SpriteSetRef(child->readText("name")).resolve(context)) {
            // The root is written to the sprites in the set at load time; sprites added to the set
            // later do not get it from here. Empty entries are skipped.
            for (const SpriteSet::Entry& entry : set->entries)
                if (entry.sprite)
                    entry.sprite->menuHead = root;
        }
    }
    return false;
}

} // namespace kesto::screenItems
