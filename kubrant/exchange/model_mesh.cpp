/*
 * Turns the block grid into one indexed mesh and paints glyph tiles. BuildModelMesh goes through
 * the cells once, takes each block's shape mesh, marks the faces a neighbour makes needless, then
 * appends the remaining triangles with their points, colours and tiles, and the lines if asked
 * for. Triangles, lines and tiles are tied together by index, so the vectors only grow and are not
 * reordered. TileOf works on its own, turning one entry of the tiles into pixels.
 */
#include "kubrant/exchange/model_mesh.h"

#include <cstring>
#include <unordered_map>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/shape_meshes.h"
#include "kubrant/model/block_codes.h"

namespace kubrant::exchange {
namespace {

// A float's bits (std::bit_cast, which not every standard library has yet).
std::uint32_t Bits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Points join only where all three floats match bit for bit, with no tolerance. A corner at 1 in
// cell x = 2 and one at 0 in cell x = 3 both give 3.0f, so they meet.
struct PointKey {
  std::uint32_t x, y, z;
  bool operator==(const PointKey&) const = default;
};

struct PointHash {
  std::size_t operator()(const PointKey& k) const {
    std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + k.y * 0xBF58476D1CE4E5B9ull;
    h ^= (h >> 31) + k.z * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// f indexes this table, the shape's regions and, by cast, CellFace, so the order here has to
// follow CellFace's numbering.
constexpr std::array<std::array<int, 3>, kCellFaces> kStep{
    {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}};

}  // namespace

ModelMesh BuildModelMesh(const model::Model& model, const MeshOptions& options) {
  ModelMesh out;
  std::unordered_map<PointKey, std::uint32_t, PointHash> index;
  auto point = [&](const Point3& p) {
    const PointKey key{Bits(p.x), Bits(p.y), Bits(p.z)};
    // The size is read before the push, so a new point gets the index it is about to take.
    auto [it, fresh] = index.try_emplace(key, static_cast<std::uint32_t>(out.points.size()));
    if (fresh) out.points.push_back(p);
    return it->second;
  };

  std::vector<std::uint32_t> local;
  std::vector<std::int32_t> kept;  // each shape triangle's index among the model's, or -1
  for (int z = 0; z < model::kGridDepth; ++z) {
    for (int y = 0; y < model::kGridHeight; ++y) {
      for (int x = 0; x < model::kGridWidth; ++x) {
        const model::Cell cell = model::CellAt(model, x, y, z);
        if (!cell.Occupied()) continue;
        const model::BlockLook look = model::BlockLookOf(cell.blockCode, cell.blockColour);
        const ShapeMesh mesh = ShapeMeshOf(look.shape);
        if (mesh.triangles.empty()) continue;

        // Faces this block shares with a neighbour that covers the same part of them.
        std::array<bool, kCellFaces> shared{};
        for (int f = 0; f < kCellFaces && options.removeSharedFaces; ++f) {
          const std::uint16_t region = mesh.regions[static_cast<std::size_t>(f)];
          // Without this, two faces with region 0 would compare equal and count as shared.
          if (region == 0) continue;
          const auto& d = kStep[static_cast<std::size_t>(f)];
          // At the grid's border this steps outside it, for instance to x = -1, so CellAt has to
          // answer for such coordinates.
          const model::Cell other = model::CellAt(model, x + d[0], y + d[1], z + d[2]);
          if (!other.Occupied()) continue;
          const ShapeMesh neighbour =
              ShapeMeshOf(model::BlockLookOf(other.blockCode, other.blockColour).shape);
          const CellFace across = Opposite(static_cast<CellFace>(f));
          // Equal regions drop the face on both blocks, as each finds the same match from its
          // side. The hidden test can drop just one of the two. With removeSharedFaces off, the
          // loop doesn't run and removeHiddenFaces has no effect.
          shared[static_cast<std::size_t>(f)] =
              neighbour.regions[static_cast<std::size_t>(across)] == region ||
              (options.removeHiddenFaces && neighbour.Covers(across));
        }

        // Only the corners of faces that are kept become points.
        constexpr std::uint32_t kNone = 0xFFFFFFFFu;
        // Reset for each block, since the same shape corner lands elsewhere in another cell.
        local.assign(mesh.vertices.size(), kNone);
        auto corner = [&](std::uint16_t i) {
          if (local[i] == kNone) {
            const MeshVertex& v = mesh.vertices[i];
            local[i] = point({static_cast<float>(x + static_cast<double>(v.x)),
                              static_cast<float>(y + static_cast<double>(v.y)),
                              static_cast<float>(z + static_cast<double>(v.z))});
          }
          return local[i];
        };
        const auto colours = FieldColours(look.colour);
        const auto cellIndex = static_cast<std::uint16_t>(model::ModelGrid::Index(x, y, z));
        std::int32_t tile = -1;
        if (look.glyph != 0) {
          const GlyphTile t{look.glyph, colours[static_cast<std::size_t>(Field::Y)]};
          // Blocks with the same glyph on the same colour share one tile.
          for (std::size_t i = 0; i < out.tiles.size() && tile < 0; ++i) {
            if (out.tiles[i] == t) tile = static_cast<std::int32_t>(i);
          }
          if (tile < 0) {
            out.tiles.push_back(t);
            tile = static_cast<std::int32_t>(out.tiles.size() - 1);
          }
        }
        kept.assign(mesh.triangles.size(), -1);
        for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
          const MeshTriangle& t = mesh.triangles[i];
          if (t.face != CellFace::None && shared[static_cast<std::size_t>(t.face)]) continue;
          // Set before the push, so it is the index this triangle will have; lines use it below.
          kept[i] = static_cast<std::int32_t>(out.triangles.size());
          ModelTriangle m;
          m.v = {corner(t.a), corner(t.b), corner(t.c)};
          m.colour = colours[static_cast<std::size_t>(t.field)];
          m.cell = cellIndex;
          // Users of the mesh that ignore tiles still get the right face colour from the triangle.
          if (t.face == CellFace::Front) {
            m.tile = tile;
            if (tile >= 0)
              m.colour =
                  static_cast<std::uint8_t>(out.tiles[static_cast<std::size_t>(tile)].colour);
          }
          out.triangles.push_back(m);
        }
        if (!options.lines) continue;
        for (const MeshEdge& e : mesh.edges) {
          // A line stays while one of its two triangles does; the dropped side is then stored as
          // -1.
          if (kept[e.left] < 0 && kept[e.right] < 0) continue;
          out.lines.push_back({corner(e.a), corner(e.b), kept[e.left], kept[e.right]});
        }
      }
    }
  }
  return out;
}

TilePixels TileOf(const GlyphTile& tile, const model::GlyphImages& glyphs) {
  TilePixels pixels;
  pixels.fill(static_cast<std::uint8_t>(tile.colour & 15));
  // A glyph number outside the pictures gives a tile of plain face colour.
  if (tile.glyph < 1 || tile.glyph >= model::kGlyphPictures) return pixels;
  const platform::ImageBuffer& picture = glyphs.picture[static_cast<std::size_t>(tile.glyph)];
  for (int gy = 0; gy < 8; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const int ink = picture.Pixel(gx, gy);
      const int column = kGlyphColumn + gx, row = kGlyphRow + gy;
      if (ink <= 0 || column >= kTileWidth || row >= kTileHeight) continue;
      auto& p = pixels[static_cast<std::size_t>(row * kTileWidth + column)];
      // Ink 10 over face colour 12 gives 6; pixels without ink keep the face colour. Glyph pixel
      // (0, 0) lands in column 2, row 2, which is entry 26.
      p = static_cast<std::uint8_t>((p ^ ink) & 15);
    }
  }
  return pixels;
}

}  // namespace kubrant::exchange
