#pragma once

#include "actions/scene_condition.h"
#include "scene/script/object_ref.h"
#include "script/action.h"
#include "script/name_expression.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kesto {

class StringSprite;
struct XmlElement;

// The actions on string sprites: their key, typing and decorating, their
// alignment, the letter they show, the version text, the output of a tape
// program, and the conditions on the letter and the text they show. A
// "string" that does not name a string sprite (the context's sprite when
// empty) does nothing, and a condition runs no list. The actions that wait
// watch their sprite, so that one destroyed meanwhile ends the wait.
namespace actions {

// The string sprite the reference names in the context; null when it names none.
StringSprite* findStringSprite(const ObjectRef& string, const Context& context);

// "set_string": shows the entry "key", emptying the prefix and the suffix
// (literal and key) unless "keep_prefix" or "keep_suffix"; types it at
// "type_speed" letters per second, or over "type_duration" seconds, or shows
// it at once. With "wait" the list waits until it is typed.
class SetString : public Action {
public:
    explicit SetString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ObjectRef string;
    NameExpression key;
    float typeSpeed;
    std::uint32_t typeDuration;
    bool wait;
    bool keepPrefix;
    bool keepSuffix;
};

// "decorate_string": the strike-through, underline and invert styles become
// the given ones, the others stay; decorates at "decorate_speed" letters per
// second or over "decorate_duration" seconds. With "wait" the list waits
// until the decoration is done.
class DecorateString : public Action {
public:
    explicit DecorateString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ObjectRef string;
    std::uint32_t decoration;
    float decorateSpeed;
    std::uint32_t decorateDuration;
    bool wait;
};

// "set_string_alignment": "horizontal" and "vertical" by their first letter
// (l, r / t, b, either case; any other letter centres); empty keeps.
class SetStringAlignment : public Action {
public:
    explicit SetStringAlignment(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    NameExpression horizontal;
    NameExpression vertical;
};

// "set_string_letter": shows letter "index" (1-based, folded into the
// entry; 0 the whole text), or with a leading sign steps that many letters
// from the one shown; "r..." a number drawn once from the default random
// stream when the element is read.
class SetStringLetter : public Action {
public:
    explicit SetStringLetter(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    std::int32_t index = 0;
    bool relative = false;
};

// "set_version_string": the sprite shows its prefix and the program's version.
class SetVersionString : public Action {
public:
    explicit SetVersionString(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
};

// "wait_done_typing": the list waits until the sprite has typed its text.
class WaitDoneTyping : public Action {
public:
    explicit WaitDoneTyping(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context* context, void** state) override;

    ObjectRef string;
};

// The steps a tape program runs at most in one run; a program still running
// then shows the output it has made.
inline constexpr std::size_t kTapeStepLimit = 10000000;

// Runs the tape program (30000 cells of 8 bits, the eight one-character
// commands, every other character ignored) on the input bytes, appending
// each output byte to `output` as one unit. Answers the steps run.
std::size_t runTapeProgram(std::u16string_view program, std::string_view input, std::u16string& output);

// "brainfuck": the output of "program" on the evaluated "input", or on the
// text "input_string" shows when that is given, becomes the sprite's prefix,
// shown before its suffix in place of its entry.
class Brainfuck : public Action {
public:
    explicit Brainfuck(const XmlElement* element);
    int run(Context* context, void** state) override;
    void cancel(Context*, void**) override {}

    ObjectRef string;
    std::u16string program;
    NameExpression input;
    ObjectRef inputString;
};

// "if_string_letter": whether the sprite shows letter "index" (1-based; 0
// or absent is 1) of the entry "key", or without a key of its own entry.
// An entry shorter than the index runs no list.
class IfStringLetter : public SceneCondition {
public:
    explicit IfStringLetter(const XmlElement* element);

    ObjectRef string;
    NameExpression key;
    std::uint32_t index;

protected:
    TestOutcome evaluate(Context* context) override;
};

// "if_has_text": whether the sprite shows any text, prefix and suffix included.
class IfHasText : public SceneCondition {
public:
    explicit IfHasText(const XmlElement* element);

    ObjectRef string;

protected:
    TestOutcome evaluate(Context* context) override;
};

// String actions whose wait records are taken and not yet given back.
std::size_t stringWaitCount();

} // namespace actions

// Registers the nine string actions.
void registerStringActions();

} // namespace kesto
