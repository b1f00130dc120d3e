#pragma once
// A model in the formats of today's tools, each made whole in memory (so a file is written in
// one go, or not at all):
//
//   glTF 2.0 (.glb, .gltf)  one node, one material per screen colour as the editor shows it,
//                           glyphs as a texture on their face; 1 unit per cell, y up, the
//                           model standing on the origin, its front towards +z
//   OBJ with its MTL        the same colours as materials; for printing and modelling tools
//   binary STL              10 units (millimetres) per cell, z up
//   PNG                     the editor's view of the model, drawn from the meshes
//
// The faces two neighbouring blocks share are left out of all of them (model_mesh.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "kubrant/model/glyph_images.h"
#include "kubrant/model/model_grid.h"

namespace kubrant::exchange {

struct ExportModel {
  const model::Model* model = nullptr;
  int backgroundColour = 7;                    // 0..15, what screen colour 0 shows
  const model::GlyphImages* glyphs = nullptr;  // for glyph blocks; none draws them without
  std::string name = "NONAME";                 // the model's name
};

inline constexpr double kStlCellMillimetres = 10;

std::string GlbBytes(const ExportModel& m);
std::string GltfText(const ExportModel& m);
// The OBJ refers to its material library by mtlName (a file beside it).
std::string ObjText(const ExportModel& m, std::string_view mtlName);
std::string MtlText(const ExportModel& m);
std::string StlBytes(const ExportModel& m);

// The picture is width pixels wide (16..16384) and as high as the model needs.
inline constexpr int kDefaultPictureWidth = 1920;
inline constexpr int kMinPictureWidth = 16;
inline constexpr int kMaxPictureWidth = 16384;
std::string PngBytes(const ExportModel& m, int width = kDefaultPictureWidth);

}  // namespace kubrant::exchange
