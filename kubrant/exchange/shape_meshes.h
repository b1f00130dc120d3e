#pragma once
// The triangle mesh of every shape, made when the program is built from the same solids as the
// shape tables: closed, each triangle counter-clockwise seen from outside, in the unit cell
// (x to the right, y upwards, z away from the viewer, as the model grid runs).
//
// Each triangle carries the colour field (X, Y or Z) the editor paints its face with, and the
// face of the cell it lies in, if any; each face of the cell that the shape covers has a region
// number, equal for two shapes exactly when they cover the same part of that face, so that the
// faces two neighbouring blocks share can be left out. The edges are the black lines of the
// editor's picture: outlines as seen in the editor's view, and creases where the shape draws them.

#include <array>
#include <cstdint>
#include <span>

namespace kubrant::exchange {

enum class Field : std::uint8_t { X = 0, Y = 1, Z = 2 };

// The faces of the cell: x = 0, x = 1, y = 0, y = 1, z = 0 (the front), z = 1.
enum class CellFace : std::uint8_t { Left, Right, Bottom, Top, Front, Back, None };
inline constexpr int kCellFaces = 6;

// The face across from a face: the one the neighbour on that side has there.
constexpr CellFace Opposite(CellFace f) {
  return f == CellFace::None ? f : static_cast<CellFace>(static_cast<int>(f) ^ 1);
}

struct MeshVertex {
  float x = 0, y = 0, z = 0;
};

struct MeshTriangle {
  std::uint16_t a = 0, b = 0, c = 0;
  Field field = Field::X;
  CellFace face = CellFace::None;
};

// A black line from vertex a to vertex b, between triangles left and right.
struct MeshEdge {
  std::uint16_t a = 0, b = 0;
  std::uint16_t left = 0, right = 0;
};

struct ShapeMesh {
  std::span<const MeshVertex> vertices;
  std::span<const MeshTriangle> triangles;
  std::span<const MeshEdge> edges;
  // Region of each cell face (indexed by CellFace), 0 where the shape does not touch it.
  std::array<std::uint16_t, kCellFaces> regions{};
  std::uint8_t fullFaces = 0;  // bit f set where the shape covers all of cell face f
  bool Covers(CellFace f) const {
    return f != CellFace::None && ((fullFaces >> static_cast<int>(f)) & 1) != 0;
  }
};

inline constexpr int kMeshShapes = 332;

// The mesh of shape 1..332; any other number has an empty mesh.
ShapeMesh ShapeMeshOf(int shape);

}  // namespace kubrant::exchange
