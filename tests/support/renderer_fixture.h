#pragma once

#include "platform/compat/testing.h"
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kesto::test {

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
    // Writes the frame as a PPM picture (to look at a failing frame).
    static void savePicture(const compat::Frame& frame, const std::string& path);
};

// The bytes of a DDS file: header of 124 bytes, the FourCC's last byte, and
// the top level's data.
std::string makeDds(std::uint32_t width, std::uint32_t height, char fourCCLast, const std::string& level);
// One DXT5 block: alpha endpoints and indices, colour endpoints and indices.
std::string dxt5Block(std::uint8_t alpha0, std::uint8_t alpha1, std::uint64_t alphaBits, std::uint16_t colour0,
                      std::uint16_t colour1, std::uint32_t colourBits);

} // namespace kesto::test
