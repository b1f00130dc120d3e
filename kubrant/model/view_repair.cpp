// The view repair: find the cells that differ from what the view shows, gather the screen
// rectangles their change can affect, and redraw each rectangle as a full redraw would.
//
// Rectangles that overlap much are merged into one, so a change of neighbouring cells is
// redrawn once; each rectangle is redrawn on its own (clearing it first), so overlaps between
// the rest cost time but never change the result. A change that would need too many or too
// large rectangles is cheaper as one full redraw.

#include "kubrant/model/view_repair.h"

#include <array>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/panels.h"

namespace kubrant::model {
namespace {

constexpr PixelRect kScreen =
    PixelRect::Of(0, 0, platform::Screen::kWidth - 1, platform::Screen::kHeight - 1);
constexpr int kMaxRects = 24;
// Above this many pixels the clipped redraws cost about what the full one does.
constexpr int kFullRedrawArea = platform::Screen::kWidth * platform::Screen::kHeight / 2;

class Region {
 public:
  void Add(PixelRect r) {
    r = Clipped(r);
    if (r.Empty()) return;
    // Merge with every rectangle whose hull with r wastes little, until none is left.
    for (int i = 0; i < count_;) {
      const PixelRect hull = Hull(rects_[static_cast<std::size_t>(i)], r);
      if (hull.Area() <= rects_[static_cast<std::size_t>(i)].Area() + r.Area()) {
        r = hull;
        rects_[static_cast<std::size_t>(i)] = rects_[static_cast<std::size_t>(--count_)];
        i = 0;
      } else {
        ++i;
      }
    }
    if (count_ == kMaxRects) {
      for (int i = 0; i < count_; ++i) r = Hull(r, rects_[static_cast<std::size_t>(i)]);
      count_ = 0;
    }
    rects_[static_cast<std::size_t>(count_++)] = r;
  }

  int Area() const {
    int area = 0;
    for (int i = 0; i < count_; ++i) area += rects_[static_cast<std::size_t>(i)].Area();
    return area;
  }
  int Count() const { return count_; }
  const PixelRect& operator[](int i) const { return rects_[static_cast<std::size_t>(i)]; }

 private:
  static PixelRect Clipped(const PixelRect& r) {
    if (!r.Intersects(kScreen)) return {};
    return PixelRect::Of(std::max<int>(r.left, kScreen.left), std::max<int>(r.top, kScreen.top),
                         std::min<int>(r.right, kScreen.right),
                         std::min<int>(r.bottom, kScreen.bottom));
  }

  std::array<PixelRect, kMaxRects> rects_{};
  int count_ = 0;
};

void FullRedraw(ProgramState& state, platform::Platform& platform) {
  // RedrawAll rebuilds the row counts; the column counts it draws the floor marks by come first.
  Model& model = state.model;
  for (int x = 0; x < kGridWidth; ++x) {
    for (int z = 0; z < kGridDepth; ++z) {
      model.counts.ColumnCounts[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)] =
          static_cast<std::uint8_t>(CountColumn(model, x, z));
    }
  }
  RedrawAll(state, platform);
}

bool Toggled(std::uint8_t before, std::uint8_t after) { return (before == 0) != (after == 0); }

}  // namespace

void RepairView(ProgramState& state, platform::Platform& platform) {
  DrawnView& view = state.drawnView;
  if (!view.known || !PanelsBounded(state, platform)) {
    FullRedraw(state, platform);
    return;
  }
  const ModelGrid& grid = state.model.grid;
  Region region;
  bool changed = false;
  for (int z = 0; z < kGridDepth; ++z) {
    for (int y = 0; y < kGridHeight; ++y) {
      for (int x = 0; x < kGridWidth; ++x) {
        const std::size_t i = ModelGrid::Index(x, y, z);
        const Cell now{grid.blockCode[i], grid.blockColour[i]};
        if (now.blockCode == view.grid.blockCode[i] && now.blockColour == view.grid.blockColour[i])
          continue;
        changed = true;
        const PixelRect before = view.image[i];
        const BlockImage after =
            now.Occupied() ? BlockImageAt(state, platform, ProjectX(x, y, z), ProjectY(x, y, z),
                                          now.blockCode, now.blockColour)
                           : BlockImage{};
        if (before == kUnboundedImage || !after.bounded) {
          FullRedraw(state, platform);
          return;
        }
        const auto ux = static_cast<std::size_t>(x);
        const auto uy = static_cast<std::size_t>(y);
        const auto uz = static_cast<std::size_t>(z);
        const OccupancyCounts& counts = view.counts;
        const std::uint8_t column = counts.ColumnCounts[ux][uz];
        const std::uint8_t front = counts.FrontCounts[ux][uy];
        const std::uint8_t side = counts.SideCounts[uz][uy];
        RecordDrawnCell(view, x, y, z, after, now);
        region.Add(Hull(before, after.rect));
        if (Toggled(column, counts.ColumnCounts[ux][uz])) region.Add(ColumnMarkRect(x, z));
        if (Toggled(front, counts.FrontCounts[ux][uy])) region.Add(DotRect(state, FrontDot(x, y)));
        if (Toggled(side, counts.SideCounts[uz][uy])) region.Add(DotRect(state, SideDot(z, y)));
        if (Toggled(column, counts.ColumnCounts[ux][uz])) region.Add(DotRect(state, TopDot(x, z)));
      }
    }
  }
  // The record now holds the grid, so its counts are the grid's.
  state.model.counts = view.counts;
  if (!changed) return;
  // A drawing without bounds may read the screen (a fill), so inside a clip it need not give
  // what it gives on the whole screen, even where it did not change.
  if (view.unboundedCells > 0 || region.Area() > kFullRedrawArea) {
    FullRedraw(state, platform);
    return;
  }
  for (int r = 0; r < region.Count(); ++r) RedrawAllWithin(state, platform, region[r]);
}

}  // namespace kubrant::model
