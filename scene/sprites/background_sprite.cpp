/*
 * Implements the background sprite: a still picture that sets its container's background size, and
 * an optional animation of numbered frame files that is drawn in its place. setBackground and
 * setFrameSource place requests and set pending flags; loadStep later collects the results and
 * shows the sprite. While one animation replaces another, the old frame is held until a page or
 * mode call ends the hold. The player decides the current frame, which a lock step set of
 * flipbooks can follow.
 */
#include "scene/sprites/background_sprite.h"

#include "core/event.h"
#include "core/file_loader.h"
#include "core/xml_element.h"
#include "scene/containers/sprite_container.h"
#include "scene/sprites/attached_object.h"
#include "scene/sprites/background_files.h"
#include "scene/sprites/flipbook_sprite.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_attribute_parsers.h"
#include "scene/sprites/sprite_kind_registry.h"
#include "scene/sprites/sprite_set.h"
#include "scene/sprites/sprite_state.h"
#include "script/scene_events.h"

#include <algorithm>
#include <cstdint>

namespace kesto {
namespace {

int backgroundKindId = 0;
// The kind of the record through which the bottom band is drawn after the frame.
int bandRecordType = 0;

Sprite* createBackgroundSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                               Clock* clock)
{
    return new BackgroundSprite(container, folder, element, clock);
}

// Widened to 64 bits so that the subtraction cannot overflow; reversed edges such as 10 and 4 give
// 0 rather than a huge unsigned value.
unsigned sideLength(int low, int high)
{
    return static_cast<unsigned>(std::clamp<std::int64_t>(std::int64_t{high} - low, 0, UINT32_MAX));
}

} // namespace

int BackgroundSprite::registeredKindId()
{
    return backgroundKindId;
}

// Must run before the first background is constructed, because the constructor stamps its strip
// record with the type id taken here.
void registerBackgroundSprite()
{
    backgroundKindId = registerSpriteKind("background", createBackgroundSprite);
    bandRecordType = newAttachmentTypeId();
}

BackgroundSprite::BackgroundSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                                   Clock* clock)
    : Sprite(container, element, clock), player(clock)
{
    attachStripRecord();
    clickMode = kClickNone;
    if (element)
        loadImageRect(picture, folder, element, container);
    unsigned width = sideLength(picture.sourceRect.left, picture.sourceRect.right);
    unsigned height = sideLength(picture.sourceRect.top, picture.sourceRect.bottom);
    if (container)
        container->setBackground(this, width, height);
    // Integer halves: a width of 799 puts x at 399.
    location = KestoPoint{static_cast<float>(width / 2), static_cast<float>(height / 2)};
    // The box starts out empty and grows to take in the picture; the masks are allocated for it
    // before the picture is rasterised.
    IntRect box = kGrowingBoundsStart;
    extendBounds(picture, box);
    allocateMasks(box, box, this, 1);
    const float offset[2] = {0.0f, 0.0f};
    rasteriseImageMask(picture, this, offset, picture.sourceRect, 0);
    setVisible(static_cast<bool>(picture.image));
}

// Copies the picture and player but gives the new sprite its own strip record and its own event
// connection, since both are tied to one sprite.
BackgroundSprite::BackgroundSprite(const BackgroundSprite& source, Clock* clock)
    : Sprite(source, clock), picture(source.picture), opaque(source.opaque), loaded(source.loaded),
      player(source.player, clock), holding(source.holding), heldFrame(source.heldFrame), heldHalf(source.heldHalf),
      frameSource(source.frameSource), frameSourceHalf(source.frameSourceHalf)
{
    attachStripRecord();
    setLockStepSet(source.lockStepSet);
    // Pages belong to one sprite, so the copy requests its files anew. This also clears the hold
    // copied above, as the copy has no pages yet.
    if (!source.backgroundName.empty())
        setBackground(source.backgroundName, source.player.mode, easeLinear, false);
}

BackgroundSprite::~BackgroundSprite()
{
    // Disconnects the set's event, which would otherwise still call this sprite after it is gone.
    setLockStepSet(nullptr);
    releaseFiles();
}

int BackgroundSprite::kindId() const
{
    return backgroundKindId;
}

Sprite* BackgroundSprite::clone(Clock* clock) const
{
    return new BackgroundSprite(*this, clock);
}

void BackgroundSprite::attachStripRecord()
{
    AttachedObject* record = newAttachedObject(bandRecordType, std::string(), this);
    // The host is cast without a check, so this record must hang only on a BackgroundSprite.
    record->setAfterDrawHook(
        [](Sprite* host, const AttachedObject*) { static_cast<BackgroundSprite*>(host)->drawBottomBand(); });
    record->setDetachedHook([](Sprite*, const AttachedObject* self) { freeAttachedObject(self); });
    pushAttached(record);
}

// Replaces the animation. What is on screen is captured first, then the old pages go and the new
// document is requested; its frame files follow when loadStep has read it. An empty name just
// drops the animation.
void BackgroundSprite::setBackground(const std::string& newName, std::uint32_t mode, EasingFunction curve, bool hold)
{
    // Cancelled before the name changes, because the request is identified by the old path.
    if (documentPending) {
        FileLoader::cancel(backgroundDocumentPath(backgroundName).c_str());
        documentPending = false;
    }
    backgroundName = newName;
    heldFrame.reset();
    // Replacing one animation by another holds even when hold is false; a first animation holds
    // only on request.
    holding = hold || (!newName.empty() && !pages.empty());
    if (holding && !pages.empty()) {
        std::uint32_t frame = player.current;
        heldHalf = frame % kFramesPerFile == 1;
        if (ImageJob* file = frameFile(frame)) {
            if (!file->poll()) {
                // A worker may be decoding this very file; that decode is then completed and
                // pendingPage cleared, instead of decoding separately.
                if (pendingPage == frame / kFramesPerFile)
                    finishPendingPage(true);
                else
                    file->decodeNow();
                file->poll();
            }
            // Shares the image, so that it survives releasePages below.
            heldFrame = file->image;
        }
    } else if (holding) {
        // Without pages only the picture can be held, so without an image there is no hold.
        holding = static_cast<bool>(picture.image);
    }
    releasePages();
    player.pageNames.clear();
    if (newName.empty())
        return;
    player.setMode(true, curve, mode);
    documentPending =
        FileLoader::request(defaultLoadOptions(), backgroundDocumentPath(newName).c_str()) == kLoadPending;
    if (!documentPending)
        setVisible(false);
}

// A given index names its frame file directly. kNoPage asks for the last frame, whose number is
// known only from the document, so that is requested first. An empty name removes the frame
// source.
void BackgroundSprite::setFrameSource(std::uint32_t frameIndex, const std::string& sourceName)
{
    if (sourceDocumentPending) {
        FileLoader::cancel(backgroundDocumentPath(frameSourceName).c_str());
        sourceDocumentPending = false;
    }
    frameSourceJob.reset();
    frameSource.reset();
    frameSourceName = sourceName;
    if (sourceName.empty())
        return;
    frameSourceIndex = frameIndex;
    if (frameIndex != kNoPage) {
        requestFrameSourceFile(frameIndex);
        return;
    }
    sourceDocumentPending =
        FileLoader::request(defaultLoadOptions(), backgroundDocumentPath(sourceName).c_str()) == kLoadPending;
    if (!sourceDocumentPending)
        setVisible(false);
}

// With two frames per file, index 7 is the lower half of file 3, as 7 / 2 = 3 and 7 % 2 = 1.
void BackgroundSprite::requestFrameSourceFile(std::uint32_t frameIndex)
{
    frameSourceJob.reset(requestImageJob(frameFilePath(frameSourceName, frameIndex / kFramesPerFile).c_str()));
    frameSourceHalf = frameIndex % kFramesPerFile == 1;
}

// Runs before the player is given a new page or mode, since getDrawData ignores the player's frame
// while holding is set.
void BackgroundSprite::endHolding()
{
    holding = false;
    heldFrame.reset();
}

void BackgroundSprite::setPage(std::uint32_t page)
{
    endHolding();
    player.showPage(page);
}

void BackgroundSprite::playToPage(std::uint32_t page, EasingFunction curve)
{
    endHolding();
    player.playToPage(page, curve, true, kPlayModePingpong);
}

void BackgroundSprite::playToNamedPage(std::string_view pageName, EasingFunction curve)
{
    endHolding();
    player.playToPage(player.pageByName(pageName), curve, true, kPlayModePingpong);
}

void BackgroundSprite::setMode(std::uint32_t mode, EasingFunction curve)
{
    endHolding();
    player.setMode(true, curve, mode);
}

// Changes the speed only; a held frame stays on screen.
void BackgroundSprite::setRate(const ValueModifier& rate)
{
    player.keepRate(rate);
}

// Not a plain getter: each call restarts the player's moving mode.
FlipbookPlayer* BackgroundSprite::flipbookPlayer()
{
    player.restartMovingMode();
    return &player;
}

// The old connection is dropped before a new one is made, so there is at most one; id 0 stands for
// none.
void BackgroundSprite::setLockStepSet(SpriteSet* set)
{
    if (setDestroyedConnection_ != 0)
        Event<EventDestroyingSpriteSetArgListType>::disconnect(setDestroyedConnection_);
    setDestroyedConnection_ = 0;
    lockStepSet = set;
    if (set)
        Event<EventDestroyingSpriteSetArgListType>::connect(this, &BackgroundSprite::onSpriteSetDestroyed,
                                                            setDestroyedConnection_);
}

void BackgroundSprite::onSpriteSetDestroyed(const EventDestroyingSpriteSetArgListType& args)
{
    // The event is fired for every set that goes, so others are ignored.
    if (args.set == lockStepSet)
        setLockStepSet(nullptr);
}

// Flipbook members stand still on the background's frame; a member with
// fewer pages shows its last one. Other kinds are left alone.
void BackgroundSprite::copyCurrentFrameToLockStepSet()
{
    for (const SpriteSet::Entry& entry : lockStepSet->entries) {
        auto* member = dynamic_cast<FlipbookSprite*>(entry.sprite);
        if (!member)
            continue;
        // Written on each update while a set is linked, so changes made to a member's player in
        // between are overwritten.
        member->player.current = player.current;
        member->player.forward = false;
        member->player.backward = false;
        member->player.mode = kPlayModePage;
    }
}

void BackgroundSprite::saveState(SpriteState& state) const
{
    // Without an animation neither the name nor the player is saved, and restoreState then leaves
    // the current animation alone.
    if (!backgroundName.empty()) {
        state.textMap["back_anim"] = backgroundName;
        player.saveState(state);
    }
    Sprite::saveState(state);
}

void BackgroundSprite::restoreState(const SpriteState& state)
{
    std::string saved = SpriteState::lookup(state.textMap, "back_anim", std::string());
    if (!saved.empty()) {
        // The player is restored after setBackground, which sets a mode of its own and would
        // overwrite the restored one.
        setBackground(saved, kPlayModeFirst, easeLinear, false);
        player.restoreState(state);
    }
    Sprite::restoreState(state);
}

// Withdraws the pending document requests and drops the image jobs. It relies on both names being
// unchanged since the requests, as the paths are rebuilt from them.
void BackgroundSprite::releaseFiles()
{
    if (documentPending) {
        FileLoader::cancel(backgroundDocumentPath(backgroundName).c_str());
        documentPending = false;
    }
    if (sourceDocumentPending) {
        FileLoader::cancel(backgroundDocumentPath(frameSourceName).c_str());
        sourceDocumentPending = false;
    }
    releasePages();
    frameSourceJob.reset();
}

} // namespace kesto
