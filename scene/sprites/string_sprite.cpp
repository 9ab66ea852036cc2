/*
 * Keeps the state of a text sprite: it turns a document element into a box around the sprite's
 * location, composes the shown text from literals and string-table entries, and takes keyboard
 * input. The update step advances typing, decoration and the caret's blink from the clock. No
 * drawing happens here: changes set the dirty flag or alter the composed text, and getDrawData
 * looks at both before it lays the text out again. A key that names a group makes the sprite a
 * compound, whose parts are clones of it attached under the group's part names. Those parts have
 * to be attached and detached while the key still names their group.
 */
#include "scene/sprites/string_sprite.h"

#include "core/clock.h"
#include "core/float_convert.h"
#include "core/xml_element.h"
#include "platform/render/temp_textures.h"
#include "platform/text/string_table.h"
#include "platform/text/text_style.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attachments.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_state.h"

#include <algorithm>
#include <cmath>

namespace kesto {
namespace {

int& stringKindId()
{
    // A local static is ready at its first use, whatever the start-up order of other files; the id
    // reads 0 until the kind is registered.
    static int id = 0;
    return id;
}

Sprite* createStringSprite(SpriteContainer* container, const std::string&, const XmlElement* element, Clock* clock)
{
    return new StringSprite(container, element, clock);
}

// Text is rasterised at 1 / 2^texture_scale of its drawn size.
float textureScaleFactor()
{
    // The factor is the inverse of that scale: a setting of 3 gives 8. The cap at 31 keeps the
    // cast to int from turning negative.
    return std::ldexp(1.0f, static_cast<int>(std::min(textureSettings().textureScale, 31u)));
}

// Box sides are held to the integers a float holds exactly, far beyond any
// view: the centre, the shrink and the layout's widths then stay in range
// whatever the document says.
constexpr int kBoxSideLimit = 1 << 24;

void holdBoxInRange(IntRect& box)
{
    for (int* side : {&box.left, &box.right, &box.top, &box.bottom})
        *side = std::clamp(*side, -kBoxSideLimit, kBoxSideLimit);
}

// Shrinks the edges low..high about their centre by the factor.
void shrinkAboutCentre(int& low, int& high, float factor)
{
    // With the edges 10 and 30 and a factor of 2 the centre is 20, and the edges become 15 and 25.
    float centre = (static_cast<float>(low) + static_cast<float>(high)) / 2.0f;
    low = floatToInt(centre - (centre - static_cast<float>(low)) / factor);
    high = floatToInt(centre + (static_cast<float>(high) - centre) / factor);
}

bool isLetterOrDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

const StringEntry& emptyEntry()
{
    // Callers receive a reference, so the empty entry must outlive the call.
    static const StringEntry entry;
    return entry;
}

// The text of an entry of the table (nothing for an empty key).
void appendEntryText(std::u16string& out, const std::string& entryKey)
{
    if (!entryKey.empty())
        out += StringTable::instance().entry(entryKey).text;
}

} // namespace

StringSprite::StringSprite(SpriteContainer* container, const XmlElement* element, Clock* spriteClock)
    : Sprite(container, element, spriteClock)
{
    // Without an element the defaults stand: the key is empty, so getText composes nothing and
    // getDrawData returns 0.
    if (!element)
        return;
    const char* keyText = element->findAttribute("key");
    key = keyText ? keyText : "";
    hAlign = parseHorizontalAlignment(element->findAttribute("hAlign"), kAlignCentre);
    vAlign = parseVerticalAlignment(element->findAttribute("vAlign"), kAlignCentre);

    IntRect box;
    readIntRect(*element, box);
    holdBoxInRange(box);
    // This has to come before the shrink, so that the unit taken off is one of the document's and
    // not one of the scaled box.
    if (container && container->version < 2) {
        --box.right;
        --box.bottom;
    }
    float factor = textureScaleFactor();
    shrinkAboutCentre(box.left, box.right, factor);
    shrinkAboutCentre(box.top, box.bottom, factor);
    // The shrink and this growth cancel out: at a factor of 2 a side from 0 to 100 becomes 25 to
    // 75, drawn at twice the scale.
    baseScale *= factor;
    // From here the box is relative to the location. A side from 0 to 5 has its centre at 2 after
    // integer division and becomes -2 to 3, so its length survives the rounding.
    int x = (box.left + box.right) / 2;
    int y = (box.top + box.bottom) / 2;
    location.x = static_cast<float>(x);
    location.y = static_cast<float>(y);
    box.left -= x;
    box.right -= x;
    box.top -= y;
    box.bottom -= y;
    allocateMasks(box, box, this, 0);

    // A document may ask for mode 5, and that choice is kept; other values are replaced by 1.
    if (clickMode != 5)
        clickMode = 1;
    styleFlags = parseTextStyleFlags(kStyleMultiLine, *element);
}

// A count other than -1 goes back to 0 with a new start time, while a finished effect stays
// finished. The initialisers may call now() because the base class, which holds the clock, is
// built before them.
StringSprite::StringSprite(const StringSprite& source, Clock* spriteClock)
    : Sprite(source, spriteClock), key(source.key), showEntryText(source.showEntryText), prefix(source.prefix),
      prefixKey(source.prefixKey), suffix(source.suffix), suffixKey(source.suffixKey), hAlign(source.hAlign),
      vAlign(source.vAlign), styleFlags(source.styleFlags), letterIndex(source.letterIndex),
      typedCount(source.typedCount != -1 ? 0 : -1), typingStart(now()), typingSpeed(source.typingSpeed),
      decorateCount(source.decorateCount != -1 ? 0 : -1), decorateStart(now()), decorateSpeed(source.decorateSpeed),
      mustFit(source.mustFit), compound(source.compound)
{
    // The key was copied directly and not through setString, so the parts have to be made here.
    if (compound)
        attachParts();
}

int StringSprite::registeredKindId()
{
    return stringKindId();
}

void registerStringSpriteKind()
{
    // kindId() and part() compare against this stored id, so it must be set before string sprites
    // are told apart from others.
    stringKindId() = registerSpriteKind("string", createStringSprite);
}

bool StringSprite::isLoading()
{
    return false;
}

void StringSprite::releaseRequests() {}

int StringSprite::kindId() const
{
    return stringKindId();
}

Sprite* StringSprite::clone(Clock* spriteClock) const
{
    return new StringSprite(*this, spriteClock);
}

// The box is fixed at construction.
void StringSprite::updateBounds() {}

std::uint32_t StringSprite::now() const
{
    return (clock ? clock : Clock::get(""))->now();
}

// Clears the buffer first, so the compound loop can reuse one string for all parts. A plain text
// is prefix, entry and suffix in that order: "Lv ", "12" and "!" give "Lv 12!". A compound joins
// its parts' texts in the group's order and skips names with no string sprite attached.
const StringEntry& StringSprite::getText(std::u16string& out)
{
    out.clear();
    if (key.empty())
        return emptyEntry();
    StringTable& table = StringTable::instance();
    if (compound) {
        if (const std::vector<std::string>* parts = table.findGroup(key)) {
            std::u16string partText;
            for (const std::string& partName : *parts) {
                if (StringSprite* sprite = part(partName)) {
                    sprite->getText(partText);
                    out += partText;
                }
            }
        }
        return emptyEntry();
    }
    const StringEntry& entry = table.entry(key);
    // An entry without a font shows nothing at all, not even a prefix or suffix.
    if (!entry.font)
        return entry;
    if (!prefix.empty())
        out += prefix;
    else
        appendEntryText(out, prefixKey);
    if (showEntryText && !entry.text.empty()) {
        // -1 shows the whole entry; any other index outside the text adds nothing, and the prefix
        // and suffix still appear.
        if (letterIndex == -1)
            out += entry.text;
        else if (letterIndex >= 0 && static_cast<std::size_t>(letterIndex) < entry.text.size())
            out += entry.text[static_cast<std::size_t>(letterIndex)];
    }
    if (!suffix.empty())
        out += suffix;
    else
        appendEntryText(out, suffixKey);
    return entry;
}

StringSprite* StringSprite::part(const std::string& partName) const
{
    Sprite* sprite = boundSpriteOf(findAttached(partName), nullptr);
    // The comparison of kinds is what makes the static_cast valid, since another kind of sprite
    // may be attached under the same name.
    return sprite && sprite->kindId() == stringKindId() ? static_cast<StringSprite*>(sprite) : nullptr;
}

void StringSprite::setString(const std::string& newKey)
{
    // Running effects end even when the key stays the same, so this comes before the early return.
    if (typedCount != -1 || decorateCount != -1) {
        typedCount = decorateCount = -1;
        dirty = true;
    }
    if (newKey == key)
        return;
    // detachParts() finds the names through the current key, so it must run before the new key is
    // stored.
    if (compound)
        detachParts();
    key = newKey;
    dirty = true;
    if (StringTable::instance().findGroup(key)) {
        attachParts();
        compound = true;
    }
}

void StringSprite::attachParts()
{
    const std::vector<std::string>* parts = StringTable::instance().findGroup(key);
    if (!parts)
        return;
    // The clones are made while this sprite is no compound yet, so they make
    // no parts of their own.
    bool wasCompound = compound;
    compound = false;
    // Looping over a copy keeps the names valid whatever happens to the table's list while sprites
    // are made and attached.
    for (const std::string& partName : std::vector<std::string>(*parts)) {
        auto* sprite = static_cast<StringSprite*>(clone(clock));
        attachSprite(sprite, partName, true);
        sprite->color = color;
        // The part "title" of the group "menu" reads the key "menu~title". setString also ends the
        // effects the clone took over, so the compound's own counts drive the whole text.
        sprite->setString(key + "~" + partName);
    }
    compound = wasCompound;
}

void StringSprite::detachParts()
{
    // The flag is cleared even when the table no longer has the group.
    compound = false;
    if (const std::vector<std::string>* parts = StringTable::instance().findGroup(key))
        for (const std::string& partName : std::vector<std::string>(*parts))
            detachNamed(partName);
}

bool StringSprite::stepEffect(int& count, std::uint32_t start, float speed)
{
    if (count == -1)
        return false;
    // The count is worked out from the start time and not added up, so a slow frame loses no
    // letters: 12 letters a second after 1500 ms give 18.
    int shown = floatToInt(static_cast<double>(now() - start) * 0.001 * static_cast<double>(speed));
    if (shown == count)
        return false;
    count = shown;
    std::u16string text;
    getText(text);
    // Once the whole text is reached the count returns to -1, which lifts the limit. The result is
    // still true, so the finished text is laid out once more.
    if (shown >= 0 && static_cast<std::size_t>(shown) >= text.size())
        count = -1;
    return true;
}

void StringSprite::update()
{
    if (stepEffect(typedCount, typingStart, typingSpeed))
        dirty = true;
    if (stepEffect(decorateCount, decorateStart, decorateSpeed))
        dirty = true;
    if (caretTime != 0) {
        std::uint32_t time = now();
        // The caret time is at least 1 while the clock may still read 0; without this test the
        // unsigned difference would wrap to a huge time.
        std::uint32_t elapsed = time >= caretTime ? time - caretTime : 0;
        if (static_cast<double>(elapsed) * 0.001 >= 0.4) {
            caretTime = std::max(time, 1u);
            caretVisible = !caretVisible;
            dirty = true;
        }
    }
}

void StringSprite::startTyping(float lettersPerSecond)
{
    typedCount = 0;
    typingStart = now();
    typingSpeed = lettersPerSecond;
    dirty = true;
}

// The rate covers the composed text with its prefix and suffix: 40 characters in 2000 ms give 20 a
// second.
void StringSprite::typeForDuration(int milliseconds)
{
    std::u16string text;
    getText(text);
    startTyping(doubleToFloat(static_cast<double>(text.size()) / (milliseconds * 0.001)));
}

void StringSprite::startDecorate(float lettersPerSecond)
{
    decorateCount = 0;
    decorateStart = now();
    decorateSpeed = lettersPerSecond;
    dirty = true;
}

void StringSprite::decorateForDuration(int milliseconds)
{
    std::u16string text;
    getText(text);
    startDecorate(doubleToFloat(static_cast<double>(text.size()) / (milliseconds * 0.001)));
}

void StringSprite::offsetLetter(int delta)
{
    if (key.empty() || letterIndex == -1)
        return;
    auto length = static_cast<std::int64_t>(StringTable::instance().entry(key).text.size());
    if (length == 0) {
        letterIndex = 0;
    } else {
        // The sum is taken in 64 bits so it cannot overflow, and the index wraps both ways: in a
        // text of 5, index 1 moved by -3 gives -2, then 3. A delta of 0 just brings a stray index
        // into range.
        std::int64_t index = (static_cast<std::int64_t>(letterIndex) + delta) % length;
        letterIndex = static_cast<int>(index < 0 ? index + length : index);
    }
    dirty = true;
}

char16_t StringSprite::currentLetter()
{
    if (key.empty() || letterIndex < 0)
        return 0;
    const std::u16string& text = StringTable::instance().entry(key).text;
    return static_cast<std::size_t>(letterIndex) < text.size() ? text[static_cast<std::size_t>(letterIndex)] : 0;
}

// Compares characters, not positions: in "BANANA" the indices 1, 3 and 5 match one another. An
// index outside the text matches nothing.
bool StringSprite::letterMatches(int index)
{
    if (key.empty() || index < 0 || letterIndex < 0)
        return false;
    const std::u16string& text = StringTable::instance().entry(key).text;
    auto at = static_cast<std::size_t>(index);
    auto letter = static_cast<std::size_t>(letterIndex);
    return at < text.size() && letter < text.size() && text[at] == text[letter];
}

void StringSprite::setStyleFlag(TextStyleFlags bits)
{
    // Setting bits that are already set must not cost a new layout.
    if ((styleFlags | bits) != styleFlags) {
        styleFlags |= bits;
        dirty = true;
    }
}

void StringSprite::clearStyleFlags(TextStyleFlags bits)
{
    if ((styleFlags & ~bits) != styleFlags) {
        styleFlags &= ~bits;
        dirty = true;
    }
}

void StringSprite::gainKeyboardFocus(bool restrict)
{
    // While nothing is typed the entry's own text stands inverted, and the first accepted
    // character replaces it.
    if (suffix.empty())
        setStyleFlag(kStyleInvert);
    // 0 means no focus, so a clock that has just started counts as 1.
    caretTime = std::max(now(), 1u);
    restrictKeys = restrict;
    dirty = true;
}

void StringSprite::loseKeyboardFocus()
{
    clearStyleFlags(kStyleInvert);
    caretTime = 0;
    caretVisible = false;
    restrictKeys = false;
    dirty = true;
}

void StringSprite::keyTyped(int character)
{
    constexpr int kBackspace = 8;
    constexpr int kDelete = 127;
    // A blank cannot be the first character typed.
    if (suffix.empty() && (character == ' ' || character == '\t'))
        return;
    if (character != kBackspace && character != kDelete) {
        bool allowed = !restrictKeys || (suffix.size() < kMaxRestrictedKeys && isLetterOrDigit(character));
        if (!allowed)
            return;
        // The suffix now stands in for the entry's text, and mustFit lets the layout take back
        // characters that overflow the box. The longer text needs no dirty flag, as getDrawData
        // compares it with shownText.
        showEntryText = false;
        suffix += static_cast<char16_t>(character);
        clearStyleFlags(kStyleInvert);
        mustFit = true;
        return;
    }
    if (suffix.empty())
        return;
    suffix.pop_back();
    // Deleting the last typed character brings back the entry's text, inverted as on gaining
    // focus.
    if (suffix.empty()) {
        setStyleFlag(kStyleInvert);
        showEntryText = true;
    }
}

void StringSprite::saveState(SpriteState& state) const
{
    // Of this class's own fields just the key and the letter are stored; typed text and running
    // effects are not.
    state.textMap["str_key"] = key;
    state.intMap["str_index"] = letterIndex;
    Sprite::saveState(state);
}

void StringSprite::restoreState(const SpriteState& state)
{
    // The key comes first because offsetLetter(0) checks the index against the new key's text. A
    // state without a key keeps the current one, and one without an index shows the whole entry.
    setString(SpriteState::lookup(state.textMap, "str_key", key));
    letterIndex = SpriteState::lookup(state.intMap, "str_index", -1);
    offsetLetter(0);
    Sprite::restoreState(state);
}

} // namespace kesto
