#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/conditional_action.h"

namespace kesto {

struct XmlElement;

// The actions on the hidden-object item list of the active profile. Without
// a current list they find nothing and test false.
namespace actions {

// "find_item": the "item" sprite (the Context's sprite when empty) is found,
// when it is an item of the current list.
class FindItem : public Action {
public:
    explicit FindItem(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef item;
};

// "if_found_item": the true list when the "sprite" (the Context's sprite
// when empty) is a found item of the current list.
class IfFoundItem : public ConditionalAction {
public:
    explicit IfFoundItem(const XmlElement* element);

    ObjectRef sprite;

protected:
    bool test(Context* context) override;
};

// "if_found_all_in_view": the true list unless an item list display says
// that items are left to find in its view.
class IfFoundAllInView : public ConditionalAction {
public:
    explicit IfFoundAllInView(const XmlElement* element);

protected:
    bool test(Context* context) override;
};

} // namespace actions

// Registers the item list actions.
void registerItemListActions();

} // namespace kesto
