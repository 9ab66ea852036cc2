// The rasterizer's frames, case by case, compared bit for bit by hash: every
// combination of filter, addressing, blend and colour over quads unscaled,
// at sub-pixel positions, scaled, mirrored, rotated, clipped and projected.
// The rasterizer chooses among several loops for speed; each choice must draw
// exactly the pixels the others would, so these frames pin every one of them.

#include "platform/compat/swr/draw.h"
#include "platform/compat/swr/pixel_ops.h"
#include "platform/compat/swr/row_ops.h"
#include "platform/compat/swr/shortcuts.h"
#include "platform/compat/swr/texels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace kesto::test {
namespace {

using compat::swr::Address;
using compat::swr::Blend;
using compat::swr::Combine;
using compat::swr::DrawState;
using compat::swr::Filter;
using compat::swr::Format;
using compat::swr::Surface;
using compat::swr::Vertex;

enum class Picture {
    // An opaque disc with a soft edge and clear corners, as sprites are.
    Disc,
    // Random texels whose alpha is often exactly 0 or 255; 13 x 7.
    Noise,
    // Random blocks of the third block format, 24 x 20.
    Blocks,
    // The first block format with its transparent entry, 10 x 6 (padded).
    ClearBlocks,
    OneTexel,
};

enum class Colour {
    White,
    // A random colour per quad multiplies the texture.
    Random,
    // A random colour per quad, no texture.
    Constant,
};

enum class Motion {
    // Whole-pixel positions at the texture's own size.
    Unscaled,
    // The texture's own size at fractional positions.
    Subpixel,
    // Axis-aligned, scaled up or down, sometimes mirrored.
    Scaled,
    Rotated,
    // Much larger than the target, partly off it.
    Clipped,
    // A projection with w varying across the quad: not a parallelogram.
    Projected,
};

struct DrawCase {
    const char* name;
    Picture picture;
    Motion motion;
    Filter filter;
    Address address;
    Blend blend;
    Colour colour;
    // Of the extras below.
    unsigned extras;
    std::uint64_t hash;
};

// Texture coordinates beyond 0..1 through a texture window.
constexpr unsigned kUvWindow = 1;
// Pixels sampled at their centres.
constexpr unsigned kCentred = 2;
// Quads turning clockwise on screen are not drawn.
constexpr unsigned kCullClockwise = 4;
// Blended draws store alpha 0 on every pixel they cover.
constexpr unsigned kZeroAlpha = 8;

class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // lo..hi inclusive.
    int between(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }
    std::uint32_t bits() { return static_cast<std::uint32_t>(engine_()); }
    // Alpha that is often exactly clear or opaque.
    std::uint32_t alpha()
    {
        int kind = between(0, 3);
        return kind == 0 ? 0u : kind == 1 ? 255u : static_cast<std::uint32_t>(between(0, 255));
    }
    std::uint32_t colour()
    {
        std::uint32_t a = alpha() << 24;
        return a | (bits() & 0xFFFFFFu);
    }
    // -1 one time in `odds`, else 1.
    double sign(int odds) { return between(1, odds) == 1 ? -1 : 1; }

private:
    std::mt19937 engine_;
};

Surface makePicture(Picture picture, Random& random)
{
    auto fill32 = [&random](Surface& s, auto texel) {
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                s.pixels()[y * s.width() + x] = texel(x, y, random);
        s.touch();
    };
    switch (picture) {
    case Picture::Disc: {
        Surface s(32, 32, Format::Argb8888);
        fill32(s, [](int x, int y, Random& r) {
            int dx = 2 * x - 31;
            int dy = 2 * y - 31;
            int distance = dx * dx + dy * dy;
            std::uint32_t alpha = distance < 500 ? 255u : distance < 900 ? (900u - distance) * 255u / 400u : 0u;
            return alpha << 24 | (r.bits() & 0xFFFFFFu);
        });
        return s;
    }
    case Picture::Noise: {
        Surface s(13, 7, Format::Argb8888);
        fill32(s, [](int, int, Random& r) { return r.colour(); });
        return s;
    }
    case Picture::Blocks:
    case Picture::ClearBlocks: {
        bool clear = picture == Picture::ClearBlocks;
        Surface s(clear ? 10 : 24, clear ? 6 : 20, clear ? Format::Bc1 : Format::Bc3);
        for (std::size_t i = 0; i < s.byteSize(); ++i)
            s.bytes()[i] = static_cast<std::uint8_t>(random.bits());
        s.touch();
        return s;
    }
    default: {
        Surface s(1, 1, Format::Argb8888);
        s.pixels()[0] = 0x80C04020u;
        return s;
    }
    }
}

// A quad of the texture's size about its centre, scaled, turned by
// the angle whose cosine and sine are c and s, and moved to (x, y), in pixels
// of the target.
struct Placement {
    double scaleX = 1;
    double scaleY = 1;
    double c = 1;
    double s = 0;
    double x = 0;
    double y = 0;
};

Placement place(Motion motion, const Surface& texture, const Surface& target, Random& random)
{
    Placement p;
    auto fraction = [&random]() { return random.between(0, 255) / 256.0; };
    p.x = random.between(-8, target.width() + 8);
    p.y = random.between(-8, target.height() + 8);
    // Centres of odd sizes lie on half pixels, so their corners are whole.
    p.x += texture.width() % 2 ? 0.5 : 0;
    p.y += texture.height() % 2 ? 0.5 : 0;
    switch (motion) {
    case Motion::Unscaled:
    case Motion::Projected:
        return p;
    case Motion::Subpixel:
        p.x += fraction();
        p.y += fraction();
        break;
    case Motion::Scaled:
        p.scaleX = random.between(8, 40) / 16.0;
        p.scaleX *= random.sign(4);
        p.scaleY = random.between(8, 40) / 16.0;
        p.scaleY *= random.sign(4);
        if (random.between(0, 1))
            p.x += fraction();
        if (random.between(0, 1))
            p.y += fraction();
        break;
    case Motion::Rotated: {
        p.scaleX = p.scaleY = random.between(10, 24) / 16.0;
        double a = random.between(-20, 20);
        double b = random.between(-20, 20);
        double r = a == 0 && b == 0 ? 1 : std::sqrt(a * a + b * b);
        p.c = a == 0 && b == 0 ? 1 : a / r;
        p.s = b / r;
        p.x += fraction();
        p.y += fraction();
        break;
    }
    case Motion::Clipped:
        p.scaleX = random.between(3, 9);
        p.scaleX *= random.sign(2);
        p.scaleY = random.between(3, 9);
        p.x += fraction();
        break;
    }
    // A single texel is spread over a quad large enough to show its edges.
    if (texture.width() == 1) {
        p.scaleX *= 20;
        p.scaleY *= 20;
    }
    return p;
}

void drawQuad(Surface& target, DrawState state, const Surface& texture, const Placement& p, Motion motion,
              Random& random)
{
    double w = texture.width() * p.scaleX;
    double h = texture.height() * p.scaleY;
    // Pixels to the -1..1 square, y up.
    double sx = 2.0 / target.width();
    double sy = -2.0 / target.height();
    float m[4][4] = {{static_cast<float>(w * p.c * sx), static_cast<float>(w * p.s * sy), 0, 0},
                     {static_cast<float>(-h * p.s * sx), static_cast<float>(h * p.c * sy), 0, 0},
                     {0, 0, 1, 0},
                     {static_cast<float>(p.x * sx - 1), static_cast<float>(p.y * sy + 1), 0, 1}};
    if (motion == Motion::Projected) {
        float tilt = static_cast<float>(random.between(-6, 6)) / 16;
        float lean = static_cast<float>(random.between(-6, 6)) / 16;
        m[0][3] = tilt;
        m[1][3] = lean;
        for (int column = 0; column < 3; ++column) {
            m[0][column] += tilt * m[3][column];
            m[1][column] += lean * m[3][column];
        }
    }
    std::memcpy(state.transform, m, sizeof m);
    const Vertex strip[4] = {{-0.5f, -0.5f, 0, 0, 0}, {0.5f, -0.5f, 0, 1, 0}, {-0.5f, 0.5f, 0, 0, 1},
                             {0.5f, 0.5f, 0, 1, 1}};
    compat::swr::drawStrip(target, state, strip);
}

std::uint64_t hashOf(const Surface& surface)
{
    std::uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < surface.width() * surface.height(); ++i) {
        h ^= surface.pixels()[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t drawCase(const DrawCase& c)
{
    std::uint32_t seed = 2166136261u;
    for (const char* p = c.name; *p; ++p)
        seed = (seed ^ static_cast<unsigned char>(*p)) * 16777619u;
    Random random(seed);
    Surface texture = makePicture(c.picture, random);
    Surface target(97, 61, Format::Xrgb8888);
    for (int i = 0; i < target.width() * target.height(); ++i)
        target.pixels()[i] = 0xFF000000u | (random.bits() & 0xFFFFFFu);
    DrawState state;
    state.texture = &texture;
    state.filter = c.filter;
    state.address = c.address;
    state.blend = c.blend;
    state.combine = c.colour == Colour::Constant ? Combine::ConstantOnly : Combine::Modulate;
    state.pixelCentre = c.extras & kCentred ? 0.5f : 0.0f;
    state.cull = c.extras & kCullClockwise ? compat::swr::Cull::Clockwise : compat::swr::Cull::None;
    if (c.extras & kZeroAlpha)
        state.targetAlpha = compat::swr::TargetAlpha::ZeroWhereBlended;
    if (c.extras & kUvWindow) {
        // A window from (-0.75, 0.25) over 2.5 x 0.5 of the texture.
        state.uvTransform[0][0] = 2.5f;
        state.uvTransform[1][1] = 0.5f;
        state.uvTransform[2][0] = -0.75f;
        state.uvTransform[2][1] = 0.25f;
    }
    for (int i = 0; i < 24; ++i) {
        state.constant = c.colour == Colour::White ? 0xFFFFFFFFu : random.colour();
        Placement p = place(c.motion, texture, target, random);
        drawQuad(target, state, texture, p, c.motion, random);
    }
    return hashOf(target);
}

const DrawCase kCases[] = {
    {"disc unscaled alpha", Picture::Disc, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0xbe22ed92521fb831ull},
    {"disc unscaled opaque", Picture::Disc, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::White, 0, 0x2f40a1655901d38eull},
    {"disc unscaled add", Picture::Disc, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Add,
     Colour::White, 0, 0xea3a588eeb739da3ull},
    {"disc unscaled centred", Picture::Disc, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, kCentred, 0xbe3a81f62a5f970aull},
    {"disc subpixel alpha", Picture::Disc, Motion::Subpixel, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x2b71f1e185a032a8ull},
    {"disc subpixel coloured", Picture::Disc, Motion::Subpixel, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::Random, 0, 0x735bfa68e8568aaaull},
    {"disc subpixel centred opaque", Picture::Disc, Motion::Subpixel, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::White, kCentred, 0xd0c60013f8fdfe1eull},
    {"disc scaled alpha", Picture::Disc, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0xbb3baf1188ffb37ull},
    {"disc scaled opaque", Picture::Disc, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::White, 0, 0xa0ea03927cbbacb4ull},
    {"disc scaled culled", Picture::Disc, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, kCullClockwise, 0xf5b99d76e025a9f9ull},
    {"disc rotated alpha", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x5aebf60801d1c7full},
    {"disc rotated opaque", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::White, 0, 0xeeb814a07bb0f2faull},
    {"disc rotated coloured add", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Add,
     Colour::Random, 0, 0xbaced3a431e537f9ull},
    {"disc rotated centred", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, kCentred, 0xf45720d0220e9414ull},
    {"disc clipped alpha", Picture::Disc, Motion::Clipped, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x5a5e75105f22cd27ull},
    {"disc clipped opaque", Picture::Disc, Motion::Clipped, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::White, 0, 0xd0e88b6ef5f78572ull},
    {"disc projected alpha", Picture::Disc, Motion::Projected, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0xc3eb2586a39aea11ull},
    {"noise unscaled alpha", Picture::Noise, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x96535bbf1029d0bdull},
    {"noise unscaled opaque wrap", Picture::Noise, Motion::Unscaled, Filter::Linear, Address::Wrap, Blend::Off,
     Colour::White, kUvWindow, 0xa89688c7a6d5de3dull},
    {"noise subpixel wrap", Picture::Noise, Motion::Subpixel, Filter::Linear, Address::Wrap, Blend::Alpha,
     Colour::White, kUvWindow, 0x928c75b0262fc581ull},
    {"noise scaled wrap", Picture::Noise, Motion::Scaled, Filter::Linear, Address::Wrap, Blend::Alpha,
     Colour::White, kUvWindow, 0xae69f127be00486dull},
    {"noise scaled point", Picture::Noise, Motion::Scaled, Filter::Point, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x9d82f79f51176e41ull},
    {"noise scaled point coloured", Picture::Noise, Motion::Scaled, Filter::Point, Address::Wrap, Blend::Add,
     Colour::Random, kUvWindow, 0x76c5cdd50ce7a60dull},
    {"noise rotated point wrap", Picture::Noise, Motion::Rotated, Filter::Point, Address::Wrap, Blend::Off,
     Colour::Random, kUvWindow, 0x783d9fe917139bb3ull},
    {"noise rotated window", Picture::Noise, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, kUvWindow, 0x77f23a27fc83c20ull},
    {"noise clipped add", Picture::Noise, Motion::Clipped, Filter::Linear, Address::Clamp, Blend::Add,
     Colour::White, 0, 0x652fc82b8453fceeull},
    {"noise projected wrap", Picture::Noise, Motion::Projected, Filter::Linear, Address::Wrap, Blend::Off,
     Colour::Random, kUvWindow, 0x7de5cc86293cf01eull},
    {"blocks unscaled alpha", Picture::Blocks, Motion::Unscaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x42dabd1b6fa77659ull},
    {"blocks unscaled point", Picture::Blocks, Motion::Unscaled, Filter::Point, Address::Wrap, Blend::Alpha,
     Colour::White, 0, 0x5c1796baec633888ull},
    {"blocks scaled coloured", Picture::Blocks, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::Random, 0, 0xf70eb1ff93a08b89ull},
    {"blocks rotated wrap", Picture::Blocks, Motion::Rotated, Filter::Linear, Address::Wrap, Blend::Alpha,
     Colour::White, kUvWindow, 0x48c264ce1a80d475ull},
    {"clear blocks subpixel", Picture::ClearBlocks, Motion::Subpixel, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0xed87a8caccb84436ull},
    {"clear blocks scaled wrap", Picture::ClearBlocks, Motion::Scaled, Filter::Linear, Address::Wrap, Blend::Off,
     Colour::White, kUvWindow, 0x869d388ad23b4854ull},
    {"one texel scaled", Picture::OneTexel, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::White, 0, 0x2ca3d31440f79a78ull},
    {"one texel rotated wrap", Picture::OneTexel, Motion::Rotated, Filter::Linear, Address::Wrap, Blend::Add,
     Colour::Random, 0, 0x648f72a98d773e00ull},
    {"constant rotated alpha", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Alpha,
     Colour::Constant, 0, 0x383d6272829c1f7aull},
    {"constant scaled opaque", Picture::Disc, Motion::Scaled, Filter::Linear, Address::Clamp, Blend::Off,
     Colour::Constant, 0, 0x51cbc5f452beb539ull},
    {"constant clipped centred", Picture::Disc, Motion::Clipped, Filter::Point, Address::Clamp, Blend::Alpha,
     Colour::Constant, kCentred, 0x9d8d91cf18d2de6eull},
    {"disc unscaled centred zero alpha", Picture::Disc, Motion::Unscaled, Filter::Linear, Address::Clamp,
     Blend::Alpha, Colour::White, kCentred | kZeroAlpha, 0x7f8f97af50a8649bull},
    {"disc subpixel centred zero alpha", Picture::Disc, Motion::Subpixel, Filter::Linear, Address::Clamp,
     Blend::Alpha, Colour::Random, kCentred | kZeroAlpha, 0x416e2787fab0a8a8ull},
    {"disc rotated zero alpha add", Picture::Disc, Motion::Rotated, Filter::Linear, Address::Clamp, Blend::Add,
     Colour::White, kCentred | kZeroAlpha, 0x7f65b597254b0bf6ull},
    {"noise unscaled centred zero alpha", Picture::Noise, Motion::Unscaled, Filter::Linear, Address::Clamp,
     Blend::Alpha, Colour::Random, kCentred | kZeroAlpha, 0xfff17b86f39ea346ull},
    {"noise scaled point zero alpha", Picture::Noise, Motion::Scaled, Filter::Point, Address::Wrap, Blend::Alpha,
     Colour::White, kCentred | kZeroAlpha, 0xcd2284ce932cd996ull},
    {"noise unscaled opaque zero alpha", Picture::Noise, Motion::Unscaled, Filter::Linear, Address::Clamp,
     Blend::Off, Colour::White, kCentred | kZeroAlpha, 0x232a52db594e8acdull},
    {"constant clipped zero alpha", Picture::Disc, Motion::Clipped, Filter::Point, Address::Clamp, Blend::Alpha,
     Colour::Constant, kCentred | kZeroAlpha, 0x36cc5307cdcc881full},
};

TEST(RasterizerFrames, EveryLoopDrawsTheSamePixels)
{
    for (const DrawCase& c : kCases) {
        std::uint64_t hash = drawCase(c);
        EXPECT_EQ(hash, c.hash) << c.name << ": 0x" << std::hex << hash;
    }
}

// The shortcuts (whole rows of texels read one per pixel, opaque sources
// stored without reading the target) draw exactly the pixels of the general
// loops: every scene is drawn both ways over a discarded target and compared
// pixel for pixel, for each texture format, opaque and translucent, each
// blend and colour, at whole positions (inside, clipped at each edge, over
// the whole target) and at a fraction of a pixel, sampled at pixel corners
// and centres, with the target's alpha kept opaque or cleared where blended.
TEST(RasterizerFrames, TheShortcutsDrawWhatTheGeneralLoopsDraw)
{
    struct Texture {
        const char* name;
        Format format;
        int width;
        int height;
    };
    const Texture textures[] = {
        {"pixels", Format::Argb8888, 13, 7},
        {"first block format", Format::Bc1, 24, 20},
        {"second block format", Format::Bc2, 24, 20},
        {"third block format", Format::Bc3, 10, 6},
    };
    // Opaque blocks: colours in the four-colour order of the first format,
    // 4-bit alphas of 15, interpolated alphas whose ends and indices are all
    // 255.
    auto opaqueBlock = [](Format format, std::uint8_t* block) {
        std::uint8_t* colours = format == Format::Bc1 ? block : block + 8;
        // The first colour above the second (little-endian 16 bits).
        colours[1] = static_cast<std::uint8_t>(colours[3] | 0x80);
        colours[3] = static_cast<std::uint8_t>(colours[3] & 0x7F);
        if (format == Format::Bc2) {
            std::fill_n(block, 8, std::uint8_t{0xFF});
        } else if (format == Format::Bc3) {
            std::fill_n(block, 8, std::uint8_t{0});
            block[0] = block[1] = 0xFF;
        }
    };
    auto picture = [&](const Texture& t, bool opaque, Random& random) {
        Surface s(t.width, t.height, t.format);
        if (t.format == Format::Argb8888) {
            for (int i = 0; i < t.width * t.height; ++i)
                s.pixels()[i] = (opaque ? 0xFF000000u : random.alpha() << 24) | (random.bits() & 0xFFFFFFu);
        } else {
            int block = compat::swr::blockBytes(t.format);
            for (std::size_t at = 0; at < s.byteSize(); at += static_cast<std::size_t>(block)) {
                for (int i = 0; i < block; ++i)
                    s.bytes()[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(random.bits());
                if (opaque)
                    opaqueBlock(t.format, s.bytes() + at);
            }
        }
        s.touch();
        return s;
    };
    // Over the whole target first, so that the target's fill is dropped
    // wherever that draw stores opaquely.
    const Placement placements[] = {
        {4, 4, 1, 0, 20, 15}, {1, 1, 1, 0, 20, 15}, {1, 1, 1, 0, 2, 3}, {1, 1, 1, 0, 38, 29},
        {1, 1, 1, 0, 20.25, 15.75}, {1, 1, 1, 0, -40, 10},
    };
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFF8040C0u, 0xC0FFFFFFu};
    Random random(21);
    for (const Texture& t : textures) {
        for (bool opaque : {true, false}) {
            Surface texture = picture(t, opaque, random);
            for (Blend blend : {Blend::Off, Blend::Alpha, Blend::Add}) {
                for (std::uint32_t colour : colours) {
                    for (int variant = 0; variant < 8; ++variant) {
                        Filter filter = variant % 2 ? Filter::Point : Filter::Linear;
                        DrawState state;
                        state.texture = &texture;
                        state.filter = filter;
                        state.address = Address::Clamp;
                        state.blend = blend;
                        state.constant = colour;
                        state.pixelCentre = variant / 2 % 2 ? 0.5f : 0.0f;
                        state.targetAlpha = variant / 4 ? compat::swr::TargetAlpha::ZeroWhereBlended
                                                        : compat::swr::TargetAlpha::Opaque;
                        Surface drawn[2] = {{40, 30, Format::Xrgb8888}, {40, 30, Format::Xrgb8888}};
                        for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
                            compat::swr::setShortcuts(shortcuts == 1);
                            drawn[shortcuts].discard(0xFF336699u);
                            for (Placement p : placements) {
                                // Odd sizes centre on half pixels, so that
                                // their corners are whole.
                                p.x += t.width % 2 ? 0.5 : 0;
                                p.y += t.height % 2 ? 0.5 : 0;
                                drawQuad(drawn[shortcuts], state, texture, p, Motion::Unscaled, random);
                            }
                        }
                        compat::swr::setShortcuts(true);
                        ASSERT_EQ(std::memcmp(drawn[0].pixels(), drawn[1].pixels(), 40 * 30 * 4), 0)
                            << t.name << (opaque ? ", opaque" : ", translucent") << ", blend "
                            << static_cast<int>(blend) << ", colour " << std::hex << colour << ", filter "
                            << static_cast<int>(filter) << ", centre " << state.pixelCentre << ", target alpha "
                            << static_cast<int>(state.targetAlpha);
                    }
                }
            }
            // Every block has been decoded by now, so the opacity is known.
            EXPECT_EQ(texture.isOpaque(), opaque) << t.name;
        }
    }
}

// Block pictures decode on demand, by tiles, as the drawn pixels read them. A
// picture far wider than the target, drawn fresh in every way, draws exactly
// the pixels of the same picture decoded whole, and most draws leave most of
// it undecoded.
TEST(RasterizerFrames, APictureDecodedOnDemandDrawsAsTheWholePicture)
{
    Random random(11);
    constexpr int kWidth = 2 * Surface::kTileTexels + 90;
    constexpr int kHeight = 62;
    std::vector<std::uint8_t> blocks(Surface(kWidth, kHeight, Format::Bc3).byteSize());
    for (std::uint8_t& byte : blocks)
        byte = static_cast<std::uint8_t>(random.bits());
    auto picture = [&blocks](Format format) {
        Surface s(kWidth, kHeight, format);
        std::copy_n(blocks.begin(), s.byteSize(), s.bytes());
        s.touch();
        return s;
    };
    int draws = 0;
    int partial = 0;
    for (Format format : {Format::Bc1, Format::Bc3}) {
        Surface whole = picture(format);
        whole.argb();
        for (Motion motion : {Motion::Unscaled, Motion::Subpixel, Motion::Scaled, Motion::Rotated, Motion::Clipped,
                              Motion::Projected}) {
            for (Filter filter : {Filter::Point, Filter::Linear}) {
                for (Address address : {Address::Clamp, Address::Wrap}) {
                    for (int draw = 0; draw < 6; ++draw) {
                        Surface lazy = picture(format);
                        DrawState state;
                        state.filter = filter;
                        state.address = address;
                        state.blend = Blend::Alpha;
                        if (draw % 2) {
                            state.uvTransform[0][0] = 2.5f;
                            state.uvTransform[1][1] = 0.5f;
                            state.uvTransform[2][0] = -0.75f;
                            state.uvTransform[2][1] = 0.25f;
                        }
                        Surface drawn(97, 61, Format::Xrgb8888);
                        Surface expected(97, 61, Format::Xrgb8888);
                        Placement p = place(motion, lazy, drawn, random);
                        // The quad's middle anywhere along the picture's width.
                        p.x -= random.between(0, lazy.width()) * p.scaleX * p.c;
                        Random projection = random;
                        state.texture = &lazy;
                        drawQuad(drawn, state, lazy, p, motion, random);
                        state.texture = &whole;
                        drawQuad(expected, state, whole, p, motion, projection);
                        ASSERT_EQ(std::memcmp(drawn.pixels(), expected.pixels(), 97 * 61 * 4), 0)
                            << static_cast<int>(format) << " " << static_cast<int>(motion) << " "
                            << static_cast<int>(filter) << " " << static_cast<int>(address) << " " << draw;
                        ++draws;
                        partial += lazy.decodedBytes() * 2 < whole.decodedBytes();
                    }
                }
            }
        }
    }
    EXPECT_GT(partial, draws / 2);
}

// A discarded target reads as its fill wherever a draw leaves it; a draw
// that covers every pixel opaquely need not wait for the fill.
TEST(RasterizerFrames, ADiscardedTargetShowsItsFillWhereNoDrawCoversIt)
{
    constexpr std::uint32_t kFill = 0xFFFF00FF;
    constexpr std::uint32_t kColour = 0x80204060;
    struct Case {
        const char* name;
        float left, top, right, bottom;
        Blend blend;
        compat::swr::Cull cull;
        // The pixels (0, 0) and (15, 11) after the draw.
        std::uint32_t first, last;
    };
    const std::uint32_t blended = compat::swr::blendAlpha(kColour, kFill);
    const Case cases[] = {
        {"whole, opaque", 0, 0, 16, 12, Blend::Off, compat::swr::Cull::None, 0xFF204060, 0xFF204060},
        {"whole, blended", 0, 0, 16, 12, Blend::Alpha, compat::swr::Cull::None, blended, blended},
        {"whole, culled", 0, 0, 16, 12, Blend::Off, compat::swr::Cull::Clockwise, kFill, kFill},
        {"last row left", 0, 0, 16, 11, Blend::Off, compat::swr::Cull::None, 0xFF204060, kFill},
        {"first column left", 0.5f, 0, 16, 12, Blend::Off, compat::swr::Cull::None, kFill, 0xFF204060},
        {"beyond every edge", -3, -2, 19, 15, Blend::Off, compat::swr::Cull::None, 0xFF204060, 0xFF204060},
    };
    for (const Case& c : cases) {
        Surface target(16, 12, Format::Xrgb8888);
        target.discard(kFill);
        DrawState state;
        state.combine = Combine::ConstantOnly;
        state.constant = kColour;
        state.blend = c.blend;
        state.cull = c.cull;
        // Pixels to the -1..1 square, y up.
        state.transform[0][0] = 2.0f / 16;
        state.transform[1][1] = -2.0f / 12;
        state.transform[3][0] = -1;
        state.transform[3][1] = 1;
        const Vertex strip[4] = {{c.left, c.top, 0, 0, 0}, {c.right, c.top, 0, 0, 0}, {c.left, c.bottom, 0, 0, 0},
                                 {c.right, c.bottom, 0, 0, 0}};
        compat::swr::drawStrip(target, state, strip);
        EXPECT_EQ(target.pixels()[0], c.first) << c.name;
        EXPECT_EQ(target.pixels()[16 * 12 - 1], c.last) << c.name;
    }
}

// The row loops of each vector width against the scalar steps, over rows of
// every length up to a few vectors, every weight class and sources whose
// vectors are all clear, all opaque or mixed. Targets are opaque, as back
// buffers are.
TEST(RasterizerRows, EachVectorWidthComputesTheScalarPixels)
{
    using compat::swr::RowOps;
    using compat::swr::VectorWidth;
    Random random(3);
    for (VectorWidth width : {VectorWidth::Sse2, VectorWidth::Avx2}) {
        const RowOps* ops = compat::swr::rowOpsFor(width);
        if (!ops)
            continue;
        SCOPED_TRACE(width == VectorWidth::Sse2 ? "SSE2" : "AVX2");
        for (int count = 0; count <= 35; ++count) {
            // Runs of clear, opaque and mixed pixels, each a few vectors
            // long, alike in both rows.
            std::vector<std::uint32_t> a(static_cast<std::size_t>(count));
            std::vector<std::uint32_t> b(a.size());
            std::uint32_t runAlpha = 0;
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i % 8 == 0)
                    runAlpha = random.alpha();
                for (std::uint32_t* pixel : {&a[i], &b[i]}) {
                    std::uint32_t alpha = runAlpha == 0 || runAlpha == 255 ? runAlpha : random.alpha();
                    *pixel = alpha << 24 | (random.bits() & 0xFFFFFF);
                }
            }
            for (std::uint32_t weight : {0u, 1u, 127u, 128u, 129u, 255u}) {
                std::vector<std::uint32_t> out(a.size());
                ops->lerp(out.data(), a.data(), b.data(), weight, count);
                for (std::size_t i = 0; i < a.size(); ++i)
                    ASSERT_EQ(out[i], compat::swr::lerpPixel(a[i], b[i], weight)) << count << " " << weight << " " << i;
            }
            // Row loops that store alpha 0 do what the others do and then
            // clear every pixel's alpha.
            for (int blend = 0; blend < 3; ++blend) {
                for (int variant = 0; variant < 4; ++variant) {
                    int white = variant % 2;
                    bool clearAlpha = variant >= 2;
                    std::uint32_t colour = white ? 0xFFFFFFFFu : random.colour();
                    std::vector<std::uint32_t> target(a.size());
                    for (std::uint32_t& pixel : target)
                        pixel = 0xFF000000u | random.bits();
                    std::vector<std::uint32_t> expected = target;
                    std::uint32_t weight = std::array{0u, 128u, 77u}[random.between(0, 2)];
                    (clearAlpha ? ops->blendClearingAlpha : ops->blend)[blend][white](target.data(), a.data(),
                                                                                      b.data(), weight, count, colour);
                    for (std::size_t i = 0; i < a.size(); ++i) {
                        std::uint32_t source = compat::swr::lerpPixel(a[i], b[i], weight);
                        if (!white)
                            source = compat::swr::modulatePixel(source, colour);
                        if (blend == 0)
                            compat::swr::storePixel<Blend::Off>(expected[i], source);
                        else if (blend == 1)
                            compat::swr::storePixel<Blend::Alpha>(expected[i], source);
                        else
                            compat::swr::storePixel<Blend::Add>(expected[i], source);
                        if (clearAlpha)
                            expected[i] &= 0x00FFFFFFu;
                        ASSERT_EQ(target[i], expected[i])
                            << count << " " << blend << " " << white << " " << clearAlpha << " " << i;
                    }
                }
            }
        }
    }
}

// Colour and alpha products are rounded to nearest, so that full intensity
// stays full: an opaque texel at full tint replaces the target exactly. The
// scalar steps, the loops of every vector width (with the colour multiplied
// in, and skipped for white) and a whole draw agree on each row.
TEST(RasterizerRows, ColourProductsRoundToNearest)
{
    using compat::swr::RowOps;
    using compat::swr::VectorWidth;
    struct Case {
        const char* name;
        std::uint32_t texel;
        std::uint32_t colour;
        Blend blend;
        std::uint32_t target;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"opaque texel, full tint, blended", 0xFF123456, 0xFFFFFFFF, Blend::Alpha, 0xFFABCDEF, 0xFF123456},
        {"opaque texel, full tint, stored", 0xFF123456, 0xFFFFFFFF, Blend::Off, 0xFFABCDEF, 0xFF123456},
        {"opaque white, full tint, added", 0xFFFFFFFF, 0xFFFFFFFF, Blend::Add, 0xFF000000, 0xFFFFFFFF},
        {"255 x 255, 0 x 255, 255 x 0", 0xFFFF00FF, 0xFFFFFF00, Blend::Off, 0xFFABCDEF, 0xFFFF0000},
        {"64.25, 0.502, 0.498", 0xFF800101, 0xFF80807F, Blend::Off, 0xFFABCDEF, 0xFF400100},
        {"39.2, 39.2, 24.5", 0xFF643219, 0xFF64C8FA, Blend::Off, 0xFFABCDEF, 0xFF272719},
        {"half over blue", 0x80FF0000, 0xFFFFFFFF, Blend::Alpha, 0xFF0000FF, 0xFF80007F},
        {"full tint at half alpha", 0xFFFFFFFF, 0x80FFFFFF, Blend::Alpha, 0xFF000000, 0xFF808080},
        {"alpha 1 over white", 0x01000000, 0xFFFFFFFF, Blend::Alpha, 0xFFFFFFFF, 0xFFFEFEFE},
        {"alpha 254 over white", 0xFE000000, 0xFFFFFFFF, Blend::Alpha, 0xFFFFFFFF, 0xFF010101},
        {"32.1 added", 0x80404040, 0xFFFFFFFF, Blend::Add, 0xFF101010, 0xFF303030},
    };
    auto store = [](Blend blend, std::uint32_t& target, std::uint32_t source) {
        if (blend == Blend::Off)
            compat::swr::storePixel<Blend::Off>(target, source);
        else if (blend == Blend::Alpha)
            compat::swr::storePixel<Blend::Alpha>(target, source);
        else
            compat::swr::storePixel<Blend::Add>(target, source);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint32_t scalar = c.target;
        store(c.blend, scalar, compat::swr::modulatePixel(c.texel, c.colour));
        EXPECT_EQ(scalar, c.expected) << std::hex << scalar;

        // Whole vectors and a tail.
        constexpr int kCount = 11;
        const std::vector<std::uint32_t> texels(kCount, c.texel);
        for (VectorWidth width : {VectorWidth::Sse2, VectorWidth::Avx2}) {
            const RowOps* ops = compat::swr::rowOpsFor(width);
            if (!ops)
                continue;
            for (int white = 0; white < (c.colour == 0xFFFFFFFFu ? 2 : 1); ++white) {
                std::vector<std::uint32_t> row(kCount, c.target);
                ops->blend[static_cast<int>(c.blend)][white](row.data(), texels.data(), texels.data(), 0, kCount,
                                                             c.colour);
                EXPECT_EQ(row, std::vector<std::uint32_t>(kCount, c.expected))
                    << (width == VectorWidth::Sse2 ? "SSE2" : "AVX2") << (white ? ", white" : "");
            }
        }

        Surface texture(4, 4, Format::Argb8888);
        std::fill(texture.pixels(), texture.pixels() + 16, c.texel);
        texture.touch();
        Surface target(16, 12, Format::Xrgb8888);
        std::fill(target.pixels(), target.pixels() + 16 * 12, c.target);
        DrawState state;
        state.texture = &texture;
        state.filter = Filter::Linear;
        state.address = Address::Clamp;
        state.constant = c.colour;
        state.blend = c.blend;
        Random unused(1);
        drawQuad(target, state, texture, {3, 2, 1, 0, 8, 6}, Motion::Scaled, unused);
        EXPECT_EQ(target.pixels()[6 * 16 + 8], c.expected) << "drawn, at the middle";
        EXPECT_EQ(target.pixels()[0], c.target) << "outside the quad";
    }
}

// The bilinear span sampler of each vector width against the scalar sample,
// along spans in every direction and at every scale, inside a texture.
TEST(RasterizerRows, EachVectorWidthSamplesAsTheScalarSample)
{
    using compat::swr::RowOps;
    using compat::swr::VectorWidth;
    Random random(5);
    Surface texture = makePicture(Picture::Noise, random);
    compat::swr::Texels texels = compat::swr::texelsOf(texture);
    for (VectorWidth width : {VectorWidth::Sse2, VectorWidth::Avx2}) {
        const RowOps* ops = compat::swr::rowOpsFor(width);
        if (!ops)
            continue;
        SCOPED_TRACE(width == VectorWidth::Sse2 ? "SSE2" : "AVX2");
        int sampled = 0;
        for (int span = 0; span < 400; ++span) {
            // Coordinates in 32.32 texels, steps from a fraction of a texel
            // to more than one, either way.
            std::int64_t u = static_cast<std::int64_t>(random.bits() % (12u << 16)) << 16;
            std::int64_t v = static_cast<std::int64_t>(random.bits() % (6u << 16)) << 16;
            std::int64_t du = static_cast<std::int64_t>(random.between(-90000, 90000)) << 16;
            std::int64_t dv = static_cast<std::int64_t>(random.between(-90000, 90000)) << 16;
            std::int64_t first = 0;
            std::int64_t last = random.between(1, 40);
            compat::swr::keepInside(u, du, texels.width, first, last);
            compat::swr::keepInside(v, dv, texels.height, first, last);
            if (first >= last)
                continue;
            u += du * first;
            v += dv * first;
            auto count = static_cast<int>(last - first);
            std::vector<std::uint32_t> out(static_cast<std::size_t>(count));
            ops->bilinearInside(texels, u, v, du, dv, count, out.data());
            sampled += count;
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(out[static_cast<std::size_t>(i)],
                          (compat::swr::sample<Filter::Linear, Address::Clamp>(texels, u + du * i, v + dv * i)))
                    << span << " " << i;
        }
        EXPECT_GT(sampled, 1000);
    }
}

// The scene the renderer's speed is measured on: a 1024 x 768 target, an
// opaque background and 100 blended 128 x 128 sprites of the third block
// format, every fifth one scaled and turned.
TEST(RasterizerFrames, TheReferenceScene)
{
    Random random(8);
    Surface background(1024, 768, Format::Argb8888);
    for (int i = 0; i < 1024 * 768; ++i)
        background.pixels()[i] = 0xFF000000u | (random.bits() & 0xFFFFFFu);
    Surface sprite(128, 128, Format::Bc3);
    for (int block = 0; block < 32 * 32; ++block) {
        std::uint8_t* data = sprite.bytes() + block * 16;
        int dx = 2 * (block % 32) - 31;
        int dy = 2 * (block / 32) - 31;
        int distance = dx * dx + dy * dy;
        data[0] = static_cast<std::uint8_t>(distance < 576 ? 255 : distance < 1024 ? (1024 - distance) / 2 : 0);
        for (int i = 1; i < 16; ++i)
            data[i] = i < 8 ? 0 : static_cast<std::uint8_t>(random.bits());
    }
    sprite.touch();
    Surface target(1024, 768, Format::Xrgb8888);
    DrawState state;
    state.filter = Filter::Linear;
    state.address = Address::Clamp;
    state.texture = &background;
    drawQuad(target, state, background, {1, 1, 1, 0, 512, 384}, Motion::Unscaled, random);
    state.texture = &sprite;
    state.blend = Blend::Alpha;
    for (int i = 0; i < 100; ++i) {
        Placement p{1, 1, 1, 0, 64.0 + (i * 97) % 896, 64.0 + (i * 61) % 640};
        if (i % 5 == 0) {
            p.scaleX = p.scaleY = 0.75 + 0.1 * (i % 7);
            double a = 5 - i % 11;
            double r = std::sqrt(a * a + 16);
            p.c = a / r;
            p.s = 4 / r;
        }
        drawQuad(target, state, sprite, p, Motion::Unscaled, random);
    }
    EXPECT_EQ(hashOf(target), 0x1681636fd0eca796ull) << std::hex << hashOf(target);
}

} // namespace
} // namespace kesto::test
