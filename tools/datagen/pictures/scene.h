#pragma once
// The title picture: the program's name built of small blocks and a little block scene.

#include "kubrant/toolkit/platform/image_buffer.h"
#include "tools/datagen/pictures/canvas.h"

namespace kubrant::datagen::pictures {

// Shape 50 is the eighth of a cube in the front-left-bottom corner of its cell: a block of half
// the edge, for lettering and small swatches.
inline constexpr int kEighthCube = 50;
// Shape 123 is the pyramid standing on the floor, point upwards: the roofs of towers.
inline constexpr int kPyramid = 123;

platform::ImageBuffer DrawTitle(Canvas& canvas);

}  // namespace kubrant::datagen::pictures
