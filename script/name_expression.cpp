/*
 * Turns an attribute text with roots such as "(sprite)" into the name of a current object. parse
 * scans the text once and records the roots as bits, so that later evaluations need not search a
 * text that has none. evaluate collects the sprite and cursor names from the context and hands
 * them to expand, which looks up each flagged root through rootName and the scene queries.
 */
#include "script/name_expression.h"

#include "script/context.h"
#include "script/scene_queries.h"

namespace kesto {
namespace {

// The roots in the order of their bits, which is the order they are tested
// and replaced in.
constexpr int kRootCount = 7;
constexpr const char* kRootTexts[kRootCount] = {"(bottom)", "(cursor)", "(layer)", "(parent)",
                                                "(sprite)", "(top)",    "(level)"};

const std::string* containerName(const SpriteContainer* container)
{
    return container ? &sceneQueries().containerName(container) : nullptr;
}

// A container of the layer stack; null when the program has no stack.
SpriteContainer* stackLayer(SpriteContainer* (*query)())
{
    return query ? query() : nullptr;
}

// The name that root i stands for; null when its object is missing, which
// also holds for an empty sprite name.
const std::string* rootName(int i, const SpriteContainer* container, const std::string& spriteName,
                            const std::string& cursorName)
{
    const SceneQueries& scene = sceneQueries();
    // The index is turned back into its bit: index 4 gives 16, kRootSprite. Index 6, the level
    // root, falls to the default.
    switch (1 << i) {
    case kRootBottom:
        return containerName(stackLayer(scene.bottomLayer));
    case kRootCursor:
        return &cursorName;
    case kRootLayer:
        return containerName(container);
    case kRootParent:
        return containerName(scene.layerBelow ? scene.layerBelow(container) : nullptr);
    case kRootSprite:
        return spriteName.empty() ? nullptr : &spriteName;
    case kRootTop:
        return containerName(stackLayer(scene.topLayer));
    default:
        return containerName(stackLayer(scene.levelLayer));
    }
}

} // namespace

void NameExpression::parse(const std::string& text)
{
    text_ = text;
    flags_ = 0;
    if (text.find('(') == std::string::npos)
        return;
    // A parenthesis was found, so the text is not empty and front and back are valid. A text such
    // as "(top)(level)" passes this test but equals no root, and goes on to the search below.
    if (text.front() == '(' && text.back() == ')') {
        for (int i = 0; i < kRootCount; ++i) {
            if (text == kRootTexts[i]) {
                flags_ = static_cast<std::uint16_t>(1u << i);
                return;
            }
        }
    }
    for (int i = 0; i < kRootCount; ++i)
        if (text.find(kRootTexts[i]) != std::string::npos)
            flags_ |= static_cast<std::uint16_t>(1u << (i + kRootInsideShift));
}

void NameExpression::clear()
{
    text_.clear();
    flags_ = 0;
}

std::string NameExpression::evaluate(const Context& context) const
{
    if (flags_ == 0)
        return text_;
    const SceneQueries& scene = sceneQueries();
    // The queries are called only for objects that exist, because their function pointers may
    // still be unset otherwise.
    std::string spriteName = context.sprite ? scene.spriteName(context.sprite) : std::string();
    std::string cursorName = context.pointer ? scene.cursorModeName(context.pointer) : std::string();
    return expand(context.container, spriteName, cursorName);
}

std::string NameExpression::expand(const SpriteContainer* container, const std::string& spriteName,
                                   const std::string& cursorName) const
{
    if (flags_ == 0)
        return text_;
    // Below 256 only a whole-text root can be set, and parse sets just one of those.
    if (flags_ < (1u << kRootInsideShift)) {
        for (int i = 0; i < kRootCount; ++i) {
            if (flags_ == (1u << i)) {
                const std::string* name = rootName(i, container, spriteName, cursorName);
                return name ? *name : std::string();
            }
        }
    }
    std::string expanded = text_;
    for (int i = 0; i < kRootCount; ++i) {
        // The flags describe the text as parsed. A root that arrives only inside an inserted name
        // is therefore left as it is.
        if (!(flags_ & (1u << (i + kRootInsideShift))))
            continue;
        if (const std::string* name = rootName(i, container, spriteName, cursorName))
            replaceAll(expanded, kRootTexts[i], *name);
    }
    return expanded;
}

int replaceAll(std::string& text, const std::string& pattern, const std::string& replacement)
{
    // An empty pattern would match at every position and the loop would not end.
    if (pattern.empty())
        return 0;
    int count = 0;
    // The search resumes behind the inserted text: replacing "a" by "aa" in "aba" gives "aaba",
    // then "aabaa", and the count is 2.
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
        ++count;
    }
    return count;
}

} // namespace kesto
