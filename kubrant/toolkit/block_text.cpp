// Text as letter blocks: each character is shape 1 carrying the character's glyph, drawn in the
// 3D view's style on 12 x 16-pixel character places.

#include "kubrant/model/block_drawing.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"

namespace kubrant::toolkit {

void WriteBlockText(ProgramState& state, platform::Platform& platform, int row, int col,
                    int colour, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = static_cast<unsigned char>(text[i]);
    // Only "!".."~" have a glyph block; a blank (or anything else) leaves its place empty.
    if (c < 33 || c > 126) continue;
    const int x = 12 * (col - 1 + static_cast<int>(i));
    const int y = 16 * (row - 1) + 20;
    // Shape 1 with the glyph key the typed character would give.
    model::DrawBlockAt(state, platform, x, y, 1000 + CharacterCommand(c), colour);
  }
}

}  // namespace kubrant::toolkit
