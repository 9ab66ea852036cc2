#pragma once

#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"
#include "script/value_modifier.h"

#include <cstddef>
#include <cstdint>

namespace kesto {

struct XmlElement;

namespace actions {

// "delay": holds its list for "amount" seconds, at least until the next
// tick. The time runs on the clock of "sprite" when the element names one,
// else on the clock "clock" (the default clock when empty). With
// "attribute" the time is that attribute of the sprite (the context's own
// when "sprite" is absent) in seconds, inverted with "invert" (1 / (v +
// 0.0001)) and changed by "modifier". A sprite that is asked for and not
// found ends the delay at once.
class Delay : public Action {
public:
    explicit Delay(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    // States taken and not yet given back.
    static std::size_t stateCount();

    std::uint32_t length = 0;
    ObjectRef sprite;
    NameExpression clock;
    NameExpression attribute;
    ValueModifier modifier;
    bool hasSprite = false;
    bool hasAttribute = false;
    bool invert = false;

private:
    // The length the attribute gives, in milliseconds.
    std::uint32_t attributeLength(Sprite* target, const Context& context) const;
};

} // namespace actions
} // namespace kesto
