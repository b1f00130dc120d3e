/*
 * Resamples the picture in two passes driven by tables that Configure works out once per layout.
 * Scale first widens the changed source rows into wide_, then builds each affected output row from
 * one or two widened rows. Both wide_ and the caller's output keep earlier rows, so the first
 * Scale after Configure must cover the whole source, and later calls need the same output buffer.
 */
#include "kubrant/toolkit/platform/frontends/sdl/picture_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kubrant::platform::sdl {
namespace {

// Mixes each colour channel with weights that sum to 256, so no channel can pass 255; adding 128
// rounds to nearest. Channels 0 and 255 at weightB 128 give 128. A real mix is made opaque, while
// the early return keeps a as it is.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weightB) {
  if (weightB == 0 || a == b) return a;
  const int weightA = 256 - weightB;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF),
              cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<std::uint32_t>((ca * weightA + cb * weightB + 128) >> 8) << shift;
  }
  return out;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int sourceSize, int repeatedSize,
                                                    int outputSize) {
  // Output pixel i samples the repeated picture at its centre, as a linear filter would; the
  // repeated picture's pixels are whole copies of source pixels.
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(0, outputSize)));
  const int repeat = std::max(1, repeatedSize / std::max(1, sourceSize));
  for (int i = 0; i < outputSize; ++i) {
    // With 200 rows repeated to 400 and sampled to 300, output row 1 lands at 1.5, between
    // repeated rows 1 and 2: source rows 0 and 1, weight 128. Row 2 lands at 2.83, inside source
    // row 1, and is a plain copy.
    const double at = (i + 0.5) * repeatedSize / outputSize - 0.5;
    const double floorAt = std::floor(at);
    const int r0 = std::clamp(static_cast<int>(floorAt), 0, repeatedSize - 1);
    const int r1 = std::clamp(r0 + 1, 0, repeatedSize - 1);
    Tap& t = taps[static_cast<std::size_t>(i)];
    t.a = std::min(r0 / repeat, sourceSize - 1);
    t.b = std::min(r1 / repeat, sourceSize - 1);
    // Before the first centre r0 was clamped up to 0, so the fraction no longer belongs to it and
    // the edge pixel is used alone.
    t.weightB = t.a == t.b || at < 0 ? 0 : static_cast<int>(std::lround((at - floorAt) * 256));
    // A fraction that rounds up to 256 is all b; storing it as a plain copy keeps weights within
    // 0..255.
    if (t.weightB >= 256) {
      t.a = t.b;
      t.weightB = 0;
    }
  }
  return taps;
}

void PictureScaler::Configure(int sourceWidth, int sourceHeight, const PictureLayout& layout) {
  sourceWidth_ = sourceWidth;
  sourceHeight_ = sourceHeight;
  width_ = std::max(0, layout.width);
  height_ = std::max(0, layout.height);
  columns_ = Taps(sourceWidth, layout.repeatedWidth, width_);
  rows_ = Taps(sourceHeight, layout.repeatedHeight, height_);
  wide_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(sourceHeight), 0);
}

std::pair<int, int> PictureScaler::Scale(const std::vector<std::uint32_t>& source,
                                         std::vector<std::uint32_t>& out, int firstRow,
                                         int endRow) {
  const auto w = static_cast<std::size_t>(width_);
  out.resize(w * static_cast<std::size_t>(height_));
  firstRow = std::clamp(firstRow, 0, sourceHeight_);
  endRow = std::clamp(endRow, firstRow, sourceHeight_);
  if (width_ == 0 || height_ == 0 || firstRow == endRow) return {0, 0};
  // All changed rows are widened before any output row is built, since a blend may read two of
  // them; an unchanged neighbour comes from an earlier call.
  for (int y = firstRow; y < endRow; ++y) {
    const std::uint32_t* in =
        &source[static_cast<std::size_t>(y) * static_cast<std::size_t>(sourceWidth_)];
    std::uint32_t* wide = &wide_[static_cast<std::size_t>(y) * w];
    for (std::size_t x = 0; x < w; ++x)
      wide[x] = Blend(in[columns_[x].a], in[columns_[x].b], columns_[x].weightB);
  }
  int first = height_, end = 0;
  for (int y = 0; y < height_; ++y) {
    const Tap& t = rows_[static_cast<std::size_t>(y)];
    // Row b counts only when it has weight, as it is not read otherwise.
    const bool touched =
        (t.a >= firstRow && t.a < endRow) || (t.weightB != 0 && t.b >= firstRow && t.b < endRow);
    if (!touched) continue;
    first = std::min(first, y);
    end = y + 1;
    std::uint32_t* row = &out[static_cast<std::size_t>(y) * w];
    const std::uint32_t* a = &wide_[static_cast<std::size_t>(t.a) * w];
    if (t.weightB == 0) {
      std::memcpy(row, a, w * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* b = &wide_[static_cast<std::size_t>(t.b) * w];
      for (std::size_t x = 0; x < w; ++x) row[x] = Blend(a[x], b[x], t.weightB);
    }
  }
  return first < end ? std::make_pair(first, end) : std::make_pair(0, 0);
}

}  // namespace kubrant::platform::sdl
