// The background's drawing: a frame in its fixed view with its bottom band,
// or the plain image, and whether that image covers the view.

#include "scene/containers/container_view.h"
#include "scene/containers/current_view.h"
#include "scene/sprites/background_sprite.h"
#include "scene/sprites/hit_masks.h"
#include "scene/sprites/sprite_drawing.h"

namespace kesto {
namespace {

// Frames are drawn in this view whatever the container's own view.
constexpr ContainerView kFrameView{800.0f, 600.0f, 400.0f, 300.0f, 0.0f, -1.0f};
constexpr int kFrameViewWidth = 800;
constexpr int kFrameViewHeight = 600;
// The texture row where the lower half of a frame file starts.
constexpr int kLowerHalfRow = 512;

} // namespace

bool BackgroundSprite::isLoading()
{
    return pollOpaqueImage(picture, loaded, opaque);
}

bool BackgroundSprite::covers(const ContainerView&) const
{
    return opaque && !holding && (pages.empty() || isLoadingFrames()) && !frameSource;
}

int BackgroundSprite::getDrawData(SpriteDrawData& data, float[2])
{
    if (!holding && !pages.empty() && !isLoadingFrames()) {
        std::uint32_t frame = player.current;
        // A frame file that does not decode shows what stands in for frames.
        if (ImageJob* file = frameFile(frame)) {
            // After a jump of the player the file on screen is decoded out
            // of turn: only it and the one a worker decodes stay decoded.
            if (!file->poll())
                releasePagesExcept(frame / kFramesPerFile, pendingPage);
            file->decodeNow();
            file->poll();
            if (file->image)
                return drawFrame(data, file->image, frame % kFramesPerFile == 1);
        }
    }
    if (holding && heldFrame)
        return drawFrame(data, heldFrame, heldHalf);
    if (frameSource)
        return drawFrame(data, frameSource, frameSourceHalf);
    if (picture.image)
        return drawPicture(data);
    drawStrips = false;
    return 0;
}

int BackgroundSprite::drawFrame(SpriteDrawData& data, const SharedPtr<Image>& image, bool lowerHalf)
{
    int top = lowerHalf ? kLowerHalfRow : 0;
    data.image = image;
    data.x = 400.0f;
    data.y = 250.0f;
    data.sourceRect = IntRect{0, 799, top, top + 499};
    App::setCurrentView(kFrameView, kFrameViewWidth, kFrameViewHeight);
    drawStrips = true;
    stripData_ = data;
    return 2;
}

int BackgroundSprite::drawPicture(SpriteDrawData& data)
{
    data.image = picture.image;
    data.sourceRect = picture.sourceRect;
    data.x += picture.offsetX;
    data.y += picture.offsetY;
    drawStrips = false;
    return 2;
}

// The band below the top 800 x 500 of the frame: two 400 x 100 pieces,
// stored turned beside the frame's top in the same half of the file.
void BackgroundSprite::drawBottomBand() const
{
    if (!drawStrips || !visible)
        return;
    SpriteDrawData band = stripData_;
    band.upX = -1.0f;
    band.upY = 0.0f;
    band.sourceRect.top += 1;
    band.sourceRect.bottom -= 99;
    band.sourceRect.left = 802;
    band.sourceRect.right = 901;
    band.x = 200.0f;
    band.y = 550.0f;
    drawSpriteData(band);
    band.sourceRect.left = 904;
    band.sourceRect.right = 1003;
    band.x = 600.0f;
    drawSpriteData(band);
}

} // namespace kesto
