/*
 * Turns the composed text of a string sprite into a coverage bitmap and a temporary texture, and
 * tests hits against that same bitmap. A plain sprite lays its text out again when the text
 * differs from the last one shown or the dirty flag is set, and uploads separately, so a lost
 * texture costs no new layout. A compound lays out the texts of its parts as one and leaves each
 * drawn part a finished bitmap, which the part then uploads and draws itself.
 */
#include "core/float_convert.h"
#include "platform/render/temp_textures.h"
#include "platform/text/font.h"
#include "platform/text/font_cache.h"
#include "platform/text/string_table.h"
#include "platform/text/text_layout.h"
#include "scene/sprites/string_sprite.h"

#include <algorithm>
#include <utility>

namespace kesto {
namespace {

// Counts of -1 (no effect) reach the layout as "every character".
std::uint32_t effectLimit(int count)
{
    return static_cast<std::uint32_t>(count);
}

// One part of a compound text: its sprite, text, entry and place in the
// whole text.
struct PartRun {
    StringSprite* sprite = nullptr;
    std::u16string text;
    // Not owned: it points to the entry that getText returned by reference.
    const StringEntry* entry = nullptr;
    // For the parts "AB" and "CDE" the first indices are 0 and 2.
    std::uint32_t first = 0;
};

float centre(int low, int high)
{
    return static_cast<float>(low + high) / 2.0f;
}

} // namespace

// Answers 0 when there is nothing to show, 2 when a texture is ready in data, and 1 when this
// sprite has no texture of its own, as with a compound.
int StringSprite::getDrawData(SpriteDrawData& data, float anchorOffset[2])
{
    if (key.empty())
        return 0;
    if (compound)
        return getCompoundDrawData();
    std::u16string text;
    const StringEntry& entry = getText(text);
    // Leaving here keeps the dirty flag, so a text that waits for its font is laid out once the
    // font is ready. Empty text goes on only for a visible caret.
    if (!isFontReady(entry.font.get()) || (text.empty() && !caretVisible))
        return 0;

    if (text != shownText || dirty) {
        IntRect box;
        getBounds(box);
        dirty = false;
        needUpload = true;
        // Each failed pass drops one typed character and tries again, until the text fits or
        // nothing is left to drop.
        for (;;) {
            TextRequest request(text);
            request.boxWidth = static_cast<std::uint32_t>(std::max(box.right - box.left, 0));
            request.boxHeight = static_cast<std::uint32_t>(std::max(box.bottom - box.top, 0));
            // The buffer is lent to the request to reuse its memory. It must come back after every
            // pass, failed ones too, because the next pass lends it again.
            request.bitmap = std::move(coverage);
            request.bitmapWidth = static_cast<std::uint32_t>(coverageWidth);
            request.bitmapHeight = static_cast<std::uint32_t>(coverageHeight);
            request.hAlign = hAlign;
            request.vAlign = vAlign;
            request.flags = styleFlags;
            request.fitCheck = mustFit;
            request.visibleCount = text.empty() ? 0 : effectLimit(typedCount);
            request.decorateLimit = effectLimit(decorateCount);
            request.tracking = entry.trackingModifier;
            request.leading = entry.leadingModifier;
            request.caretIndex = caretTime != 0 ? static_cast<std::uint32_t>(text.size()) : kNoCaret;
            request.caretShown = caretVisible;
            TextLayout layout;
            bool laidOut = renderText(layout, request, *entry.font->font);
            coverage = std::move(request.bitmap);
            if (laidOut) {
                coverageWidth = static_cast<int>(request.bitmapWidth);
                coverageHeight = static_cast<int>(request.bitmapHeight);
                coverageOffsetX = request.offsetX;
                coverageOffsetY = request.offsetY;
                shownText = text;
                break;
            }
            // The box is full: the last typed character does not fit.
            if (suffix.empty())
                return 0;
            // The typed suffix is the tail of the text, so both lose the same character. Were just
            // one cut, the next getText would differ from shownText.
            text.pop_back();
            suffix.pop_back();
            if (text.empty())
                return 0;
        }
    }

    // When the lookup no longer finds the texture, the kept bitmap is uploaded again without a new
    // layout.
    if (needUpload || !lookupTempTexture(textTexture, data)) {
        textTexture = uploadAlphaToTempTexture(data, textTexture, coverage.data(), coverageWidth, coverageHeight);
        needUpload = false;
    }
    anchorOffset[0] = coverageOffsetX;
    anchorOffset[1] = coverageOffsetY;
    return textTexture != 0 ? 2 : 1;
}

// The parts are laid out as one text in this sprite's box, each part's run
// in its own font; each part then holds the bitmap of its run, placed in
// the box, and draws it embedded in this sprite's transform.
int StringSprite::getCompoundDrawData()
{
    const std::vector<std::string>* partNames = StringTable::instance().findGroup(key);
    if (!partNames)
        return 0;
    std::vector<PartRun> runs;
    std::u16string whole;
    bool changed = dirty;
    for (const std::string& partName : *partNames) {
        StringSprite* sprite = part(partName);
        if (!sprite)
            continue;
        PartRun run;
        run.sprite = sprite;
        run.entry = &sprite->getText(run.text);
        // This is tested before empty parts are skipped, so a part whose text has vanished still
        // makes the others move up.
        changed = changed || sprite->dirty || run.text != sprite->shownText;
        if (run.text.empty() || !isFontReady(run.entry->font.get()))
            continue;
        // The start must be read before the part's text is appended.
        run.first = static_cast<std::uint32_t>(whole.size());
        whole += run.text;
        runs.push_back(std::move(run));
    }
    if (runs.empty())
        return 0;
    // The parts still hold their bitmaps from the last layout and draw those.
    if (!changed)
        return 1;

    IntRect box;
    getBounds(box);
    TextRequest request(whole);
    request.boxWidth = static_cast<std::uint32_t>(std::max(box.right - box.left, 0));
    request.boxHeight = static_cast<std::uint32_t>(std::max(box.bottom - box.top, 0));
    request.hAlign = hAlign;
    request.vAlign = vAlign;
    request.visibleCount = effectLimit(typedCount);
    request.decorateLimit = effectLimit(decorateCount);
    request.caretIndex = caretTime != 0 ? static_cast<std::uint32_t>(whole.size()) : kNoCaret;
    request.caretShown = caretVisible;
    // The index is inclusive. Empty parts never become runs, so the subtraction cannot wrap below
    // zero.
    auto lastOf = [](const PartRun& run) { return run.first + static_cast<std::uint32_t>(run.text.size()) - 1; };
    // All runs share one request, so a part's spacing and style must be set again before each step
    // that handles its run.
    auto useRun = [&request](const PartRun& run) {
        request.tracking = run.entry->trackingModifier;
        request.leading = run.entry->leadingModifier;
        request.flags = run.sprite->styleFlags;
    };

    TextLayout layout;
    layout.begin(whole.size());
    for (const PartRun& run : runs) {
        useRun(run);
        measureText(*run.entry->font->font, request, layout, run.first, lastOf(run));
    }
    // Decided once for the whole text, after all runs are measured, and by the compound's own
    // style: in a box 100 wide, runs of 60 and 50 fit singly but not together.
    bool breaks = (styleFlags & kStyleMultiLine) && (layout.hasBreak || layout.x > std::int64_t{request.boxWidth});
    for (const PartRun& run : runs) {
        useRun(run);
        if (breaks)
            breakLines(*run.entry->font->font, layout, request, run.first, lastOf(run));
        else
            setFirstLineMetrics(*run.entry->font->font, layout, request);
    }
    finishLayout(layout, request);
    // Nothing is marked as done here, so the parts keep their previous bitmaps.
    if (mustFit && !fitsBox(request, layout))
        return 0;

    float boxCentreX = static_cast<float>(request.boxWidth) / 2.0f;
    float boxCentreY = static_cast<float>(request.boxHeight) / 2.0f;
    for (PartRun& run : runs) {
        StringSprite& sprite = *run.sprite;
        IntRect rect = clipToBox(textBounds(request, layout, run.first, lastOf(run)), request);
        // Both edges belong to the rectangle: 10 to 19 is 10 columns.
        int width = rect.right - rect.left + 1;
        int height = rect.bottom - rect.top + 1;
        if (width != sprite.coverageWidth || height != sprite.coverageHeight) {
            sprite.coverageWidth = width;
            sprite.coverageHeight = height;
        }
        useRun(run);
        request.bitmap = std::move(sprite.coverage);
        // The lent buffer still holds the last drawing, so it is sized and zeroed before the run
        // is drawn.
        request.bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        request.bitmapWidth = static_cast<std::uint32_t>(width);
        request.bitmapHeight = static_cast<std::uint32_t>(height);
        rasterText(*run.entry->font->font, request, layout, run.first, lastOf(run), rect);
        sprite.coverage = std::move(request.bitmap);
        // In a box 100 wide a run over columns 10 to 29 has its centre at 19.5, so its offset is
        // -30.5.
        sprite.coverageOffsetX = centre(rect.left, rect.right) - boxCentreX;
        sprite.coverageOffsetY = centre(rect.top, rect.bottom) - boxCentreY;
        // These three fields make the part's own getDrawData skip its layout and go straight to
        // the upload. Otherwise it would lay its text out alone and overwrite this bitmap.
        sprite.dirty = false;
        sprite.needUpload = true;
        sprite.shownText = run.text;
    }
    dirty = false;
    return 1;
}

// Mode 1 is left to the base class and mode 5 never hits; other modes ask the bitmap, so a sprite
// not yet laid out is missed.
bool StringSprite::hitTest(const float local[2], int mode) const
{
    if (mode == 1)
        return Sprite::hitTest(local, mode);
    if (mode == 5 || coverage.empty() || coverageWidth <= 0 || coverageHeight <= 0)
        return false;
    // The offset is the bitmap's centre, so half the width is taken off to reach its left edge: at
    // width 20 and offset 0, a local x of -4 is column 6.
    int column = floatToInt(static_cast<double>(local[0]) -
                            floatToInt(static_cast<double>(coverageOffsetX) - coverageWidth / 2));
    int row = floatToInt(static_cast<double>(local[1]) -
                         floatToInt(static_cast<double>(coverageOffsetY) - coverageHeight / 2));
    if (column < 0 || column >= coverageWidth || row < 0 || row >= coverageHeight)
        return false;
    // Rows follow one another without padding, and even the faintest coverage counts as a hit.
    return coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(coverageWidth) +
                    static_cast<std::size_t>(column)] != 0;
}

} // namespace kesto
