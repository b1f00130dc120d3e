#pragma once
// Models for the exchange tests, and the outside programs that read what is written.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "kubrant/exchange/exporters.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/pictures.h"
#include "tests/support/host_files.h"
#include "tests/support/model_blocks.h"
#include "tests/support/random_model.h"
#include "tests/support/scratch_folder.h"

namespace kubrant::exchange::testing {

using support::PutBlock;
using support::ScratchFolder;

inline constexpr int kCube = 1;
inline const int kColour = model::FirstColour(7);  // faces 1, 3, 9

// A box of cubes from (x0, y0, z0) to (x1, y1, z1), corners included.
inline void PutCubes(model::Model& m, int x0, int y0, int z0, int x1, int y1, int z1,
                     int colour = kColour) {
  for (int z = z0; z <= z1; ++z)
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) PutBlock(m, x, y, z, kCube, colour);
}

inline model::Model FullModel(int code = kCube) {
  model::Model m;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) PutBlock(m, x, y, z, code, 1 + (x + y + z) % 144);
  return m;
}

// Every one of the 332 shapes once, in colours that change from block to block.
inline model::Model EveryShape() {
  model::Model m;
  for (int s = 1; s <= 332; ++s) {
    const int i = s - 1;
    PutBlock(m, i % 18, i < 324 ? 0 : 2, (i / 18) % 18, s, 1 + (5 * s) % 144);
  }
  return m;
}

// The glyphs of the shipped pictures file.
inline const model::GlyphImages& ShippedGlyphs() {
  static const model::GlyphImages glyphs = [] {
    model::GlyphImages g;
    const std::string dt1 = support::ReadHostFile(KUBRANT_SOURCE_DIR "/data/KUBRANT.DT1");
    model::LoadGlyphBlock(
        g, std::string_view(dt1).substr(model::kGlyphBlockOffset, model::kGlyphBlockBytes));
    return g;
  }();
  return glyphs;
}

inline ExportModel Export(const model::Model& m, int background = 7, std::string name = "TEST") {
  ExportModel e;
  e.model = &m;
  e.backgroundColour = background;
  e.glyphs = &ShippedGlyphs();
  e.name = std::move(name);
  return e;
}

struct ToolRun {
  int status = -1;
  std::string output;
};

// A command through the shell, its standard output and error together.
inline ToolRun RunTool(const std::string& command) {
  ToolRun r;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace kubrant::exchange::testing
