// Shape drawing strings from anywhere, drawn as blocks: drawing a block must leave exactly what
// running its filled-in string leaves (pixels, pen, drawing state, refusal), whether the block
// drawing ran the string or put back what it kept of an earlier run. Where it says its image is
// bounded, every pixel it changed lies inside the bounds, and drawn again inside a clip it writes
// there what it wrote without the clip, and nothing outside.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/draw_interpreter.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"

namespace {

using namespace kubrant;

using support::QuietFrontend;

// The colour fields filled in by hand; a field letter in the last place becomes a blank.
std::string Filled(std::string s, const model::ColourRecordEntry& record) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 'X' || s[i] > 'Z') continue;
    if (i + 1 == s.size()) {
      s[i] = ' ';
      break;
    }
    const std::string& t = record.faceText[static_cast<std::size_t>(s[i] - 'X')];
    s[i] = t[0];
    s[i + 1] = t[1];
    ++i;
  }
  return s;
}

// False when the drawing was refused, which may only be with error 5.
template <typename F>
bool Draw(F&& draw) {
  try {
    draw();
  } catch (const platform::PlatformError& e) {
    if (e.Number() != platform::kErrorInvalidArgument) __builtin_trap();
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFrontend frontend;
  static platform::Platform blocks(frontend, platform::HostSettings{});
  static platform::Platform reference(frontend, platform::HostSettings{});
  static auto state = [] {
    auto s = std::make_unique<ProgramState>();
    model::BuildColourTables(s->colours);
    return s;
  }();
  if (size < 4) return 0;
  // Byte 0: block colour; bytes 1, 2: the reference point, on the screen or a little off it;
  // byte 3: the drawing state left by an earlier string.
  const int colour = data[0] % (model::kBlockColours + 1);
  const int px = data[1] * 2 - 96;
  const int py = data[2] - 28;
  static constexpr std::string_view kBefore[] = {"C3", "C15", "S8", "A1", "C0 TA30", "C7"};
  const std::string_view before = kBefore[data[3] % std::size(kBefore)];
  const std::string drawing(reinterpret_cast<const char*>(data + 4), size - 4);
  state->shapes.ShapeDrawing[1] = drawing;
  const std::string filled = Filled(drawing, state->colours.ColourRecord[colour]);

  auto start = [&](platform::Platform& p) {
    p.SetGraphicsMode();
    for (std::size_t i = 0; i < p.GetScreen().pixels.size(); ++i)
      p.GetScreen().pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 320) & 15);
    p.DrawCommands(before);
  };
  // Twice: the first draw may keep a sprite, the second may use it.
  for (int round = 0; round < 2; ++round) {
    start(blocks);
    start(reference);
    const auto background = blocks.GetScreen().pixels;
    model::BlockImage image;
    const bool drawn = Draw([&] { image = model::DrawBlockAt(*state, blocks, px, py, 1, colour); });
    const bool ran = Draw([&] {
      reference.MovePen(px, py);
      if (!filled.empty()) reference.DrawCommands(filled);
    });
    if (drawn != ran) __builtin_trap();
    if (blocks.GetScreen().pixels != reference.GetScreen().pixels) __builtin_trap();
    if (blocks.PenPosition() != reference.PenPosition()) __builtin_trap();
    const platform::DrawInterpreter& a = blocks.DrawState();
    const platform::DrawInterpreter& b = reference.DrawState();
    if (a.Colour() != b.Colour() || a.Scale() != b.Scale() || a.AngleDegrees() != b.AngleDegrees())
      __builtin_trap();
    if (!drawn || !image.bounded) continue;
    const auto& whole = blocks.GetScreen().pixels;
    for (int y = 0; y < platform::Screen::kHeight; ++y)
      for (int x = 0; x < platform::Screen::kWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * platform::Screen::kWidth + x);
        if (whole[i] != background[i] && !image.rect.Intersects(model::PixelRect::Of(x, y, x, y)))
          __builtin_trap();
      }
    // A clip across the image, from the same bytes.
    const int left = image.rect.left + data[1] % 7 - 3;
    const int top = image.rect.top + data[2] % 5 - 2;
    const int right = left + data[0] % 13;
    const int bottom = top + data[3] % 11;
    start(reference);
    {
      const platform::ScopedClip clip(reference, left, top, right, bottom);
      model::DrawBlockAt(*state, reference, px, py, 1, colour);
    }
    for (int y = 0; y < platform::Screen::kHeight; ++y)
      for (int x = 0; x < platform::Screen::kWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * platform::Screen::kWidth + x);
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        if (reference.GetScreen().pixels[i] != (inside ? whole[i] : background[i]))
          __builtin_trap();
      }
  }
  return 0;
}
