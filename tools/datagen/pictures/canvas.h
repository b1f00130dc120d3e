#pragma once
// A headless screen to draw the pictures on, with the editor's own operations: the platform's
// lines, boxes, text and image buffers, the toolkit's panels and labels, and the block drawing
// with the shipped shape tables.

#include <memory>
#include <string>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/image_buffer.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::datagen::pictures {

class Canvas {
 public:
  // The shape tables come from the KUBRANT.DT2 in folder dataFolder, read with the platform's
  // field reads as the editor reads them; throws platform::PlatformError when the file is
  // missing or malformed.
  explicit Canvas(const std::string& dataFolder);

  platform::Platform& P() { return *platform_; }
  ProgramState& State() { return *state_; }

  // A blank graphics screen (every pixel colour 0) with the editor's palette.
  void Clear();

  // A small raised button inside (x1, y1)-(x2, y2), one pixel of bevel.
  void ButtonAt(int x1, int y1, int x2, int y2);
  // Text from the 8 x 8 character set with its top-left at any pixel; only the character's set
  // pixels are drawn. advance is the distance from one character to the next.
  void TextAt(int x, int y, std::string_view text, int colour, int advance = 8);
  // Text centred on pixel column cx.
  void TextCentred(int cx, int y, std::string_view text, int colour, int advance = 8);
  // A strip of colour bg over cells (row, c1..c2) with text in colour fg from column col, one
  // pixel below the cells' top.
  void TitleBar(int row, int c1, int c2, int col, std::string_view text, int fg, int bg);

  void Block(int px, int py, int blockCode, int blockColour);

  // The rectangle saved into a buffer of the given capacity (SaveRect's own checks apply).
  platform::ImageBuffer Save(int x1, int y1, int x2, int y2, std::size_t capacityWords);

 private:
  platform::HostSettings settings_;
  std::unique_ptr<platform::HeadlessFrontend> frontend_;
  std::unique_ptr<platform::Platform> platform_;
  std::unique_ptr<ProgramState> state_;
};

}  // namespace kubrant::datagen::pictures
