// glTF through tinygltf: one buffer holding the positions, the indices of one primitive per
// screen colour, the glyph faces with their texture co-ordinates, and the glyph texture (PNG).

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/exporters.h"
#include "kubrant/exchange/model_mesh.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::exchange {
namespace {

// A tile in the texture, with a border of its own edge pixels so that filtering at its rim never
// reaches the next tile.
constexpr int kTileCellWidth = kTileWidth + 2;
constexpr int kTileCellHeight = kTileHeight + 2;

// Gathers one glTF document. Append puts raw bytes into bytes_, View and Accessor describe them,
// and the index each of these two returns is what later parts refer to. Build moves gltf_ and
// bytes_ out at its end, so a Builder makes one document. It holds a reference to the ExportModel,
// which must outlive it and have its model set.
class Builder {
 public:
  explicit Builder(const ExportModel& m) : m_(m) {
    gltf_.asset.version = "2.0";
    gltf_.asset.generator = "KUBRANT";
  }

  tinygltf::Model Build() {
    const ModelMesh mesh = BuildModelMesh(*m_.model);
    tinygltf::Node node;
    node.name = m_.name;
    if (!mesh.triangles.empty()) {
      AddMesh(mesh);
      // AddMesh runs at most once, so its mesh is number 0. An empty model keeps a node without a
      // mesh.
      node.mesh = 0;
    }
    // A scene always has its node: a scene without nodes would be written as null.
    gltf_.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.name = m_.name;
    scene.nodes.push_back(0);
    gltf_.scenes.push_back(scene);
    gltf_.defaultScene = 0;
    // This must come after AddMesh, which fills bytes_. An empty model gets no buffer at all.
    if (!bytes_.empty()) {
      tinygltf::Buffer buffer;
      buffer.data = std::move(bytes_);
      gltf_.buffers.push_back(std::move(buffer));
    }
    return std::move(gltf_);
  }

 private:
  // glTF wants floats and 32-bit indices at offsets that are multiples of 4. Ten bytes are padded
  // to 12.
  void Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }

  // Copies the values as they lie in memory, so T must be trivially copyable and free of padding.
  // The offset is taken after aligning, so it is where the values really start.
  template <typename T>
  std::size_t Append(const std::vector<T>& values) {
    Align();
    const std::size_t at = bytes_.size();
    bytes_.resize(at + values.size() * sizeof(T));
    if (!values.empty()) std::memcpy(bytes_.data() + at, values.data(), values.size() * sizeof(T));
    return at;
  }

  // The target tells vertex data from indices; the PNG is neither and passes 0. Buffer 0 is the
  // one that Build adds.
  int View(std::size_t offset, std::size_t length, int target) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = length;
    v.target = target;
    gltf_.bufferViews.push_back(v);
    return static_cast<int>(gltf_.bufferViews.size() - 1);
  }

  // The offset counts from the start of the view, not of the buffer. Callers pass 0 because they
  // give their data a view of its own.
  int Accessor(int view, std::size_t offset, int componentType, std::size_t count, int type) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.byteOffset = offset;
    a.componentType = componentType;
    a.count = count;
    a.type = type;
    gltf_.accessors.push_back(a);
    return static_cast<int>(gltf_.accessors.size() - 1);
  }

  int PositionAccessor(const std::vector<std::array<float, 3>>& points) {
    const std::size_t at = Append(points);
    const int view = View(at, points.size() * sizeof(points[0]), TINYGLTF_TARGET_ARRAY_BUFFER);
    const int a =
        Accessor(view, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, points.size(), TINYGLTF_TYPE_VEC3);
    // glTF requires the bounds on a POSITION accessor. The points must not be empty, or these
    // starting values would be written as the bounds; both callers have at least one triangle.
    std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
    for (const auto& p : points) {
      for (std::size_t k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], static_cast<double>(p[k]));
        hi[k] = std::max(hi[k], static_cast<double>(p[k]));
      }
    }
    gltf_.accessors[static_cast<std::size_t>(a)].minValues.assign(lo.begin(), lo.end());
    gltf_.accessors[static_cast<std::size_t>(a)].maxValues.assign(hi.begin(), hi.end());
    return a;
  }

  int Material(const std::string& name, const platform::Rgb& rgb, int texture) {
    tinygltf::Material mat;
    mat.name = name;
    // baseColorFactor is linear light, while the palette's values are sRGB.
    mat.pbrMetallicRoughness.baseColorFactor = {ToLinear(rgb.r), ToLinear(rgb.g), ToLinear(rgb.b),
                                                1.0};
    // glTF takes 1 for a missing metallic factor, which would make the blocks look like metal.
    mat.pbrMetallicRoughness.metallicFactor = 0;
    mat.pbrMetallicRoughness.roughnessFactor = 1;
    if (texture >= 0) mat.pbrMetallicRoughness.baseColorTexture.index = texture;
    gltf_.materials.push_back(mat);
    return static_cast<int>(gltf_.materials.size() - 1);
  }

  void AddMesh(const ModelMesh& mesh) {
    const auto colours = EditorColours(m_.backgroundColour);
    tinygltf::Mesh out;
    out.name = m_.name;

    std::vector<std::array<float, 3>> points;
    points.reserve(mesh.points.size());
    for (const Point3& p : mesh.points) points.push_back(YUpPoint(p));
    // The primitives of the plain colours share these positions and differ in their indices.
    const int positions = PositionAccessor(points);

    // YUpPoint mirrors z: each triangle is written b, a, c.
    std::array<std::vector<std::uint32_t>, kScreenColours> indices;
    bool tiles = false;
    for (const ModelTriangle& t : mesh.triangles) {
      // Glyph faces wait for AddGlyphFaces, as they need texture co-ordinates. Without glyph
      // images they go on as plain faces in t.colour.
      if (t.tile >= 0 && m_.glyphs != nullptr) {
        tiles = true;
        continue;
      }
      auto& list = indices[t.colour];
      // Mirroring one axis reverses the winding, and swapping two corners reverses it back;
      // otherwise the faces would point the wrong way.
      list.insert(list.end(), {t.v[1], t.v[0], t.v[2]});
    }
    for (int c = 0; c < kScreenColours; ++c) {
      const auto& list = indices[static_cast<std::size_t>(c)];
      // A colour without triangles gets neither primitive nor material, so a material's index can
      // differ from its colour number; the name keeps the number.
      if (list.empty()) continue;
      const std::size_t at = Append(list);
      const int view = View(at, list.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      tinygltf::Primitive p;
      p.attributes["POSITION"] = positions;
      p.indices = Accessor(view, 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, list.size(),
                           TINYGLTF_TYPE_SCALAR);
      p.material =
          Material("colour " + std::to_string(c), colours[static_cast<std::size_t>(c)], -1);
      p.mode = TINYGLTF_MODE_TRIANGLES;
      out.primitives.push_back(p);
    }
    if (tiles) AddGlyphFaces(mesh, colours, out);
    gltf_.meshes.push_back(out);
  }

  void AddGlyphFaces(const ModelMesh& mesh,
                     const std::array<platform::Rgb, kScreenColours>& colours,
                     tinygltf::Mesh& out) {
    const int n = static_cast<int>(mesh.tiles.size());
    // A nearly square sheet: 10 tiles give 4 columns, as the root 3.16 is rounded up, and (10 + 3)
    // / 4 = 3 rows.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    const int rows = (n + columns - 1) / columns;
    // Sides of a power of two, which every renderer can filter and wrap.
    auto powerOfTwo = [](int v) {
      // Rounds up, and leaves a power of two as it is: 100 becomes 128, 64 stays 64.
      int p = 1;
      while (p < v) p *= 2;
      return p;
    };
    platform::RgbImage atlas;
    atlas.width = powerOfTwo(columns * kTileCellWidth);
    atlas.height = powerOfTwo(rows * kTileCellHeight);
    atlas.rgb.assign(static_cast<std::size_t>(atlas.width * atlas.height * 3), 0);
    for (int i = 0; i < n; ++i) {
      const TilePixels tile = TileOf(mesh.tiles[static_cast<std::size_t>(i)], *m_.glyphs);
      const int x0 = (i % columns) * kTileCellWidth, y0 = (i / columns) * kTileCellHeight;
      for (int y = 0; y < kTileCellHeight; ++y) {
        for (int x = 0; x < kTileCellWidth; ++x) {
          // The clamp makes the border: x = 0 and x = 1 both read column 0, and the last two
          // values of x both read column kTileWidth - 1.
          const int tx = std::clamp(x - 1, 0, kTileWidth - 1),
                    ty = std::clamp(y - 1, 0, kTileHeight - 1);
          const platform::Rgb& c = colours[tile[static_cast<std::size_t>(ty * kTileWidth + tx)]];
          const std::size_t at = static_cast<std::size_t>(((y0 + y) * atlas.width + x0 + x) * 3);
          atlas.rgb[at] = c.r;
          atlas.rgb[at + 1] = c.g;
          atlas.rgb[at + 2] = c.b;
        }
      }
    }
    const std::vector<std::uint8_t> png = platform::EncodePng(atlas, "the glyph texture");

    // Glyph faces get their own points, three for a triangle and no indices, because a corner
    // shared by two tiles needs different texture co-ordinates in each.
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 2>> uvs;
    for (const ModelTriangle& t : mesh.triangles) {
      if (t.tile < 0) continue;
      // Cell numbers run along x first, then y, so these remainders give the block's own x and y,
      // from which its corners are measured.
      const int cx = t.cell % model::kGridWidth;
      const int cy = (t.cell / model::kGridWidth) % model::kGridHeight;
      // The 1 added here and to y0 steps over the tile's border.
      const int x0 = (t.tile % columns) * kTileCellWidth + 1;
      const int y0 = (t.tile / columns) * kTileCellHeight + 1;
      // The same swap of the first two corners as for the plain faces.
      for (int k : {1, 0, 2}) {
        const Point3& p = mesh.points[t.v[static_cast<std::size_t>(k)]];
        points.push_back(YUpPoint(p));
        const double fx = std::clamp(p.x - cx, 0.0f, 1.0f), fy = std::clamp(p.y - cy, 0.0f, 1.0f);
        // Texture rows count downwards, so fy is turned over: fy = 1 lands on y0, the tile's top,
        // and fy = 0 on y0 + kTileHeight. Dividing by the whole sheet's size, including its unused
        // part, gives the 0..1 range glTF expects.
        uvs.push_back({static_cast<float>((x0 + fx * kTileWidth) / atlas.width),
                       static_cast<float>((y0 + (1 - fy) * kTileHeight) / atlas.height)});
      }
    }
    const int positions = PositionAccessor(points);
    const std::size_t uvAt = Append(uvs);
    const int uvView = View(uvAt, uvs.size() * sizeof(uvs[0]), TINYGLTF_TARGET_ARRAY_BUFFER);
    const int texcoords =
        Accessor(uvView, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, uvs.size(), TINYGLTF_TYPE_VEC2);

    const std::size_t imageAt = Append(png);
    tinygltf::Image image;
    image.name = "glyphs";
    image.mimeType = "image/png";
    image.bufferView = View(imageAt, png.size(), 0);
    gltf_.images.push_back(image);
    tinygltf::Sampler sampler;
    // The editor's pixels stay square and sharp.
    sampler.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    sampler.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
    sampler.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    sampler.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    gltf_.samplers.push_back(sampler);
    tinygltf::Texture texture;
    // The sampler and image just added are the document's first, so both are number 0, as is the
    // texture passed to Material below.
    texture.sampler = 0;
    texture.source = 0;
    gltf_.textures.push_back(texture);

    tinygltf::Primitive p;
    p.attributes["POSITION"] = positions;
    p.attributes["TEXCOORD_0"] = texcoords;
    // The base colour multiplies the texture, so white leaves the glyph colours unchanged.
    p.material = Material("glyphs", {255, 255, 255}, 0);
    p.mode = TINYGLTF_MODE_TRIANGLES;
    out.primitives.push_back(p);
  }

  const ExportModel& m_;
  tinygltf::Model gltf_;
  std::vector<unsigned char> bytes_;
};

std::string Written(const ExportModel& m, bool binary) {
  tinygltf::Model gltf = Builder(m).Build();
  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  if (!writer.WriteGltfSceneToStream(&gltf, out, false, binary)) {
    // Not a PlatformError, so ExportCommand turns it into kErrorInternal.
    throw std::runtime_error("the glTF writer failed");
  }
  return out.str();
}

}  // namespace

std::string GlbBytes(const ExportModel& m) { return Written(m, true); }
std::string GltfText(const ExportModel& m) { return Written(m, false); }

}  // namespace kubrant::exchange
