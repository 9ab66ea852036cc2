#pragma once

#include "core/easing.h"
#include "core/shared_ptr.h"
#include "platform/render/image_job.h"
#include "scene/sprites/flipbook_player.h"
#include "scene/sprites/sprite.h"
#include "scene/sprites/sprite_image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct EventDestroyingSpriteSetArgListType;

// "background": the full-screen picture of a layer. It shows a plain image,
// or an animated background "kesto_win\backgrounds\<name>.kbg" whose frames
// come two to a compressed frame file "kesto_win\backgrounds\<name><n>.kct"
// (frame 2n in the upper half, 2n + 1 in the lower) and are played by a
// flipbook player. Only the file of the frame on screen and the one the
// player needs next are kept decoded; the next one is decoded on a worker
// thread. Switching backgrounds can hold the frame on screen until the new
// one is set to a page or a mode, and one frame of another background (the
// frame source) can stand in for the animation.
//
// Every frame is an 800 x 600 picture drawn in a fixed 800 x 600 view: the
// top 800 x 500 of a half of the file, and the bottom band of 800 x 100
// stored beside it as two 400 x 100 pieces turned by a quarter.
class BackgroundSprite : public Sprite {
public:
    // The frames per frame file.
    static constexpr std::uint32_t kFramesPerFile = 2;
    // No frame file is being decoded for the next frames.
    static constexpr std::uint32_t kNoPage = 0xFFFFFFFF;

    // The plain "image" of the container's folder under "left", "right",
    // "top", "bottom", which also gives the container its size; the sprite
    // is shown only when it has an image, and is never hit.
    BackgroundSprite(SpriteContainer* container, const std::string& folder, const XmlElement* element,
                     Clock* clock);
    // The copy behind clone: the images shared, the player copied; an
    // animated background loads its frames anew.
    BackgroundSprite(const BackgroundSprite& source, Clock* clock);
    // Waits for running decode workers and cancels every request.
    ~BackgroundSprite() override;

    // The id the kind's registration returned; 0 before.
    static int registeredKindId();

    // Only the plain image: its opacity is measured when it arrives.
    bool isLoading() override;
    void releaseRequests() override {}
    int kindId() const override;
    Sprite* clone(Clock* clock) const override;
    // "back_anim" and the player's keys, then the sprite's.
    void saveState(SpriteState& state) const override;
    // A saved animated background starts again on its first frame before
    // the player's state is applied.
    void restoreState(const SpriteState& state) override;
    // Only an opaque plain image covers, and only while nothing else shows.
    bool covers(const ContainerView& view) const override;
    // The held frame, the current frame, the frame source or the plain image.
    int getDrawData(SpriteDrawData& data, float anchorOffset[2]) override;
    // A moving mode other than a play to a page restarts.
    FlipbookPlayer* flipbookPlayer() override;
    void updateBounds() override {}
    // Plays, moves the lock-step set along and decodes the next frame file.
    void update() override;

    // Switches to another animated background (none for an empty name),
    // holding the frame on screen when asked or when frames were shown.
    void setBackground(const std::string& newName, std::uint32_t mode, EasingFunction curve, bool hold);
    // Shows one frame of another background instead of the animation; -1
    // is its last frame. An empty name shows none.
    void setFrameSource(std::uint32_t frameIndex, const std::string& sourceName);
    // Advances loading; true while still loading. Once loaded the sprite is
    // shown and a moving mode restarts.
    bool loadStep();
    // True while a document is pending, a frame file has not arrived or the
    // frame source is still loading.
    bool isLoadingFrames() const;
    // Cancels every outstanding file request.
    void cancelRequests();
    // Each ends holding, then drives the player.
    void setPage(std::uint32_t page);
    void playToPage(std::uint32_t page, EasingFunction curve);
    void playToNamedPage(std::string_view pageName, EasingFunction curve);
    void setMode(std::uint32_t mode, EasingFunction curve);
    // Keeps the modifier, which the next document's rate goes through too.
    void setRate(const ValueModifier& rate);
    // The set whose flipbook sprites show the current frame; null for none.
    void setLockStepSet(SpriteSet* set);
    // Lets go of every frame file, waiting for its worker.
    void releasePages();
    // Lets go of everything that loads: the documents' requests, the frame
    // files and the frame source's file.
    void releaseFiles();

    SpriteImage picture;
    bool opaque = false;
    bool loaded = false;
    bool documentPending = false;
    bool sourceDocumentPending = false;
    // The animated background's name; empty for none.
    std::string backgroundName;
    FlipbookPlayer player;
    // Frame file n holds frames 2n and 2n + 1.
    std::vector<std::unique_ptr<ImageJob>> pages;
    std::uint32_t pendingPage = kNoPage;
    bool holding = false;
    SharedPtr<Image> heldFrame;
    // Whether the held frame is the lower half of its file.
    bool heldHalf = false;
    SharedPtr<Image> frameSource;
    bool frameSourceHalf = false;
    std::string frameSourceName;
    std::uint32_t frameSourceIndex = 0;
    std::unique_ptr<ImageJob> frameSourceJob;
    // Not owned; dropped when the set is destroyed.
    SpriteSet* lockStepSet = nullptr;
    // Whether the last draw showed a frame, whose bottom band follows.
    bool drawStrips = false;

private:
    void attachStripRecord();
    void drawBottomBand() const;
    int drawFrame(SpriteDrawData& data, const SharedPtr<Image>& image, bool lowerHalf);
    int drawPicture(SpriteDrawData& data);
    void endHolding();
    // True when the pending file has decoded, or is decoded now when forced.
    bool finishPendingPage(bool force);
    // Drops the decoded images of every frame file but these two (once
    // their workers have ended).
    void releasePagesExcept(std::uint32_t kept, std::uint32_t alsoKept);
    // The frame file of a frame; null past the last one.
    ImageJob* frameFile(std::uint32_t frame) const;
    // The next frame file the player will need.
    std::uint32_t nextPage(std::uint32_t currentPage) const;
    // Once the pending ".kbg" of the name has arrived (or cannot be read),
    // clears the flag and hands its root, null when it did not parse, to
    // the reader; false while it has not arrived.
    bool readPendingDocument(const std::string& name, bool& pending,
                             void (BackgroundSprite::*read)(const XmlElement*));
    void readDocument(const XmlElement* root);
    void readFrameSourceDocument(const XmlElement* root);
    void requestFrameSourceFile(std::uint32_t frameIndex);
    // Fetches the frame source's file and, once it is there, decodes it.
    void advanceFrameSource();
    void copyCurrentFrameToLockStepSet();
    void onSpriteSetDestroyed(const EventDestroyingSpriteSetArgListType& args);

    // The record of the last frame drawn, for its bottom band.
    SpriteDrawData stripData_;
    int setDestroyedConnection_ = 0;
};

// Registers the kind "background" and takes the id of its band records.
void registerBackgroundSprite();

} // namespace kesto
