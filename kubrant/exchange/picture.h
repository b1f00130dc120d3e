#pragma once
// A picture of the model as the editor draws it, at any size: the editor's oblique view (a step
// in x 12 pixels right, in y 10 up, in z 5 right and 5 up, each pixel shown 1.2 times as high as
// wide as on the PC's monitor), the faces in their screen colours, the black lines, the glyphs,
// on the background colour. Drawn from the meshes with a depth buffer, three by three samples a
// pixel, so edges are smooth at every size.

#include "kubrant/exchange/exporters.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::exchange {

// The editor's projection, in its pixels: x to the right, y downwards.
inline constexpr double kStepX = 12, kStepY = 10, kStepZ = 5;
inline constexpr double kPixelAspect = 1.2;

// width is clamped to kMinPictureWidth..kMaxPictureWidth; the picture frames the model's blocks
// (the whole grid when there are none) with a small margin.
platform::RgbImage RenderPicture(const ExportModel& m, int width = kDefaultPictureWidth);

}  // namespace kubrant::exchange
