#pragma once

#include "platform/compat/testing.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kesto::test {

// The back ends the factory starts, each reached through the real fallback
// on Vista or later: only its own library (or entry point) loads.
// Direct3D9Centred is plain Direct3D 9 whose device samples pixels at their
// centres as Direct3D 10 does, to compare the two.
enum class BackEnd { Direct3D9Ex, Direct3D9, Direct3D8, Direct3D10, Direct3D9Centred };
inline constexpr BackEnd kBackEnds[] = {BackEnd::Direct3D9Ex, BackEnd::Direct3D9, BackEnd::Direct3D8};
const char* backEndName(BackEnd backEnd);
// Sets the compat options and the system's version for the back end; call
// before the renderer starts.
void useBackEnd(BackEnd backEnd);
// Whether the global renderer is that back end's.
bool isBackEnd(BackEnd backEnd);

// A shown window of the given client size with the renderer the factory
// starts for it, on virtual time; frames are presented to the null host.
class RendererFixture : public ::testing::Test {
protected:
    RendererFixture();
    ~RendererFixture() override;

    // Creates the window and the renderer; false when no renderer started.
    bool start(int clientWidth = 160, int clientHeight = 120);
    // Ends the frame in progress and presents it (with the next frame's
    // begin); the frame the host received.
    const compat::Frame& present();
    // A view of the client area's own size: view units are pixels.
    void useClientView() const;
    // Compares the frame's hash; a mismatch saves the frame as NAME.ppm in
    // the folder the test started in, to look at.
    void expectHash(const compat::Frame& frame, std::uint64_t expected, const std::string& name) const;
    // Presents the frame in progress and compares its hash.
    void expectFrame(std::uint64_t expected, const std::string& name);

private:
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::string pictureFolder_;
};

// An 8 x 8 DXT1 picture of one colour (RGB 565).
std::string solidDxt1(std::uint16_t colour);
// A picture made from a DDS file's bytes, in a buffer the picture owns as a
// loaded file's would be.
SharedPtr<Image> imageFromDds(const std::string& file);
// A DXT1 picture whose 4 x 4 blocks are each of one colour (RGB 565), given
// by block column and row.
std::string blockDxt1(std::uint32_t width, std::uint32_t height, const std::function<std::uint16_t(int, int)>& colourAt);
// One DXT5 block: alpha endpoints and indices, colour endpoints and indices.
std::string dxt5Block(std::uint8_t alpha0, std::uint8_t alpha1, std::uint64_t alphaBits, std::uint16_t colour0,
                      std::uint16_t colour1, std::uint32_t colourBits);
// A 16 x 16 DXT5 picture of blocks in alternating alpha levels, their first
// colour (RGB 565) stepped down by block, the second green.
std::string patternedDxt5Picture(std::uint16_t colour);
// The 1-bit mask of a 16 x 16 picture: a disc of radius 6 in the middle.
std::string discMask16();

} // namespace kesto::test
