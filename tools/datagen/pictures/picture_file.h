#pragma once
// The pictures of KUBRANT.DT1 and the glyph block, drawn on a headless screen and packed into
// the file's fixed block layout.

#include <array>
#include <string>

#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/platform/image_buffer.h"
#include "tools/datagen/pictures/canvas.h"

namespace kubrant::datagen::pictures {

struct PictureSet {
  // Pictures 1..24 (index 0 unused), each in a buffer of its capacity.
  std::array<platform::ImageBuffer, model::kPictureCount + 1> picture;
  std::string glyphBlock;  // model::kGlyphBlockBytes, word-interleaved
};

// The top-left pixel where the editor draws picture n (for the pictures drawn at many places,
// one of them).
struct Place {
  int x = 0;
  int y = 0;
};
Place DrawingPlace(model::Picture picture);

// Draws the glyphs first (the title's block letters carry them), then every picture.
PictureSet DrawPictures(Canvas& canvas);

// The 125952 bytes of KUBRANT.DT1.
std::string EncodePictureFile(const PictureSet& set);

// Everything from the KUBRANT.DT2 in dataFolder.
std::string GeneratePictureFile(const std::string& dataFolder);

}  // namespace kubrant::datagen::pictures
