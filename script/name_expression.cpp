#include "script/name_expression.h"

#include "script/context.h"

namespace kesto {
namespace {

// The roots in the order they are tested and replaced.
constexpr const char* kRootTexts[] = {"(bottom)", "(cursor)", "(layer)", "(parent)", "(sprite)", "(top)", "(level)"};

} // namespace

void NameExpression::parse(const std::string& text)
{
    text_ = text;
    flags_ = 0;
    if (text.find('(') == std::string::npos)
        return;
    if (text.front() == '(' && text.back() == ')') {
        for (int i = 0; i < 7; ++i) {
            if (text == kRootTexts[i]) {
                flags_ = static_cast<std::uint16_t>(1u << i);
                return;
            }
        }
    }
    for (int i = 0; i < 7; ++i)
        if (text.find(kRootTexts[i]) != std::string::npos)
            flags_ |= static_cast<std::uint16_t>(1u << (i + kRootInsideShift));
}

void NameExpression::clear()
{
    text_.clear();
    flags_ = 0;
}

std::string NameExpression::evaluate(const Context&) const
{
    if (flags_ == 0)
        return text_;
    // No scene object offers a name to a root here: a whole-text root is
    // empty, and inside a text only "(cursor)" is replaced, by the empty
    // cursor name of a context without a pointer.
    if (flags_ < (1u << kRootInsideShift))
        return std::string();
    std::string expanded = text_;
    if (flags_ & (kRootCursor << kRootInsideShift))
        replaceAll(expanded, kRootTexts[1], std::string());
    return expanded;
}

int replaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
{
    if (pattern.empty())
        return 0;
    int count = 0;
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
        ++count;
    }
    return count;
}

} // namespace kesto
