#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

struct XmlElement;

namespace actions {

// The waiting actions keep the sprite found on their first run in a record
// of their slot and look at it on later ticks; when the sprite is destroyed
// the wait ends.

// "wait_for_sprite": the list waits until every ticket of the sprite's
// lock-step queue has been served.
class WaitForSprite : public Action {
public:
    explicit WaitForSprite(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ObjectRef sprite;
};

// "wait_flipbook_mode": the list waits until the flipbook's player is in one
// of the "mode" names (joined by '|'); in mode "page" also until it stands on
// the "page" and on the page of the evaluated "name", when they are given.
class WaitFlipbookMode : public Action {
public:
    explicit WaitFlipbookMode(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ObjectRef flipbook;
    // The bits of the mode names; 0 matches no mode.
    std::uint32_t modes = 0;
    NameExpression name;
    bool anyPage = true;
    std::uint32_t page = 0;
};

// Wait records taken and not yet given back.
std::size_t waitRecordCount();

} // namespace actions
} // namespace kesto
