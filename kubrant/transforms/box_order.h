#pragma once
// Visiting the cells of a box in a fixed order of axes and directions. The lift order (x, then y,
// then z innermost, all ascending) fills and drains the lift buffer; each transform mode writes
// the buffer back in an order of its own.

#include <algorithm>
#include <array>
#include <cstdint>

#include "kubrant/model/program_state.h"

namespace kubrant::transforms {

enum class Axis { X = 0, Y = 1, Z = 2 };

// A corner's coordinate along an axis, and the grid's last cell along it.
inline std::int16_t& CoordinateOn(Cursor3D& corner, Axis a) {
  return a == Axis::X ? corner.x : a == Axis::Y ? corner.y : corner.z;
}
inline constexpr int LastOn(Axis a) {
  return a == Axis::X   ? model::kGridWidth - 1
         : a == Axis::Y ? model::kGridHeight - 1
                        : model::kGridDepth - 1;
}

struct Box {
  int low[3] = {0, 0, 0};   // x, y, z
  int high[3] = {0, 0, 0};  // inclusive
  int Size(Axis a) const { return high[static_cast<int>(a)] - low[static_cast<int>(a)] + 1; }
  int Cells() const { return Size(Axis::X) * Size(Axis::Y) * Size(Axis::Z); }
};

// The box between the range's two corners, whichever way round they lie.
inline Box RangeBox(const ProgramState& state) {
  const Cursor3D& a = state.range.anchor;
  const Cursor3D& c = state.cursor;
  Box box;
  box.low[0] = std::min(a.x, c.x);
  box.high[0] = std::max(a.x, c.x);
  box.low[1] = std::min(a.y, c.y);
  box.high[1] = std::max(a.y, c.y);
  box.low[2] = std::min(a.z, c.z);
  box.high[2] = std::max(a.z, c.z);
  return box;
}

struct Pass {
  Axis axis = Axis::X;
  bool descending = false;
};
using VisitOrder = std::array<Pass, 3>;  // outer, middle, inner

inline constexpr VisitOrder kLiftOrder{{{Axis::X, false}, {Axis::Y, false}, {Axis::Z, false}}};

// Calls visit(x, y, z) for every cell of the box in the given order.
template <typename Visit>
void VisitBox(const Box& box, const VisitOrder& order, Visit&& visit) {
  int at[3] = {0, 0, 0};
  auto range = [&](const Pass& p, int& first, int& last, int& step) {
    const int a = static_cast<int>(p.axis);
    first = p.descending ? box.high[a] : box.low[a];
    last = p.descending ? box.low[a] : box.high[a];
    step = p.descending ? -1 : 1;
  };
  int f0, l0, s0, f1, l1, s1, f2, l2, s2;
  range(order[0], f0, l0, s0);
  range(order[1], f1, l1, s1);
  range(order[2], f2, l2, s2);
  const int a0 = static_cast<int>(order[0].axis);
  const int a1 = static_cast<int>(order[1].axis);
  const int a2 = static_cast<int>(order[2].axis);
  for (at[a0] = f0;; at[a0] += s0) {
    for (at[a1] = f1;; at[a1] += s1) {
      for (at[a2] = f2;; at[a2] += s2) {
        visit(at[0], at[1], at[2]);
        if (at[a2] == l2) break;
      }
      if (at[a1] == l1) break;
    }
    if (at[a0] == l0) break;
  }
}

}  // namespace kubrant::transforms
