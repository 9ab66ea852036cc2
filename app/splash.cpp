/*
 * Unpacks a built-in picture into 32-bit pixels, draws it in the middle of a black view and drives
 * the game-data load meanwhile. The constructor prepares the pixels and enters the layer stack;
 * draw uploads them when their texture is absent, and update advances the load until the splash
 * may leave. The pixels are kept for the object's whole life, so the texture can be made again.
 */
#include "app/splash.h"

#include "app/app.h"
#include "app/splash_pictures.h"
#include "core/array_allocation.h"
#include "core/blob.h"
#include "core/clock.h"
#include "core/event.h"
#include "core/scramble.h"
#include "core/view_layout.h"
#include "platform/render/temp_textures.h"
#include "scene/containers/current_view.h"
#include "scene/containers/game_data.h"
#include "scene/containers/layer_stack.h"
#include "scene/sprites/sprite_drawing.h"

#include <algorithm>

namespace kesto {
namespace {

constexpr std::uint32_t kMinimumShowMilliseconds = 1400;
constexpr float kLargestScale = 1.4f;

} // namespace

Splash::Splash() : SpriteContainer("KestoSplash", false)
{
    backgroundColor = 0xFF000000;
    const LetterboxRect& box = App::letterbox();
    // The large picture needs a pixel to spare each way: a 428 x 201 box takes it, a 427 x 300 box
    // gets the small one.
    bool small = box.right - box.left < 428 || box.bottom - box.top < 201;
    const SplashPicture& picture = small ? smallSplashPicture() : largeSplashPicture();
    imageWidth_ = picture.width;
    imageHeight_ = picture.height;

    std::uint32_t size = 0;
    void* raw = nullptr;
    auto* bytes = static_cast<std::uint8_t*>(inflateBlob(picture.blob, picture.blobSize, size, raw));
    std::size_t count = static_cast<std::size_t>(imageWidth_) * static_cast<std::size_t>(imageHeight_);
    // Pixels the blob does not supply stay opaque black, including all of them when it does not
    // inflate.
    pixels_.assign(count, 0xFF000000u);
    if (bytes) {
        std::uint32_t counter = 0;
        scrambleBytes(counter, bytes, size);
        std::size_t whole = std::min<std::size_t>(count, size / 3);
        for (std::size_t i = 0; i < whole; ++i) {
            const std::uint8_t* p = bytes + 3 * i;
            // The stored order is red, blue, green: the bytes 10 20 30 (hex) become 0xFF103020.
            pixels_[i] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[2]} << 8) | p[1];
        }
    }
    freeArray(raw);
    LayerStack::insert(this, nullptr);
}

bool Splash::draw(SpriteContainer*)
{
    if (isLoading())
        return false;
    const LetterboxRect& box = App::letterbox();
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    float scale = std::min(static_cast<float>(width) / static_cast<float>(imageWidth_),
                           static_cast<float>(height) / static_cast<float>(imageHeight_));
    // Enlarges the view to at least 1.4 times the picture in both directions. A 640 x 240 box with
    // the 427 x 200 picture has scale 1.2 and gets a view of 746 x 280. The test for a positive
    // scale keeps an empty box from dividing by zero.
    if (scale < kLargestScale && scale > 0.0f) {
        width = static_cast<int>(static_cast<float>(width) * kLargestScale / scale);
        height = static_cast<int>(static_cast<float>(height) * kLargestScale / scale);
    }
    setBackground(nullptr, static_cast<unsigned>(std::max(width, 0)), static_cast<unsigned>(std::max(height, 0)));
    App::setCurrentView(view, width, height);

    RenderStateCache& cache = renderStateCache();
    cache.coverSprite = nullptr;
    cache.coverPending = false;
    fillRect({-10, width + 10, -10, height + 10}, backgroundColor);

    SpriteDrawData picture;
    if (!lookupTempTexture(imageHandle_, picture))
        imageHandle_ = uploadPixelsToTempTexture(picture, 0, pixels_.data(), imageWidth_, imageHeight_);
    if (imageHandle_ != 0) {
        picture.x = static_cast<float>(width) / 2;
        picture.y = static_cast<float>(height) / 2;
        picture.upX = 0.0f;
        picture.upY = -1.0f;
        picture.color = 0xFFFFFFFF;
        picture.blendMode = 3;
        drawSpriteData(picture);
    }
    return true;
}

void Splash::update()
{
    std::uint32_t now = globalTime();
    if (!started_) {
        started_ = true;
        startTime_ = now;
        return;
    }
    if (GameData::instance()->loadStep())
        return;
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFF00 to 0x100 is 512 ms.
    // Until the time is up, loadStep is called again on each update even after it has answered
    // false.
    if (now - startTime_ < kMinimumShowMilliseconds)
        return;
    postEvent<EventLoadGameDataArgListType>();
    // Comes last because the stack owns the splash, so no member may be used after the removal.
    LayerStack::remove(this);
}

} // namespace kesto
