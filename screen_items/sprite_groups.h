#pragma once

namespace kesto {

class DocumentLoader;
class SpriteContainer;
struct XmlElement;

namespace screenItems {

// The "action_group" layer item: the sprites its children name become one
// press target for the pointer, all carrying the first as their group head.
// A child that names no sprite is skipped.
bool createActionGroup(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                       void** userData);

// The "popup_menu" layer item: its "sprite" becomes a popup root, and the
// sprites of its children (a "sprite" child's path, any other child's sprite
// set) its items, over which the pointer keeps the root hovered. A menu whose
// root is missing is skipped whole.
bool createPopupMenu(const XmlElement* element, SpriteContainer* document, DocumentLoader* loader,
                     void** userData);

} // namespace screenItems
} // namespace kesto
