/*
 * Holds the global drawing device and turns views and sprites into the matrices and texture
 * windows it takes. The drawing helpers look the device up on each call and do nothing while it is
 * null. Views and sprites carry their rotation as an up vector, which goes straight into the
 * matrices in place of an angle.
 */
#include "platform/render/renderer.h"

#include "core/view_layout.h"
#include "platform/render/container_view.h"
#include "platform/render/sprite_draw_data.h"

namespace kesto {
namespace {

Renderer* globalRenderer = nullptr;
void (*deviceStatesResetHandler)() = nullptr;

// The pixels of an inclusive span, counted modulo 2^32 so that any rectangle
// has a size.
unsigned sideOf(int low, int high)
{
    return static_cast<unsigned>(high) - static_cast<unsigned>(low) + 1u;
}

} // namespace

Renderer* renderer()
{
    return globalRenderer;
}

void setRenderer(Renderer* device)
{
    // The previous device is not deleted here; releaseRenderer() does that before it sets null.
    globalRenderer = device;
}

void setDeviceStatesResetHandler(void (*handler)())
{
    deviceStatesResetHandler = handler;
}

void notifyDeviceStatesReset()
{
    if (deviceStatesResetHandler)
        deviceStatesResetHandler();
}

// Maps the centre of the rectangle to (0, 0) for any up vector. With up (0, -1), left goes to -1,
// right to 1, top to 1 and bottom to -1. The width and height must not be zero, as both are
// divisors.
void makeOrthoProjection(Matrix4& out, float left, float right, float top, float bottom, float upX, float upY)
{
    float w = right - left;
    float h = bottom - top;
    out = Matrix4{};
    out.m[0][0] = -2.0f * upY / w;
    out.m[0][1] = -2.0f * upX / w;
    out.m[1][0] = -2.0f * upX / h;
    out.m[1][1] = 2.0f * upY / h;
    out.m[2][2] = 1.0f;
    out.m[3][0] = upX * (bottom + top) / h + upY * (left + right) / w;
    out.m[3][1] = -upY * (bottom + top) / h + upX * (left + right) / w;
    out.m[3][3] = 1.0f;
}

void setViewProjection(const ContainerView& view)
{
    Renderer* device = renderer();
    if (!device)
        return;
    const LetterboxRect& box = App::letterbox();
    // Scales the box's offset into view units: a box from 100 to 900 with a view 800 wide gives
    // 800 * 100 / 800 = 100, added on both sides. An empty box gives no margin instead of dividing
    // by zero.
    float marginX = box.right > box.left ? view.width * box.left / (box.right - box.left) : 0.0f;
    float marginY = box.bottom > box.top ? view.height * box.top / (box.bottom - box.top) : 0.0f;
    Matrix4 projection;
    makeOrthoProjection(projection, view.centerX - view.width / 2 - marginX, view.centerX + view.width / 2 + marginX,
                        view.centerY - view.height / 2 - marginY, view.centerY + view.height / 2 + marginY,
                        view.upX, view.upY);
    device->setProjection(projection);
}

void renderSpriteQuad(const SpriteDrawData& data, std::uint32_t color)
{
    Renderer* device = renderer();
    if (!device)
        return;
    // The source rectangle includes its last column, so 0 to 63 is 64 wide before widthFactor
    // applies.
    float width = static_cast<float>(sideOf(data.sourceRect.left, data.sourceRect.right)) * data.widthFactor;
    auto height = static_cast<float>(sideOf(data.sourceRect.top, data.sourceRect.bottom));
    Matrix4 world;
    // With up (0, 1) this is plain scaling by width and height; other unit vectors rotate the quad
    // as well. The last row places it at x, y.
    world.m[0][0] = width * data.upY;
    world.m[0][1] = -width * data.upX;
    world.m[1][0] = height * data.upX;
    world.m[1][1] = height * data.upY;
    world.m[2][2] = 1.0f;
    world.m[3][0] = data.x;
    world.m[3][1] = data.y;
    world.m[3][3] = 1.0f;
    device->drawQuad(world, color);
}

void setSpriteTextureWindow(const SpriteDrawData& data, int textureWidth, int textureHeight)
{
    Renderer* device = renderer();
    if (!device || textureWidth <= 0 || textureHeight <= 0)
        return;
    float invWidth = 1.0f / static_cast<float>(textureWidth);
    float invHeight = 1.0f / static_cast<float>(textureHeight);
    const IntRect& r = data.sourceRect;
    // Texture coordinates are fractions of the texture: columns 64 to 127 of 256 give left 0.25
    // and width 0.25. The cast through int makes a wrapped size negative again, so left 10 and
    // right 5 give -4 pixels.
    device->setTextureWindow(static_cast<float>(r.left) * invWidth, static_cast<float>(r.top) * invHeight,
                             static_cast<float>(static_cast<int>(sideOf(r.left, r.right))) * invWidth,
                             static_cast<float>(static_cast<int>(sideOf(r.top, r.bottom))) * invHeight);
}

} // namespace kesto
