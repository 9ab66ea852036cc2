#pragma once

#include <string>

namespace kesto::art {

class Canvas;

// The files the engine loads pictures from, made from canvases.

// "NAME.dds": opaque pictures in DXT1, pictures with transparency in DXT5.
std::string opaquePictureFile(const Canvas& canvas);
std::string transparentPictureFile(const Canvas& canvas);
// "NAME.kes": the hit mask beside a picture, one bit a pixel (the "texture"
// section's mask scale 0), set where the picture is at least half opaque.
// The picture's width must be a multiple of 8.
std::string hitMaskFile(const Canvas& canvas);
// "NAMEn.kct": one compressed frame file of an animated background, two
// 800 x 600 frames in one 1024 x 1024 DXT1 picture: each frame's top
// 800 x 500 as it is, its bottom 800 x 100 band in two pieces of 400 x 100
// stored turned by a quarter beside it. Answers false when the blob cannot
// be made.
bool backgroundFrameFile(const Canvas& upperFrame, const Canvas& lowerFrame, std::string& file);

} // namespace kesto::art
