#pragma once
// The .vox format of the common voxel editors: "VOX ", a version, then a MAIN chunk whose
// children give the model's size (SIZE), its voxels (XYZI: x, y, z and a palette index, a byte
// each) and its palette (RGBA, 255 colours for indices 1..255; without it the format's own
// palette holds). Little-endian throughout; z is up.
//
// A model goes out as N x N x N voxels per cell, filled from the shape's mesh, each coloured
// as the nearest face of its block and glyph pixels in the glyph's colour. Voxels come in as
// cube blocks in the nearest of the 24 block colours, one block per voxel, or one per N x N x N
// voxels (where most of them are filled) when the model has to be scaled down to fit.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/exchange/exporters.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::exchange {

struct VoxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Voxel {
  std::uint8_t x = 0, y = 0, z = 0;
  std::uint8_t colour = 0;  // palette index 1..255
  bool operator==(const Voxel&) const = default;
};

struct VoxModel {
  int sizeX = 0, sizeY = 0, sizeZ = 0;  // 1..256 each
  std::vector<Voxel> voxels;
  // Index 0..255; entry i is (red, green, blue, alpha). Index 0 is never a voxel's.
  std::array<std::array<std::uint8_t, 4>, 256> palette{};
  int models = 1;  // how many models the file holds; only the first is read
};

inline constexpr int kDefaultVoxelsPerCell = 8;
inline constexpr int kMaxVoxelsPerCell = 14;  // 18 cells of 14 voxels: within the format's 256

// The palette a file without an RGBA chunk has.
std::array<std::array<std::uint8_t, 4>, 256> DefaultVoxPalette();

std::string EncodeVox(const VoxModel& vox);
// Throws VoxError saying what is wrong with the bytes.
VoxModel DecodeVox(std::string_view bytes);

// The model as voxels, voxelsPerCell (1..14) along each side of a cell: the grid's x, depth and
// height become the file's x, y and z, the front row at y = 0.
VoxModel VoxelsOf(const ExportModel& m, int voxelsPerCell = kDefaultVoxelsPerCell);
std::string VoxBytes(const ExportModel& m, int voxelsPerCell = kDefaultVoxelsPerCell);

// How many voxels of a cell have one colour.
struct ColourCount {
  platform::Rgb rgb;
  int count = 0;
};

// The colour number (1..24) whose cube shows a cell of voxels best: first, every voxel as near as
// can be to one of the cube's three face colours (so a cell exported from a block comes back in
// that block's colour), then as near as can be to its front face, the face it is seen by (so a
// cell of one colour becomes a block that looks that colour), then the lower number. Mixing the
// faces instead would take grey for a block of red, green and blue faces.
int NearestColourNumber(const std::vector<ColourCount>& cell);
int NearestColourNumber(const platform::Rgb& rgb);
// The screen colour of the front face of a colour number's cube.
platform::Rgb FrontColourShown(int colourNumber);

struct ImportReport {
  int cellsPerVoxel = 1;  // voxels along each side of a cell when scaled down (1: not)
  bool moved = false;     // moved to the front left corner of the floor to fit
};

// The voxels as cube blocks. A model that does not fit the grid is refused (VoxError) unless
// fit is set: then it is scaled down by the smallest whole factor that fits it.
model::Model ImportVox(const VoxModel& vox, bool fit, ImportReport* report = nullptr);

}  // namespace kubrant::exchange
