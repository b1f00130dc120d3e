#pragma once
// Example models written as text, their blocks named by solid and orientation rather than by
// shape number, so that they stay the same models whatever numbers the shape source gives:
//
//   background N                              the background colour, 0..15
//   block X Y Z SOLID[:I] COLOUR[:A] [GLYPH]  one block: orientation I of SOLID (default 0),
//                                             colour number 1..24 in arrangement A (default 0),
//                                             carrying the typed character GLYPH
//   fill X0 Y0 Z0 X1 Y1 Z1 SOLID[:I] COLOUR[:A]  every cell of a box, corners included
//
// Later lines replace earlier blocks; "#" starts a comment.

#include <string>

#include "kubrant/model/model_grid.h"
#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::models {

struct ExampleModel {
  model::Model model;
  int background = 7;
};

// Throws shapes::SourceError naming the line on a fault.
ExampleModel ReadExample(const shapes::Library& library, const std::string& text);

}  // namespace kubrant::datagen::models
