// The written formats read back by the programs people use them with: the Khronos glTF
// validator, assimp and admesh.

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "kubrant/exchange/colours.h"
#include "kubrant/exchange/model_mesh.h"
#include "tests/exchange/exchange_fixture.h"

namespace kubrant::exchange {
namespace {

using testing::Export;
using testing::PutBlock;
using testing::PutCubes;
using testing::Quoted;
using testing::RunTool;
namespace fs = std::filesystem;

// Gives each test its own scratch folder, as the outside programs take a file path and not bytes
// in memory. Files that refer to each other, such as an OBJ and its MTL, go into the same folder.
class Formats : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    return folder_.Write(name, bytes);
  }

  testing::ScratchFolder folder_{"kubrant-formats"};
};

// The lowest and highest corner, in the axis order x, y, z of the file that was read.
struct Bounds {
  std::array<double, 3> lo{}, hi{};
};

// What was found in assimp's report. A missing face count stays -1, which no expected count
// equals; a missing corner stays at zero.
struct AssimpInfo {
  long faces = -1;
  Bounds bounds;
};

// Runs "assimp info" and picks the figures out of its text by pattern. A failed run is recorded
// without ending the test, so the caller still gets a result and compares it.
AssimpInfo Assimp(const fs::path& file) {
  const testing::ToolRun r = RunTool("assimp info " + Quoted(file));
  EXPECT_EQ(r.status, 0) << r.output;
  AssimpInfo info;
  std::smatch m;
  // The line break in the pattern ties the label to the start of a line, so a longer label ending
  // in the same word is not taken.
  if (std::regex_search(r.output, m, std::regex(R"(\nFaces:\s+(\d+))")))
    info.faces = std::stol(m[1]);
  // One captured number; three in a row after the opening bracket give groups 1 to 3, the x, y and
  // z of a point.
  const std::string number = R"(\s*(-?[0-9.]+))";
  auto point = [&](const std::string& label, std::array<double, 3>* p) {
    if (std::regex_search(r.output, m, std::regex(label + R"(\s+\()" + number + number + number))) {
      *p = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
    }
  };
  point("Minimum point", &info.bounds.lo);
  point("Maximum point", &info.bounds.hi);
  return info;
}

void ExpectBounds(const Bounds& b, const std::array<double, 3>& lo,
                  const std::array<double, 3>& hi) {
  // The tolerance allows for the figures having been through single precision and printed text.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(b.lo[k], lo[k], 1e-4) << "axis " << k;
    EXPECT_NEAR(b.hi[k], hi[k], 1e-4) << "axis " << k;
  }
}

TEST_F(Formats, EveryGltfPassesTheKhronosValidator) {
  const std::string validator = KUBRANT_SOURCE_DIR "/tests/exchange/validate_gltf.js";
  ASSERT_TRUE(fs::exists(KUBRANT_SOURCE_DIR "/node_modules/gltf-validator"))
      << "the validator is installed by scripts/setup (npm ci)";
  model::Model empty, cubes, glyphs;
  PutCubes(cubes, 0, 0, 0, 3, 1, 2);
  // Ten blocks side by side with codes 1151 to 1250 in steps of 11 and colours 1 to 109 in steps
  // of 12.
  for (int i = 0; i < 10; ++i)
    PutBlock(glyphs, i, 0, 0, testing::kCube * 1000 + 151 + 11 * i, 1 + 12 * i);
  PutBlock(glyphs, 0, 1, 0, testing::kCube, 0);  // colour 0: the background's
  const model::Model every = testing::EveryShape();
  // The fixed seed gives the same crowded model on each run, so a failure can be repeated.
  std::mt19937 random(21);
  const model::Model crowded = support::RandomModel(random, 2000);
  const struct {
    const char* name;
    const model::Model* model;
  } cases[] = {{"EMPTY", &empty},
               {"CUBES", &cubes},
               {"GLYPHS", &glyphs},
               {"EVERY", &every},
               {"CROWDED", &crowded}};
  for (const auto& c : cases) {
    for (bool binary : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (binary ? ".glb" : ".gltf"));
      const ExportModel m = Export(*c.model, 9, c.name);
      const fs::path file = Write(std::string(c.name) + (binary ? ".glb" : ".gltf"),
                                  binary ? GlbBytes(m) : GltfText(m));
      const testing::ToolRun r = RunTool("node " + Quoted(validator) + " " + Quoted(file));
      EXPECT_EQ(r.status, 0) << r.output;
      // The warning count is checked apart from the exit status, so a file that draws only
      // warnings fails too.
      EXPECT_NE(r.output.find("\"numWarnings\": 0"), std::string::npos) << r.output;
    }
  }
}

TEST_F(Formats, AssimpReadsTheTrianglesAndBoundsOfEachFormat) {
  // A box of 4 x 2 x 3 cubes at x 2..5, y 1..2, z 4..6, and one cube apart at (10, 0, 0).
  model::Model m;
  PutCubes(m, 2, 1, 4, 5, 2, 6);
  PutBlock(m, 10, 0, 0, testing::kCube, testing::kColour);
  // Faces between touching cubes are not written. The box shows 2 * (8 + 12 + 6) = 52 unit squares
  // and the lone cube 6; at two triangles a square that makes 116.
  const long triangles = 2 * (2 * (4 * 2 + 4 * 3 + 2 * 3) + 6);
  const ExportModel e = Export(m);
  const fs::path glb = Write("M.glb", GlbBytes(e));
  const fs::path gltf = Write("M.gltf", GltfText(e));
  // The OBJ names this file as its material library, so it has to be beside it before assimp opens
  // the OBJ.
  Write("M.mtl", MtlText(e));
  const fs::path obj = Write("M.obj", ObjText(e, "M.mtl"));
  const fs::path stl = Write("M.stl", StlBytes(e));
  // glTF and OBJ: a unit a cell, y up, the floor's centre at the origin, the front towards +z.
  for (const fs::path& f : {glb, gltf, obj}) {
    SCOPED_TRACE(f.filename().string());
    const AssimpInfo info = Assimp(f);
    EXPECT_EQ(info.faces, triangles);
    // The cells span x 2 to 11, y 0 to 3 and z 0 to 7. Taking 9 from x and taking z from 9 gives
    // (-7, 0, 2) to (2, 3, 9); the front, z = 0, becomes the largest z.
    ExpectBounds(info.bounds, {2 - 9.0, 0, 9 - 7.0}, {11 - 9.0, 3, 9 - 0.0});
  }
  // STL: 10 mm a cell, x right, y away from the front, z up.
  const AssimpInfo info = Assimp(stl);
  EXPECT_EQ(info.faces, triangles);
  // Nothing is centred here, and depth and height change places: the depth 0 to 7 becomes y 0 to
  // 70, the height 0 to 3 becomes z 0 to 30.
  ExpectBounds(info.bounds, {20, 0, 0}, {110, 70, 30});
}

TEST_F(Formats, AdmeshFindsModelsOfCubesClosedWithNothingToMend) {
  model::Model m;
  PutCubes(m, 0, 0, 0, 5, 3, 4);
  // It starts at y 4, right on the base's top layer y 3, so base and tower must come out as one
  // part and the whole model as two.
  PutCubes(m, 2, 4, 1, 3, 7, 2);      // a tower on it
  PutCubes(m, 12, 0, 12, 12, 0, 12);  // a part of its own
  const fs::path stl = Write("CUBES.stl", StlBytes(Export(m)));
  const testing::ToolRun r = RunTool("admesh " + Quoted(stl));
  ASSERT_EQ(r.status, 0) << r.output;
  // Reads the first number after a label. A missing label gives -1, so a changed report cannot
  // pass for a count of 0.
  auto count = [&](const std::string& label) {
    std::smatch match;
    if (!std::regex_search(r.output, match, std::regex(label + R"(\s*:\s*(\d+))"))) return -1L;
    return std::stol(match[1]);
  };
  EXPECT_NE(r.output.find("All facets connected"), std::string::npos) << r.output;
  EXPECT_EQ(count("Number of parts"), 2) << r.output;
  EXPECT_EQ(count("Total disconnected facets"), 0) << r.output;
  EXPECT_EQ(count("Backwards edges"), 0) << r.output;
  EXPECT_EQ(count("Normals fixed"), 0) << r.output;
  EXPECT_EQ(count("Degenerate facets"), 0) << r.output;
  EXPECT_EQ(count("Facets reversed"), 0) << r.output;
  std::smatch v;
  ASSERT_TRUE(std::regex_search(r.output, v, std::regex(R"(Volume\s*:\s*([0-9.]+))")));
  // 120 + 16 + 1 = 137 cells of 1000 cubic millimetres each, so 137000, with 13.7 allowed either
  // way.
  const double volume = (6 * 4 * 5 + 2 * 4 * 2 + 1) * 1000.0;  // admesh sums in single precision
  EXPECT_NEAR(std::stod(v[1]), volume, volume * 1e-4);
}

TEST_F(Formats, TheMaterialsAreTheColoursAsTheEditorShowsThem) {
  model::Model m;
  PutBlock(m, 0, 0, 0, testing::kCube, testing::kColour);
  const std::string mtl = MtlText(Export(m, 9));  // background light blue
  // Requires the Kd line directly after the material's name and returns its red, green and blue,
  // from 0 to 1.
  auto kd = [&](int colour) {
    std::smatch match;
    const std::regex re("newmtl colour_" + std::to_string(colour) +
                        R"(\nKd ([0-9.]+) ([0-9.]+) ([0-9.]+))");
    EXPECT_TRUE(std::regex_search(mtl, match, re)) << colour;
    return std::array<double, 3>{std::stod(match[1]), std::stod(match[2]), std::stod(match[3])};
  };
  const auto black = kd(11), background = kd(0), brown = kd(6), yellow = kd(14);
  EXPECT_EQ(black, (std::array<double, 3>{0, 0, 0}));
  EXPECT_NEAR(background[0], 0x55 / 255.0, 1e-4);
  EXPECT_NEAR(background[2], 1, 1e-4);
  EXPECT_NEAR(brown[1], 0x55 / 255.0, 1e-4);  // the monitor's brown, not dark yellow
  // Bright yellow is (1, 1, 1/3), so one sum covers all three channels: 1 + 1 - 1/3.
  EXPECT_NEAR(yellow[0] + yellow[1] - yellow[2], 2 - 0x55 / 255.0, 1e-4);
  // The OBJ uses the materials of the colours its faces have.
  const std::string obj = ObjText(Export(m), "M.mtl");
  EXPECT_NE(obj.find("mtllib M.mtl\n"), std::string::npos);
  for (int c : {1, 3, 9})
    EXPECT_NE(obj.find("usemtl colour_" + std::to_string(c) + "\n"), std::string::npos);
}

TEST_F(Formats, BinaryStlHasItsHeaderCountAndOutwardNormals) {
  model::Model m;
  PutBlock(m, 3, 2, 1, testing::kCube, testing::kColour);
  const std::string stl = StlBytes(Export(m));
  // An 80-byte header, a 4-byte count and 50 bytes a triangle, two triangles for each of the six
  // faces: 684 bytes. The size must hold before the copies below read from fixed offsets.
  ASSERT_EQ(stl.size(), 84u + 12 * 50);
  std::uint32_t count;
  std::memcpy(&count, stl.data() + 80, 4);
  EXPECT_EQ(count, 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    float f[12];
    // Twelve floats, the normal and then three corners, fill 48 of the 50 bytes; the step between
    // triangles has to include the last two.
    std::memcpy(f, stl.data() + 84 + 50 * i, sizeof f);
    // The normal points away from the cube's centre (35, 15, 25 in millimetres).
    const double cx = (f[3] + f[6] + f[9]) / 3 - 35, cy = (f[4] + f[7] + f[10]) / 3 - 15,
                 cz = (f[5] + f[8] + f[11]) / 3 - 25;
    // The dot product of the normal with the way from the cube's centre to the triangle's. On the
    // top face that way has z = 5, so a normal of (0, 0, 1) gives 5; an inward one is negative and
    // a zero normal fails as well.
    EXPECT_GT(f[0] * cx + f[1] * cy + f[2] * cz, 0) << "triangle " << i;
  }
}

}  // namespace
}  // namespace kubrant::exchange
