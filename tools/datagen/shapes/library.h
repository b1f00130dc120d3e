#pragma once
// The shape library: solids read from the source file, every distinct orientation of each,
// numbered 1..332, with their pictures, drawing strings, transform columns, alternate shapes
// and the 40 picker groups; and the KUBRANT.DT2 text made of them.

#include <array>
#include <bitset>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/datagen/shapes/geometry.h"
#include "tools/datagen/shapes/raster.h"

namespace kubrant::datagen::shapes {

constexpr int kShapeCount = 332;
constexpr int kGroupCount = 40;
constexpr int kMaxGroupSize = 12;
constexpr int kEraseShape = 17;
// Shapes 1..6 carry glyphs. A glyph block's code is 1000 x shape + 151..270 in 16 bits, so no
// turn or mirror of a carrier may give a shape above 32.
constexpr int kLastGlyphShape = 6;
constexpr int kLastGlyphCodeShape = 32;

// The transform modes whose columns the data file holds, in file order.
constexpr std::array<int, 6> kFileModes{1, 3, 5, 7, 8, 9};

// Occupancy of the cell sampled on a 16 x 16 x 16 grid of points that lie on no surface of
// the library's solids; equal samples mean the same solid.
constexpr int kSampleGrid = 16;
using Fingerprint = std::bitset<kSampleGrid * kSampleGrid * kSampleGrid>;

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Family {
  std::string name;
  Solid solid;
  Edges edges = Edges::kAll;
  std::string alt = "self";  // complement | inverse | self | twin NAME | shape N
  std::string altName;
  int altShape = 0;
  int line = 0;
  Fingerprint print, loosePrint;           // of the solid as given
  std::vector<Orientation> orientations;  // distinct, in picker order
  std::vector<Fingerprint> prints;
};

struct Shape {
  int number = 0;
  int family = 0;       // index into Library::families
  int orientation = 0;  // index into the family's orientations
  Solid solid;
  Fingerprint print;
  Fingerprint loosePrint;  // points on the surface counted in
  Raster raster;
  std::string drawing;
  std::array<int, 10> transform{};  // columns 1..9
  int alternate = 0;
};

struct Group {
  int icon = 0;
  std::vector<int> shapes;
};

struct Library {
  std::vector<Family> families;
  std::vector<Shape> shapes;  // index 0 unused; 1..332
  std::vector<Group> groups;  // 40
};

// The cube symmetry that transform mode k (1..9) applies to a block.
Orientation ModeOrientation(int mode);

// Reads the source text and builds everything. Throws SourceError with the line on a fault.
Library BuildLibrary(const std::string& sourceText);

// The same from a source file; throws SourceError when it cannot be read.
Library BuildLibraryFromFile(const std::string& path);

// Fingerprint of a solid, and of a family's solid in an orientation.
// With loose, points on the surface count as inside.
Fingerprint PrintOf(const Solid& solid, bool loose = false);
Fingerprint Oriented(const Fingerprint& base, const Orientation& o);

// The data file: 40 group records, then 332 shape records.
std::string Dt2Text(const Library& library);

}  // namespace kubrant::datagen::shapes
