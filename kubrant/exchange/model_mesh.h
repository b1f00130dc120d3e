#pragma once
// A model as one triangle mesh: every block's shape mesh moved to its cell, each triangle in the
// screen colour the editor paints it with. Where two neighbouring blocks cover the same part of
// the face between them, both copies of that face are left out, so a model of cubes is one
// closed surface. Corners that blocks share are one point.
//
// Glyph blocks carry their glyph as a tile: the front face in the editor's pixels, the glyph
// laid over the face colour where the editor lays it.

#include <array>
#include <cstdint>
#include <vector>

#include "kubrant/model/glyph_images.h"
#include "kubrant/model/model_grid.h"

namespace kubrant::exchange {

// Cells as units: x to the right, y upwards, z away from the viewer, as the grid runs.
struct Point3 {
  float x = 0, y = 0, z = 0;
};

// A point in the axes glTF and OBJ use: y up, the grid's floor centre at the origin, the front
// towards +z. Mirroring z turns the winding round, so a triangle's corners go out b, a, c.
inline std::array<float, 3> YUpPoint(const Point3& p) {
  return {static_cast<float>(p.x - model::kGridWidth / 2.0), p.y,
          static_cast<float>(model::kGridDepth / 2.0 - p.z)};
}

struct ModelTriangle {
  std::array<std::uint32_t, 3> v{};  // counter-clockwise seen from outside
  std::uint8_t colour = 0;           // screen colour 0..15
  std::int32_t tile = -1;            // the glyph tile this face shows, or -1
  std::uint16_t cell = 0;            // ModelGrid::Index of its block
};

// A black line of the editor's picture, between two faces (indices into the triangles, -1 for
// one that was left out).
struct ModelLine {
  std::uint32_t a = 0, b = 0;
  std::int32_t left = -1, right = -1;
};

// A front face in the editor's pixels: 12 wide, 10 high.
inline constexpr int kTileWidth = 12;
inline constexpr int kTileHeight = 10;
using TilePixels = std::array<std::uint8_t, kTileWidth * kTileHeight>;  // rows from the top

struct GlyphTile {
  int glyph = 0;   // 1..120
  int colour = 0;  // the screen colour of the face under it
  bool operator==(const GlyphTile&) const = default;
};

struct ModelMesh {
  std::vector<Point3> points;
  std::vector<ModelTriangle> triangles;
  std::vector<ModelLine> lines;  // only those beside a triangle that is kept
  std::vector<GlyphTile> tiles;
};

struct MeshOptions {
  bool lines = false;  // collect the black lines too
  bool removeSharedFaces = true;
  // Also leave out faces on a cell face that the neighbour there covers whole: they can never be
  // seen, though without them the surface is no longer closed (for pictures, not for printing).
  bool removeHiddenFaces = false;
};

ModelMesh BuildModelMesh(const model::Model& model, const MeshOptions& options = {});

// The screen colours of a tile: the face colour, and where the glyph has ink, the face colour
// with the glyph's colour laid over it as the editor lays it (exclusive or).
TilePixels TileOf(const GlyphTile& tile, const model::GlyphImages& glyphs);

// Where in the tile (column from the left, row from the top) glyph pixel (gx, gy) lands; the
// editor puts a glyph's top-left pixel 2 right of the block's corner and 7 above it.
inline constexpr int kGlyphColumn = 2;
inline constexpr int kGlyphRow = kTileHeight - 1 - 7;

}  // namespace kubrant::exchange
