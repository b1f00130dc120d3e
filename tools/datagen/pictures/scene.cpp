#include "tools/datagen/pictures/scene.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "kubrant/model/colour_tables.h"
#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/platform/font.h"

namespace kubrant::datagen::pictures {
namespace {

using model::FirstColour;

// Shapes of the shipped library used in the scene (orientation as listed in the picker).
constexpr int kCube = 1;
constexpr int kSphere = 8;
constexpr int kWindow = 22;
constexpr int kGable = 129;  // ridge from left to right
constexpr int kPillar = 252;
constexpr int kStairs = 237;

// The name, each set pixel of the 8 x 8 character a small block. The blocks are drawn bottom row
// first and left to right in a row, so each covers the top and side of the ones it stands on.
void BlockName(Canvas& canvas, std::string_view name, int x0, int y0, int colour) {
  constexpr int kStepX = 6;  // half a cell
  constexpr int kStepY = 5;
  constexpr int kLetter = 7 * kStepX;
  for (int r = 7; r >= 0; --r) {
    for (std::size_t i = 0; i < name.size(); ++i) {
      const auto rows = platform::Glyph8x8(static_cast<std::uint8_t>(name[i]));
      for (int c = 0; c < 8; ++c) {
        if ((rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1) {
          canvas.Block(x0 + static_cast<int>(i) * kLetter + c * kStepX, y0 + r * kStepY,
                       kEighthCube, colour);
        }
      }
    }
  }
}

// A small scene on a patch of grass: a house, a tower, a tree and a flight of stairs, drawn back
// to front, bottom to top, left to right, as the editor draws a model.
struct Item {
  int x, y, z, shape, colour;
};

void Scene(Canvas& canvas, int ox, int oy) {
  const int grass = FirstColour(9);
  const int brick = FirstColour(19);
  const int stone = FirstColour(2);
  const int roof = FirstColour(17);
  const int slate = FirstColour(3);
  const int wood = FirstColour(15);
  const int leaf = FirstColour(11);
  const int blue = FirstColour(7);
  std::vector<Item> items;
  for (int z = 2; z >= 0; --z) {
    for (int x = 0; x < 16; ++x) items.push_back({x, 0, z, kCube, grass});
  }
  // house
  for (int y = 1; y <= 2; ++y) {
    for (int x = 1; x <= 4; ++x) {
      const bool window = y == 2 && (x == 2 || x == 3);
      items.push_back({x, y, 1, window ? kWindow : kCube, brick});
    }
  }
  for (int x = 1; x <= 4; ++x) items.push_back({x, 3, 1, kGable, slate});
  // tower
  for (int y = 1; y <= 4; ++y) items.push_back({7, y, 2, y == 3 ? kWindow : kCube, stone});
  items.push_back({7, 5, 2, kPyramid, roof});
  // tree
  items.push_back({10, 1, 1, kPillar, wood});
  items.push_back({10, 2, 1, kSphere, leaf});
  items.push_back({10, 3, 1, kSphere, leaf});
  // stairs
  items.push_back({13, 1, 1, kStairs, blue});
  items.push_back({14, 1, 1, kCube, blue});
  items.push_back({14, 2, 1, kStairs, blue});
  // back to front, bottom to top, left to right
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  for (const Item& it : items) {
    canvas.Block(ox + 12 * it.x + 5 * it.z, oy - 10 * it.y - 5 * it.z, it.shape, it.colour);
  }
}

// A cloud of edgeless white puffs, beside the block letters' row.
void Cloud(Canvas& canvas, int x, int y) {
  const int puffs[][2] = {{0, 0}, {10, -5}, {20, -2}, {30, 0}, {8, 2}, {20, 3}};
  for (const auto& p : puffs) canvas.Block(x + p[0], y + p[1], kSphere, FirstColour(2));
}

}  // namespace

platform::ImageBuffer DrawTitle(Canvas& canvas) {
  canvas.Clear();
  // The sky is colour 0: the title shows it in the background colour the start-up sets.
  BlockName(canvas, "KUBRANT", 15, 18, FirstColour(17));
  constexpr std::string_view kSubtitle = "THE 3-D BLOCK MODEL EDITOR";
  canvas.TextCentred(161, 63, kSubtitle, 11);
  canvas.TextCentred(160, 62, kSubtitle, 15);
  // Row 6 from column 7 on stays empty for "Press any key" in block letters.
  Cloud(canvas, 12, 100);
  Cloud(canvas, 258, 112);
  Scene(canvas, 56, 192);
  return canvas.Save(0, 0, 319, 199, model::kPictureCapacityWords[1]);
}

}  // namespace kubrant::datagen::pictures
