#pragma once

#include "platform/text/text_style.h"
#include "scene/sprites/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kesto {

struct StringEntry;

// The sprite kind "string": the text of a string-table key inside a box of
// the document, framed by a prefix and a suffix (literal texts, or when empty
// the texts of further keys). It can show a single letter of its entry, type
// its text letter by letter, decorate it progressively, take keyboard input
// into its suffix, and show a group of entries as one text with a font per
// entry (a compound text, whose parts are string sprites attached to it and
// deleted with it).
// The text is laid out into a coverage bitmap, uploaded into the temporary
// texture pages and drawn white in the sprite's colour.
class StringSprite : public Sprite {
public:
    // The most characters typed with restricted keys.
    static constexpr std::size_t kMaxRestrictedKeys = 20;

    // "key", "hAlign", "vAlign", the style attributes and the box "left",
    // "right", "top", "bottom" (shrunk by the texture scale, with the base
    // scale grown to match); the sprite sits at the box's centre.
    StringSprite(SpriteContainer* container, const XmlElement* element, Clock* clock);
    // A running effect starts again; focus, caret and bitmap start afresh. A
    // compound copy makes its own parts.
    StringSprite(const StringSprite& source, Clock* clock);

    // The id the kind's registration returned.
    static int registeredKindId();

    bool isLoading() override;
    void releaseRequests() override;
    int kindId() const override;
    Sprite* clone(Clock* clock) const override;
    void saveState(SpriteState& state) const override;
    void restoreState(const SpriteState& state) override;
    bool hitTest(const float local[2], int mode) const override;
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    void gainKeyboardFocus(bool restrict) override;
    void loseKeyboardFocus() override;
    void keyTyped(int character) override;
    void updateBounds() override;
    void update() override;

    // Composes the shown text into `out` and answers the key's entry (an
    // empty one when the key is empty or names a group).
    const StringEntry& getText(std::u16string& out);
    void setString(const std::string& newKey);
    void startTyping(float lettersPerSecond);
    void typeForDuration(int milliseconds);
    void startDecorate(float lettersPerSecond);
    void decorateForDuration(int milliseconds);
    void offsetLetter(int delta);
    // The entry's character at letterIndex; 0 when there is none.
    char16_t currentLetter();
    // The entry's characters at `index` and at letterIndex are equal.
    bool letterMatches(int index);
    void setStyleFlag(TextStyleFlags bits);
    void clearStyleFlags(TextStyleFlags bits);
    // Ends a compound text: its part sprites are deleted.
    void detachParts();

    std::string key;
    // When false the entry's own text is left out (typed text replaces it).
    bool showEntryText = true;
    std::u16string prefix;
    std::string prefixKey;
    // Keyboard input is appended here.
    std::u16string suffix;
    std::string suffixKey;
    int hAlign = kAlignCentre;
    int vAlign = kAlignCentre;
    TextStyleFlags styleFlags = kStyleMultiLine;
    // -1, or the only character of the entry that is shown.
    int letterIndex = -1;
    // The effects: -1 when not running, else the letters typed or decorated.
    int typedCount = -1;
    std::uint32_t typingStart = 0;
    float typingSpeed = 0.0f;
    int decorateCount = -1;
    std::uint32_t decorateStart = 0;
    float decorateSpeed = 0.0f;
    // The clock time of the caret's last blink; 0 while the sprite has no
    // keyboard focus.
    std::uint32_t caretTime = 0;
    bool caretVisible = false;
    // The text must be laid out again.
    bool dirty = true;
    // The bitmap must be uploaded again.
    bool needUpload = true;
    std::vector<std::uint8_t> coverage;
    int coverageWidth = 0;
    int coverageHeight = 0;
    // The bitmap's centre relative to the sprite's location.
    float coverageOffsetX = 0.0f;
    float coverageOffsetY = 0.0f;
    // The text of the last layout.
    std::u16string shownText;
    // Set once the player has typed: text that does not fit the box is refused.
    bool mustFit = false;
    int textTexture = 0;
    bool compound = false;
    // Keyboard input limited to letters and digits.
    bool restrictKeys = false;

private:
    std::uint32_t now() const;
    // The part sprites of a compound text, made for the key's group.
    void attachParts();
    // A string sprite attached under the name, or null.
    StringSprite* part(const std::string& partName) const;
    int getCompoundDrawData();
    // Advances one effect; true when it changed.
    bool stepEffect(int& count, std::uint32_t start, float speed);
};

// Registers the kind "string".
void registerStringSpriteKind();

} // namespace kesto
