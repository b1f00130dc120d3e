// A model as one mesh: blocks in their cells, faces in the editor's screen colours, the faces two
// neighbours share left out, glyph tiles.

#include "kubrant/exchange/model_mesh.h"

#include <gtest/gtest.h>

#include <map>

#include "kubrant/exchange/shape_meshes.h"
#include "tests/exchange/exchange_fixture.h"

namespace kubrant::exchange {
namespace {

using testing::PutBlock;
using testing::PutCubes;

// Every edge met once in each direction: one closed surface (or several).
bool Closed(const ModelMesh& m) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  for (const ModelTriangle& t : m.triangles) {
    for (int k = 0; k < 3; ++k)
      ++edges[{t.v[static_cast<std::size_t>(k)], t.v[static_cast<std::size_t>((k + 1) % 3)]}];
  }
  for (const auto& [e, n] : edges) {
    auto twin = edges.find({e.second, e.first});
    if (twin == edges.end() || twin->second != n) return false;
  }
  return true;
}

// A shape whose mesh covers the whole of one cell face and not the opposite one: a slab lying
// on the floor side, found in the meshes rather than by number.
int ShapeCoveringOnly(CellFace covered, CellFace open) {
  const std::uint16_t full = ShapeMeshOf(testing::kCube).regions[static_cast<std::size_t>(covered)];
  for (int s = 1; s <= kMeshShapes; ++s) {
    const ShapeMesh m = ShapeMeshOf(s);
    if (m.regions[static_cast<std::size_t>(covered)] == full &&
        m.regions[static_cast<std::size_t>(open)] == 0 && m.triangles.size() == 12) {
      return s;
    }
  }
  return 0;
}

TEST(ModelMesh, NeighbouringCubesShareNoFaceAndMakeOneClosedSurface) {
  model::Model m;
  PutCubes(m, 2, 0, 3, 4, 2, 5);                             // 3 x 3 x 3
  PutBlock(m, 10, 4, 10, testing::kCube, testing::kColour);  // one on its own, in the air
  PutBlock(m, 3, 3, 4, testing::kCube, testing::kColour);    // on top of the box
  const ModelMesh mesh = BuildModelMesh(m);
  // The box shows 6 x 9 squares, less the one under the cube on top, which shows 5 more; the
  // lone cube 6.
  EXPECT_EQ(mesh.triangles.size(), 2u * (54 - 1 + 5 + 6));
  EXPECT_TRUE(Closed(mesh));
  // Shared corners are one point: the box's surface has 4 x 4 points on each side's grid.
  EXPECT_EQ(mesh.points.size(), 6u * 16 - 12 * 4 + 8 + 4 + 8);

  const ModelMesh all = BuildModelMesh(m, {.lines = false, .removeSharedFaces = false});
  EXPECT_EQ(all.triangles.size(), 12u * 29);
}

TEST(ModelMesh, FacesThatNeighboursCoverDifferentlyStay) {
  const int slab = ShapeCoveringOnly(CellFace::Bottom, CellFace::Top);
  ASSERT_NE(slab, 0) << "the library has a slab on the floor side";
  const ShapeMesh mesh = ShapeMeshOf(slab);
  const auto side = static_cast<std::size_t>(CellFace::Right);
  ASSERT_NE(mesh.regions[side], 0);
  ASSERT_NE(mesh.regions[side], ShapeMeshOf(testing::kCube).regions[side]);

  model::Model slabs;  // two slabs side by side: their touching sides match
  PutBlock(slabs, 5, 0, 5, slab, testing::kColour);
  PutBlock(slabs, 6, 0, 5, slab, testing::kColour);
  const ModelMesh two = BuildModelMesh(slabs);
  EXPECT_EQ(two.triangles.size(), 2u * 12 - 4);
  EXPECT_TRUE(Closed(two));

  model::Model mixed;  // a cube beside a slab: the cube's side is more than the slab's
  PutBlock(mixed, 5, 0, 5, testing::kCube, testing::kColour);
  PutBlock(mixed, 6, 0, 5, slab, testing::kColour);
  EXPECT_EQ(BuildModelMesh(mixed).triangles.size(), 2u * 12);
}

TEST(ModelMesh, FacesTakeTheScreenColoursOfTheirFields) {
  // Colour number 7 in arrangement 5: X 9, Y 3, Z 1.
  model::Model m;
  PutBlock(m, 0, 0, 0, testing::kCube, model::FirstColour(7) + 5);
  const ModelMesh mesh = BuildModelMesh(m);
  const ShapeMesh cube = ShapeMeshOf(testing::kCube);
  ASSERT_EQ(mesh.triangles.size(), cube.triangles.size());
  const std::array<int, 3> expected{9, 3, 1};
  for (std::size_t i = 0; i < cube.triangles.size(); ++i) {
    EXPECT_EQ(mesh.triangles[i].colour,
              expected[static_cast<std::size_t>(cube.triangles[i].field)]);
  }
  // A colour no command makes shows every face in colour 0, as the editor draws it.
  model::Model odd;
  PutBlock(odd, 0, 0, 0, testing::kCube, 200);
  for (const ModelTriangle& t : BuildModelMesh(odd).triangles) EXPECT_EQ(t.colour, 0);
}

TEST(ModelMesh, BlocksSitInTheirCells) {
  model::Model m;
  PutBlock(m, 17, 10, 17, testing::kCube, testing::kColour);
  const ModelMesh mesh = BuildModelMesh(m);
  for (const Point3& p : mesh.points) {
    EXPECT_TRUE(p.x == 17 || p.x == 18);
    EXPECT_TRUE(p.y == 10 || p.y == 11);
    EXPECT_TRUE(p.z == 17 || p.z == 18);
  }
}

TEST(ModelMesh, GlyphBlocksShowTheirGlyphOnTheFrontFace) {
  model::Model m;
  const int glyphA = 'A' + 118;  // the typed character's key code
  PutBlock(m, 0, 0, 0, testing::kCube * 1000 + glyphA, testing::kColour);
  PutBlock(m, 1, 0, 0, testing::kCube * 1000 + glyphA, testing::kColour);  // the same tile
  const ModelMesh mesh = BuildModelMesh(m);
  ASSERT_EQ(mesh.tiles.size(), 1u);
  EXPECT_EQ(mesh.tiles[0].glyph, glyphA - 150);
  EXPECT_EQ(mesh.tiles[0].colour, 3);  // the front face's colour
  int tiled = 0;
  for (const ModelTriangle& t : mesh.triangles) {
    const Point3& a = mesh.points[t.v[0]];
    const Point3& b = mesh.points[t.v[1]];
    const Point3& c = mesh.points[t.v[2]];
    const bool front = a.z == 0 && b.z == 0 && c.z == 0;
    EXPECT_EQ(t.tile >= 0, front);
    tiled += front;
  }
  EXPECT_EQ(tiled, 4);

  // The tile is the face colour with the glyph's ink laid over it, as the editor's exclusive or
  // lays it: where the glyph picture has ink, the colours differ, elsewhere they are the face's.
  const model::GlyphImages& glyphs = testing::ShippedGlyphs();
  const TilePixels tile = TileOf(mesh.tiles[0], glyphs);
  int inked = 0;
  for (int row = 0; row < kTileHeight; ++row) {
    for (int col = 0; col < kTileWidth; ++col) {
      const int ink = glyphs.picture[static_cast<std::size_t>(mesh.tiles[0].glyph)].Pixel(
          col - kGlyphColumn, row - kGlyphRow);
      const int pixel = tile[static_cast<std::size_t>(row * kTileWidth + col)];
      EXPECT_EQ(pixel, ink > 0 ? (3 ^ ink) : 3) << row << "," << col;
      inked += ink > 0;
    }
  }
  EXPECT_GT(inked, 10);
}

TEST(ModelMesh, LinesComeOnlyWhereAFaceBesideThemShows) {
  model::Model m;
  PutCubes(m, 0, 0, 0, 2, 2, 2);
  MeshOptions options;
  options.lines = true;
  const ModelMesh box = BuildModelMesh(m, options);
  // The inner cube shows no face, so none of its lines come; every other cube has a face out.
  model::Model one;
  PutBlock(one, 0, 0, 0, testing::kCube, testing::kColour);
  const std::size_t perCube = BuildModelMesh(one, options).lines.size();
  ASSERT_GT(perCube, 0u);
  EXPECT_LT(box.lines.size(), 27 * perCube);
  for (const ModelLine& l : box.lines) {
    const Point3& a = box.points[l.a];
    const Point3& b = box.points[l.b];
    // Every line lies on the box's surface.
    auto onSurface = [](const Point3& p) {
      return p.x == 0 || p.x == 3 || p.y == 0 || p.y == 3 || p.z == 0 || p.z == 3;
    };
    EXPECT_TRUE(onSurface(a) && onSurface(b));
  }
}

}  // namespace
}  // namespace kubrant::exchange
