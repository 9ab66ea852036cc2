#pragma once

#include <cstdint>
#include <string>

namespace kesto {

struct Context;
class SpriteContainer;

// The roots a name can refer to the current objects by. A root that is the
// whole text sets its low bit; roots inside a longer text set the high bits.
// The two groups never mix.
enum ReferenceRoot : std::uint16_t {
    kRootBottom = 1,
    kRootCursor = 2,
    kRootLayer = 4,
    kRootParent = 8,
    kRootSprite = 16,
    kRootTop = 32,
    kRootLevel = 64,
    kRootInsideShift = 8,
};

// An attribute text kept as written and evaluated each time it is used.
class NameExpression {
public:
    NameExpression() = default;
    explicit NameExpression(const std::string& text) { parse(text); }

    void parse(const std::string& text);
    void clear();
    // expand with the context's container, the name of its sprite and the
    // cursor-mode name of its pointer (each empty when missing).
    std::string evaluate(const Context& context) const;
    // The name the text gives: a text without roots is itself. A whole-text
    // root gives the name of its object, empty when there is none. Roots
    // inside a text are replaced in the order of ReferenceRoot, each in the
    // result of the ones before, by their objects' names where the objects
    // exist, and stay as written where they do not; "(cursor)" is always
    // replaced, "(sprite)" only by a name that is not empty.
    std::string expand(const SpriteContainer* container, const std::string& spriteName,
                       const std::string& cursorName) const;

    const std::string& text() const { return text_; }
    std::uint16_t flags() const { return flags_; }
    bool isEmpty() const { return text_.empty(); }
    // Whether the text is exactly this one root.
    bool isRoot(ReferenceRoot root) const { return flags_ == root; }

private:
    std::string text_;
    std::uint16_t flags_ = 0;
};

// Replaces every non-overlapping occurrence from left to right, without
// rescanning what was inserted; answers the number of replacements.
int replaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

} // namespace kesto
