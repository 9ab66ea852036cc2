/*
 * Changes the text, styles, alignment and shown letter of string sprites, and lets an action list
 * wait for typing or decorating. A first run finds its sprite through findStringSprite and ends at
 * once when there is none. The waiting actions then apply their change and put a pooled StringWait
 * record in the state slot; later runs find the slot filled and only poll the effect's counter
 * through waitForEffect. The record goes back to the pool when the wait ends or is cancelled, and
 * the slot is cleared with it. The other actions finish in one run and keep nothing between runs.
 */
#include "actions/string_actions.h"

#include "core/number_parse.h"
#include "core/random_stream.h"
#include "core/version_info.h"
#include "core/xml_element.h"
#include "scene/sprites/string_sprite.h"
#include "script/action_registry.h"
#include "script/record_pool.h"
#include "script/watched.h"

#include <string>

namespace kesto::actions {
namespace {

struct StringWait {
    Watched<Sprite> sprite;
};

// One pool serves all the waiting actions here, which is why stringWaitCount can report their
// records together. It is built on first use.
RecordPool<StringWait>& stringWaitPool()
{
    static RecordPool<StringWait> pool;
    return pool;
}

// Any number other than 0 counts as set, so 2 and -1 mean the same as 1.
bool readFlag(const XmlElement* element, const char* name)
{
    std::int32_t flag = 0;
    element->readInt(name, flag, 0);
    return flag != 0;
}

// A result of 0 doubles as "no duration given": the run methods start a timed effect only for a
// value other than 0.
std::uint32_t readDuration(const XmlElement* element, const char* name)
{
    std::uint32_t milliseconds = 0;
    element->readMilliseconds(name, milliseconds, 0);
    return milliseconds;
}

// The sprite a waiting run watches; null once it is destroyed.
StringSprite* watchedString(void* state)
{
    // The unchecked downcast holds because records are filled only with sprites that
    // findStringSprite has already tested for their kind.
    return static_cast<StringSprite*>(static_cast<StringWait*>(state)->sprite.get());
}

// Holds the list while `count` is not -1 (the effect runs) and `wait` is
// set; the record goes back when the wait ends.
int waitForEffect(void** state, bool wait, int StringSprite::*count)
{
    // With `wait` set and a count of 5 the list is held; a count of -1, a destroyed sprite or an
    // unset `wait` ends the action in this very call.
    StringSprite* sprite = watchedString(*state);
    if (wait && sprite && sprite->*count != -1)
        return kActionSuspend;
    // The slot must be cleared together with the return: the run methods take a null slot for a
    // first run, and a stale pointer would make them read a record the pool may have handed to
    // another action.
    stringWaitPool().give(static_cast<StringWait*>(*state));
    *state = nullptr;
    return kActionDone;
}

// Gives up only the waiting. The sprite is not touched, so an effect already started is not
// stopped from here.
void endStringWait(void** state)
{
    stringWaitPool().give(static_cast<StringWait*>(*state));
    *state = nullptr;
}

// The alignment a text's first letter gives: `start` (either case) 0, `end` 2,
// another letter the centre; the empty text keeps `current`.
int readAlignment(const std::string& text, char start, char end, int current)
{
    if (text.empty())
        return current;
    // `start` and `end` must be lower-case letters, since the capital is computed from them: 'l' -
    // 'a' + 'A' is 108 - 97 + 65 = 76, which is 'L'. "Left" and "left" thus give the start, and
    // "middle" the centre.
    char first = text[0];
    if (first == start || first == start - 'a' + 'A')
        return kAlignStart;
    if (first == end || first == end - 'a' + 'A')
        return kAlignEnd;
    return kAlignCentre;
}

} // namespace

// The kind ids must be equal, so a sprite that reports another kind is refused whatever its class.
// Callers need only the null test.
StringSprite* findStringSprite(const ObjectRef& string, const Context& context)
{
    Sprite* found = string.resolveTyped(context);
    if (!found || found->kindId() != StringSprite::registeredKindId())
        return nullptr;
    return dynamic_cast<StringSprite*>(found);
}

std::size_t stringWaitCount()
{
    return stringWaitPool().takenCount();
}

SetString::SetString(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()), key(element->readText("key")),
      typeDuration(readDuration(element, "type_duration")), wait(readFlag(element, "wait")),
      keepPrefix(readFlag(element, "keep_prefix")), keepSuffix(readFlag(element, "keep_suffix"))
{
    // The default of -1 fails the "greater than 0" test in run, so an absent, zero or negative
    // speed leaves the choice to the duration. A positive speed wins over a duration given beside
    // it.
    element->readFloat("type_speed", typeSpeed, -1.0f);
}

int SetString::run(Context* context, void** state)
{
    // The sprite is resolved and changed only while the slot is null. Later runs must skip this
    // block, or each poll would restart the typing and the wait would not end.
    if (!*state) {
        StringSprite* sprite = findStringSprite(string, *context);
        if (!sprite)
            return kActionDone;
        if (!keepPrefix) {
            sprite->prefix.clear();
            sprite->prefixKey.clear();
        }
        if (!keepSuffix) {
            sprite->suffix.clear();
            sprite->suffixKey.clear();
        }
        // Needed because the prefix and suffix are plain strings, and clearing them marks nothing
        // by itself.
        sprite->dirty = true;
        sprite->setString(key.evaluate(*context));
        // A typing effect reveals the text as it goes, whatever the flag says.
        if (typeSpeed > 0.0f)
            sprite->startTyping(typeSpeed);
        else if (typeDuration != 0)
            sprite->typeForDuration(static_cast<int>(typeDuration));
        else
            sprite->showEntryText = true;
        *state = stringWaitPool().take(StringWait{sprite});
    }
    // Also reached in the first run: without `wait`, the record just taken goes straight back and
    // the list continues.
    return waitForEffect(state, wait, &StringSprite::typedCount);
}

void SetString::cancel(Context*, void** state)
{
    endStringWait(state);
}

DecorateString::DecorateString(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()),
      decorateDuration(readDuration(element, "decorate_duration")), wait(readFlag(element, "wait"))
{
    decoration = (readFlag(element, "strike_through") ? kStyleStrikeThrough : 0u) |
                 (readFlag(element, "underline") ? kStyleUnderline : 0u) |
                 (readFlag(element, "invert") ? kStyleInvert : 0u);
    element->readFloat("decorate_speed", decorateSpeed, -1.0f);
}

int DecorateString::run(Context* context, void** state)
{
    if (!*state) {
        StringSprite* sprite = findStringSprite(string, *context);
        if (!sprite)
            return kActionDone;
        // Only the unwanted ones of the three styles are cleared. With "underline" alone,
        // strike-through and invert go and underline is set; with no flag given, all three go.
        sprite->clearStyleFlags((kStyleStrikeThrough | kStyleUnderline | kStyleInvert) & ~decoration);
        sprite->setStyleFlag(decoration);
        // With neither a speed nor a duration no effect is started here, and the wait depends on
        // the decorateCount the sprite already has.
        if (decorateSpeed > 0.0f)
            sprite->startDecorate(decorateSpeed);
        else if (decorateDuration != 0)
            sprite->decorateForDuration(static_cast<int>(decorateDuration));
        *state = stringWaitPool().take(StringWait{sprite});
    }
    return waitForEffect(state, wait, &StringSprite::decorateCount);
}

void DecorateString::cancel(Context*, void** state)
{
    endStringWait(state);
}

SetStringAlignment::SetStringAlignment(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId()),
      horizontal(element->readText("horizontal")), vertical(element->readText("vertical"))
{
}

int SetStringAlignment::run(Context* context, void**)
{
    StringSprite* sprite = findStringSprite(string, *context);
    if (!sprite)
        return kActionDone;
    int h = readAlignment(horizontal.evaluate(*context), 'l', 'r', sprite->hAlign);
    int v = readAlignment(vertical.evaluate(*context), 't', 'b', sprite->vAlign);
    // The sprite is marked dirty only on a real change, so running the action again with the same
    // alignment asks for no new work.
    if (h != sprite->hAlign || v != sprite->vAlign) {
        sprite->hAlign = h;
        sprite->vAlign = v;
        sprite->dirty = true;
    }
    return kActionDone;
}

SetStringLetter::SetStringLetter(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId())
{
    std::string text = element->readText("index");
    // An empty index keeps the defaults, 0 and not relative, which run turns into showing the
    // whole text.
    if (text.empty())
        return;
    // The sign alone makes the difference: "-1" steps back from the letter shown, while "2"
    // selects the second letter.
    relative = text[0] == '+' || text[0] == '-';
    if (text[0] == 'r') {
        // Drawn once, so that every run shows the same letter.
        RandomStream* stream = RandomStream::get("");
        // The stream is advanced before it is read, and other users of the default stream share
        // it, so the order in which elements are constructed affects the numbers they draw.
        stream->step();
        index = static_cast<std::int32_t>(stream->state());
    } else {
        index = parseInt32(text.c_str());
    }
}

int SetStringLetter::run(Context* context, void**)
{
    StringSprite* sprite = findStringSprite(string, *context);
    if (!sprite)
        return kActionDone;
    // A relative step starts from the sprite's current letter, so each further run moves on again.
    if (relative) {
        sprite->offsetLetter(index);
        return kActionDone;
    }
    // Turns the 1-based index into the sprite's 0-based one: 1 becomes 0, 3 becomes 2, and 0
    // becomes -1 for the whole text. No range is checked here; the step of 0 below leaves the
    // folding to offsetLetter.
    sprite->letterIndex = index == 0 ? -1 : index - 1;
    sprite->dirty = true;
    sprite->offsetLetter(0);
    return kActionDone;
}

SetVersionString::SetVersionString(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId())
{
}

int SetVersionString::run(Context* context, void**)
{
    if (StringSprite* sprite = findStringSprite(string, *context)) {
        // The version takes the suffix's place and the entry is hidden, while the prefix stays. A
        // later SetString without typing turns showEntryText on again, and drops this suffix
        // unless it keeps suffixes.
        sprite->suffix = productVersion();
        sprite->suffixKey.clear();
        sprite->showEntryText = false;
        sprite->dirty = true;
    }
    return kActionDone;
}

WaitDoneTyping::WaitDoneTyping(const XmlElement* element)
    : string(element->readText("string"), StringSprite::registeredKindId())
{
}

// Starts no typing itself. If the sprite is not typing, typedCount is already -1 and the action is
// done in its first run.
int WaitDoneTyping::run(Context* context, void** state)
{
    if (!*state) {
        StringSprite* sprite = findStringSprite(string, *context);
        if (!sprite)
            return kActionDone;
        *state = stringWaitPool().take(StringWait{sprite});
    }
    return waitForEffect(state, true, &StringSprite::typedCount);
}

void WaitDoneTyping::cancel(Context*, void** state)
{
    endStringWait(state);
}

} // namespace kesto::actions

namespace kesto {

void registerStringActions()
{
    using namespace actions;
    registerAction("set_string", createFromElement<SetString>);
    registerAction("decorate_string", createFromElement<DecorateString>);
    registerAction("set_string_alignment", createFromElement<SetStringAlignment>);
    registerAction("set_string_letter", createFromElement<SetStringLetter>);
    registerAction("set_version_string", createFromElement<SetVersionString>);
    registerAction("wait_done_typing", createFromElement<WaitDoneTyping>);
    registerAction("brainfuck", createFromElement<Brainfuck>);
    registerAction("if_string_letter", createFromElement<IfStringLetter>);
    registerAction("if_has_text", createFromElement<IfHasText>);
}

} // namespace kesto
