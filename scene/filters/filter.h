#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kesto {

class Sprite;
struct AttachedObject;
struct Context;
struct SpriteDrawData;
struct XmlElement;

// A small behaviour hung on a sprite: it adjusts the sprite just before it
// is drawn, or once per tick. A filter lives in a record of the filter
// attachment kind whose hooks call these operations; detaching the record
// deletes the filter. Every operation does nothing here.
class Filter {
public:
    virtual ~Filter() = default;

    // `drawing` is true when the container draws the sprite, false when its
    // draw record is built for drawing elsewhere.
    virtual void preDraw(Sprite* sprite, const AttachedObject* record, bool drawing);
    virtual void adjustDrawData(Sprite* sprite, const AttachedObject* record, SpriteDrawData& data, bool drawing);
    virtual void afterDraw(Sprite* sprite, const AttachedObject* record);
    // Once per tick, while the container refreshes the sprite's records.
    virtual void refresh(Sprite* sprite, const AttachedObject* record);
};

// Builds a filter from its element, resolving the element's references once
// in the context; null on failure.
using FilterCreator = Filter* (*)(const Context& context, const XmlElement* element);

// The filter kinds by keyword, created on first use.
std::map<std::string, FilterCreator, std::less<>>& filterRegistry();
// Enters (or replaces) the creator under the keyword; answers the number of
// registered keywords.
int registerFilter(const std::string& keyword, FilterCreator creator);
// Creates the filter of the keyword and appends it to the sprite's records
// under the name; answers the record, or null when the keyword is unknown or
// its creator fails (nothing is attached then). A sprite may carry any number
// of filters, also of one kind; they run in the order of its records.
AttachedObject* attachFilter(Sprite* sprite, std::string_view keyword, const XmlElement* element,
                             const Context& context, std::string name);

// The filter kinds in their order: "positional_scale", "in_layer",
// "fixed_width", "snap_to_angle", "lerp", "apply_force", "dynamic_page",
// "track_to_attribute", "proximity_attribute", "follow_sprite".
void registerFilters();

} // namespace kesto
