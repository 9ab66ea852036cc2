#pragma once

#include <cstdint>
#include <string>

namespace kesto {

struct Context;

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
    // The name the text gives in the context: a text without roots is itself.
    // A whole-text root gives the name of its object, empty when there is none;
    // roots inside a text are replaced by their objects' names where the
    // objects exist and stay as written where they do not, except "(cursor)",
    // which always gives the context pointer's cursor name (empty without one).
    std::string evaluate(const Context& context) const;

    const std::string& text() const { return text_; }
    std::uint16_t flags() const { return flags_; }
    bool isEmpty() const { return text_.empty(); }

private:
    std::string text_;
    std::uint16_t flags_ = 0;
};

// Replaces every non-overlapping occurrence from left to right, without
// rescanning what was inserted; answers the number of replacements.
int replaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

} // namespace kesto
