#include "screen_items/credits_file.h"

#include "core/xml_text.h"

#include <cstdint>

namespace kesto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Code points beyond the 16-bit range go in as a surrogate pair; values no
// code point has become the replacement character.
void appendCodePoint(std::u16string& text, std::uint32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        codePoint = kReplacement;
    if (codePoint <= 0xFFFF) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// The reader's state within the line being read.
class CreditsReader {
public:
    CreditsReader() { lines_.emplace_back(); }

    void take(std::uint32_t c)
    {
        if (c == u'\r' || c == u'\n') {
            endLine();
            return;
        }
        if (c == u']' && section_) {
            endItem();
            return;
        }
        if (c == u'|' && !sawBar_) {
            // The item the bar ends is the first column's, and the line
            // counts as two columns from there on.
            sawBar_ = true;
            endItem();
            inSideColumn_ = true;
            return;
        }
        if (item_.empty() && isBlank(static_cast<char16_t>(c)))
            return;
        if (c == u'[' && !started_) {
            section_ = true;
            started_ = true;
            return;
        }
        started_ = true;
        appendCodePoint(item_, c);
    }

    void endLine()
    {
        endItem();
        lines_.emplace_back();
        sawBar_ = false;
        inSideColumn_ = false;
    }

    std::vector<CreditLine> finish()
    {
        endItem();
        return std::move(lines_);
    }

private:
    void endItem()
    {
        while (!item_.empty() && isBlank(item_.back()))
            item_.pop_back();
        CreditLine& line = lines_.back();
        if (!item_.empty()) {
            (inSideColumn_ ? line.sideText : line.text) = item_;
            (inSideColumn_ ? line.sideTextIsSection : line.textIsSection) = section_;
        }
        line.twoColumns = sawBar_;
        item_.clear();
        section_ = false;
        started_ = false;
    }

    std::vector<CreditLine> lines_;
    std::u16string item_;
    bool section_ = false;
    // A character (or the opening bracket) began the item.
    bool started_ = false;
    bool sawBar_ = false;
    bool inSideColumn_ = false;
};

} // namespace

std::vector<CreditLine> parseCredits(const char* bytes, std::size_t size)
{
    // A terminated copy: the decoder stops at the terminator, so a sequence
    // cut off by the end of the file never reads past it.
    std::string text(bytes, size);
    std::size_t at = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        at = 3;
    CreditsReader reader;
    bool afterCarriageReturn = false;
    while (at < size) {
        if (text[at] == '\0') {
            // The decoder stands still on a terminator; an embedded one is
            // skipped.
            ++at;
            afterCarriageReturn = false;
            continue;
        }
        std::uint32_t codePoint = 0;
        const char* next = decodeUtf8Char(text.c_str() + at, codePoint);
        at = static_cast<std::size_t>(next - text.c_str());
        // A line feed right after a carriage return ends no second line.
        if (!(codePoint == u'\n' && afterCarriageReturn))
            reader.take(codePoint);
        afterCarriageReturn = codePoint == u'\r';
    }
    return reader.finish();
}

} // namespace kesto
