// The .vox format: written and read back, read from files made here by hand, damaged files
// refused with a reason, and voxels brought in as blocks.

#include "kubrant/exchange/vox.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/shape_meshes.h"
#include "tests/exchange/exchange_fixture.h"

namespace kubrant::exchange {
namespace {

using testing::Export;
using testing::PutBlock;

// A .vox file put together byte by byte, as another program would write it.
class VoxFile {
 public:
  VoxFile& Size(int x, int y, int z) {
    std::string c;
    for (int v : {x, y, z}) Int(c, static_cast<std::uint32_t>(v));
    children_ += Chunk("SIZE", c);
    return *this;
  }
  VoxFile& Voxels(const std::vector<Voxel>& voxels) {
    std::string c;
    Int(c, static_cast<std::uint32_t>(voxels.size()));
    for (const Voxel& v : voxels)
      c += {static_cast<char>(v.x), static_cast<char>(v.y), static_cast<char>(v.z),
            static_cast<char>(v.colour)};
    children_ += Chunk("XYZI", c);
    return *this;
  }
  // Palette index i + 1 gets colours[i].
  VoxFile& Palette(const std::vector<platform::Rgb>& colours) {
    std::string c(1024, '\0');
    for (std::size_t i = 0; i < colours.size(); ++i) {
      c[4 * i] = static_cast<char>(colours[i].r);
      c[4 * i + 1] = static_cast<char>(colours[i].g);
      c[4 * i + 2] = static_cast<char>(colours[i].b);
      c[4 * i + 3] = static_cast<char>(255);
    }
    children_ += Chunk("RGBA", c);
    return *this;
  }
  VoxFile& Raw(const std::string& chunk) {
    children_ += chunk;
    return *this;
  }
  std::string Bytes() const {
    std::string out = "VOX ";
    Int(out, 150);
    out += "MAIN";
    Int(out, 0);
    Int(out, static_cast<std::uint32_t>(children_.size()));
    return out + children_;
  }
  static std::string Chunk(const std::string& id, const std::string& content) {
    std::string out = id;
    Int(out, static_cast<std::uint32_t>(content.size()));
    Int(out, 0);
    return out + content;
  }

 private:
  static void Int(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  std::string children_;
};

TEST(Vox, WrittenAndReadBackGivesTheSameVoxelsAndPalette) {
  std::mt19937 random(7);
  const model::Model m = support::RandomModel(random, 60);
  const VoxModel out = VoxelsOf(Export(m), 4);
  ASSERT_FALSE(out.voxels.empty());
  const VoxModel in = DecodeVox(EncodeVox(out));
  EXPECT_EQ(in.sizeX, 18 * 4);
  EXPECT_EQ(in.sizeY, 18 * 4);
  EXPECT_EQ(in.sizeZ, 11 * 4);
  EXPECT_EQ(in.voxels, out.voxels);
  for (int i = 1; i < 256; ++i)
    EXPECT_EQ(in.palette[static_cast<std::size_t>(i)], out.palette[static_cast<std::size_t>(i)])
        << i;
  EXPECT_EQ(in.models, 1);
}

TEST(Vox, EachCellBecomesVoxelsFilledFromItsShape) {
  constexpr int n = 8;
  model::Model m;
  PutBlock(m, 2, 1, 3, testing::kCube, model::FirstColour(7));  // X 1, Y 3, Z 9
  const VoxModel cube = VoxelsOf(Export(m), n);
  ASSERT_EQ(cube.voxels.size(), static_cast<std::size_t>(n * n * n));
  for (const Voxel& v : cube.voxels) {
    // The grid's x, depth and height are the file's x, y and z.
    ASSERT_TRUE(v.x >= 2 * n && v.x < 3 * n && v.y >= 3 * n && v.y < 4 * n && v.z >= n &&
                v.z < 2 * n);
    const int i = v.x - 2 * n, depth = v.y - 3 * n, up = v.z - n;
    // The nearest face decides: the top (Z, colour 9) for the top layer, the front and the left
    // side, lit from the upper left (Y, 3), and the right side (X, 1) for the layers above the
    // bottom one (where two faces are as near, the top goes first, then the front and back).
    int expected = 0;
    if (up == n - 1)
      expected = 9;
    else if (up > 0 && (depth == 0 || (i == 0 && depth < n - 1)))
      expected = 3;
    else if (up > 0 && i == n - 1)
      expected = 1;
    if (expected != 0) {
      EXPECT_EQ(v.colour, expected + 1) << i << "," << depth << "," << up;
    }
  }
  // A shape fills as much of its cell as its solid does.
  for (int s : {2, 50, 150, 300}) {
    model::Model one;
    PutBlock(one, 0, 0, 0, s, 1);
    double volume = 0;
    const ShapeMesh mesh = ShapeMeshOf(s);
    for (const MeshTriangle& t : mesh.triangles) {
      const MeshVertex& a = mesh.vertices[t.a];
      const MeshVertex& b = mesh.vertices[t.b];
      const MeshVertex& c = mesh.vertices[t.c];
      volume += (a.x * (b.y * c.z - b.z * c.y) + a.y * (b.z * c.x - b.x * c.z) +
                 a.z * (b.x * c.y - b.y * c.x)) /
                6;
    }
    const double filled = static_cast<double>(VoxelsOf(Export(one), n).voxels.size()) / (n * n * n);
    EXPECT_NEAR(filled, volume, 0.12) << "shape " << s;
  }
}

TEST(Vox, GlyphPixelsTakeTheGlyphsColour) {
  constexpr int n = 12;  // one voxel per pixel of the front face across
  model::Model m;
  const int glyph = 'H' + 118;
  PutBlock(m, 0, 0, 0, testing::kCube * 1000 + glyph, model::FirstColour(7));
  const VoxModel vox = VoxelsOf(Export(m), n);
  int inked = 0;
  for (const Voxel& v : vox.voxels) {
    if (v.y != 0) continue;  // the front layer
    inked += v.colour == (3 ^ 15) + 1;
  }
  EXPECT_GT(inked, 8);
  model::Model plain;
  PutBlock(plain, 0, 0, 0, testing::kCube, model::FirstColour(7));
  for (const Voxel& v : VoxelsOf(Export(plain), n).voxels) EXPECT_NE(v.colour, (3 ^ 15) + 1);
}

TEST(Vox, AFileMadeFromAVoxelListComesInAsTheExpectedModel) {
  // Palette 1..3: the front faces of three block colours, each the lowest number with that front.
  const std::vector<platform::Rgb> palette{FrontColourShown(17), FrontColourShown(9),
                                           FrontColourShown(2)};
  const std::vector<Voxel> voxels{{0, 0, 0, 1}, {3, 5, 0, 2}, {17, 17, 10, 3}, {4, 2, 7, 1}};
  const std::string bytes = VoxFile().Size(20, 20, 12).Voxels(voxels).Palette(palette).Bytes();
  ImportReport report;
  const model::Model m = ImportVox(DecodeVox(bytes), false, &report);
  EXPECT_EQ(report.cellsPerVoxel, 1);
  EXPECT_FALSE(report.moved);
  // (x, y, z) in the file is the grid's (x, z, y): its z is up.
  const struct {
    int x, y, z, colourNumber;
  } expected[] = {{0, 0, 0, 17}, {3, 0, 5, 9}, {17, 10, 17, 2}, {4, 7, 2, 17}};
  int blocks = 0;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) blocks += model::CellAt(m, x, y, z).Occupied();
  EXPECT_EQ(blocks, 4);
  for (const auto& e : expected) {
    const model::Cell c = model::CellAt(m, e.x, e.y, e.z);
    EXPECT_EQ(c.blockCode, testing::kCube);
    EXPECT_EQ(c.blockColour, model::FirstColour(e.colourNumber));
  }
  EXPECT_EQ(m.counts.ColumnCounts[4][2], 1);
}

TEST(Vox, BlocksExportedAndBroughtBackKeepTheirColours) {
  // Every colour number as a cube in a row of its own, lettered too (the glyph's ink must not
  // outvote the faces); eight voxels a side, scaled back down.
  model::Model m;
  for (int n = 1; n <= model::kColourNumbers; ++n) {
    const int code = n % 2 == 0 ? testing::kCube : 1000 * testing::kCube + 150 + 'W' - 32;
    PutBlock(m, (n - 1) % model::kGridWidth, 0, 2 * ((n - 1) / model::kGridWidth), code,
             model::FirstColour(n));
  }
  const model::Model back = ImportVox(VoxelsOf(Export(m), 8), true);
  for (int n = 1; n <= model::kColourNumbers; ++n) {
    const model::Cell c =
        model::CellAt(back, (n - 1) % model::kGridWidth, 0, 2 * ((n - 1) / model::kGridWidth));
    EXPECT_EQ(c.blockColour, model::FirstColour(n)) << "colour number " << n;
  }
}

TEST(Vox, AOneColourVoxelBecomesABlockThatLooksThatColour) {
  // The block's front face shows the colour, or the screen colour nearest to it (mixing the faces
  // would take the block of blue, red and green faces for grey).
  const struct {
    platform::Rgb rgb;
    int front;  // screen colour of the block's front face
  } cases[] = {
      {{170, 170, 170}, 7},  // light grey
      {{255, 255, 255}, 7},  // no block has a white front: light grey is the nearest
      {{255, 0, 0}, 4},      // red
      {{0, 170, 0}, 2},      // green
  };
  for (const auto& c : cases) {
    const int n = NearestColourNumber(c.rgb);
    EXPECT_EQ(FieldColours(model::FirstColour(n))[1], c.front)
        << int{c.rgb.r} << "," << int{c.rgb.g} << "," << int{c.rgb.b} << " gave colour number " << n;
  }
}

TEST(Vox, WithoutAPaletteTheFormatsOwnIsUsed) {
  const VoxModel vox = DecodeVox(VoxFile().Size(2, 2, 2).Voxels({{0, 0, 0, 1}}).Bytes());
  EXPECT_EQ(vox.palette[1], (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(vox.palette[2], (std::array<std::uint8_t, 4>{255, 255, 204, 255}));
  EXPECT_EQ(vox.palette[215], (std::array<std::uint8_t, 4>{0, 0, 51, 255}));
  EXPECT_EQ(vox.palette[216], (std::array<std::uint8_t, 4>{238, 0, 0, 255}));
  EXPECT_EQ(vox.palette[255], (std::array<std::uint8_t, 4>{17, 17, 17, 255}));
  const model::Model m = ImportVox(vox, false);
  EXPECT_EQ(model::CellAt(m, 0, 0, 0).blockColour,
            model::FirstColour(NearestColourNumber({255, 255, 255})));
}

TEST(Vox, ModelsLargerThanTheGridAreRefusedUnlessFitted) {
  // 40 x 40 x 20 voxels, a solid block: two to a cell fits it.
  std::vector<Voxel> voxels;
  for (int z = 0; z < 20; ++z)
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 36; ++x)
        voxels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                          static_cast<std::uint8_t>(z), 1});
  // A lone voxel in a cell of its own: not the majority of it.
  voxels.push_back({39, 0, 0, 1});
  const VoxModel vox = DecodeVox(VoxFile().Size(40, 40, 20).Voxels(voxels).Bytes());
  try {
    ImportVox(vox, false);
    FAIL() << "a model larger than the grid came in";
  } catch (const VoxError& e) {
    EXPECT_NE(std::string(e.what()).find("40 x 40 x 20"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("--fit"), std::string::npos) << e.what();
  }
  ImportReport report;
  const model::Model m = ImportVox(vox, true, &report);
  EXPECT_EQ(report.cellsPerVoxel, 3);  // 40 deep needs 3 to a cell to fit 18
  int blocks = 0;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) blocks += model::CellAt(m, x, y, z).Occupied();
  // Cells more than half filled: 12 across, 13 deep (the last row, voxels 39..41, holds only
  // 39), 7 high (the top row holds 18 and 19 of 18..20); the lone voxel's cell has a 27th.
  EXPECT_EQ(blocks, 12 * 13 * 7);
}

TEST(Vox, ModelsAwayFromTheCornerAreMovedWhenThatMakesThemFit) {
  const VoxModel vox =
      DecodeVox(VoxFile().Size(100, 100, 100).Voxels({{90, 80, 70, 1}, {91, 80, 70, 1}}).Bytes());
  ImportReport report;
  const model::Model m = ImportVox(vox, false, &report);
  EXPECT_TRUE(report.moved);
  EXPECT_TRUE(model::CellAt(m, 0, 0, 0).Occupied());
  EXPECT_TRUE(model::CellAt(m, 1, 0, 0).Occupied());
}

TEST(Vox, DamagedFilesAreRefusedWithTheReason) {
  const std::string good = VoxFile().Size(4, 4, 4).Voxels({{1, 2, 3, 5}}).Bytes();
  std::string longCount = good;
  longCount[good.find("XYZI") + 12] = 9;  // nine voxels in a chunk with room for one
  std::string pastEnd = good;
  pastEnd[good.find("SIZE") + 4] = 100;
  const struct {
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"", "not a .vox file"},
      {"PNG\x0d\x0a rest of it", "not a .vox file"},
      {good.substr(0, 16), "cut off"},
      {good.substr(0, good.size() - 2), "past the end"},
      {longCount, "more voxels than"},
      {pastEnd, "past"},
      {VoxFile().Size(4, 4, 4).Voxels({{4, 0, 0, 1}}).Bytes(), "outside the model's size"},
      {VoxFile().Size(0, 4, 4).Bytes(), "size outside"},
      {VoxFile().Size(300, 4, 4).Bytes(), "size outside"},
      {VoxFile().Voxels({{0, 0, 0, 1}}).Bytes(), "before the model's size"},
      {VoxFile().Size(4, 4, 4).Bytes(), "no model"},
      {VoxFile().Raw(VoxFile::Chunk("SIZE", "abc")).Bytes(), "too short"},
  };
  for (const auto& c : cases) {
    try {
      DecodeVox(c.bytes);
      ADD_FAILURE() << "accepted a damaged file, expected: " << c.reason;
    } catch (const VoxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << e.what() << " / " << c.reason;
    }
  }
}

TEST(Vox, FilesWithMoreModelsGiveTheFirst) {
  const std::string bytes = VoxFile()
                                .Size(2, 2, 2)
                                .Voxels({{0, 0, 0, 1}})
                                .Size(3, 3, 3)
                                .Voxels({{2, 2, 2, 1}, {1, 1, 1, 1}})
                                .Bytes();
  const VoxModel vox = DecodeVox(bytes);
  EXPECT_EQ(vox.models, 2);
  EXPECT_EQ(vox.sizeX, 2);
  EXPECT_EQ(vox.voxels.size(), 1u);
}

}  // namespace
}  // namespace kubrant::exchange
