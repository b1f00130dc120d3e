// Placeholder until the display core lands.
#include "kubrant/toolkit/platform/platform.h"
namespace kubrant::platform {
void Platform::SetGraphicsMode() { screen_.mode = VideoMode::Graphics; screen_.pixels.fill(0); Changed(); }
void Platform::FillBox(int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) for (int x = x1; x <= x2; ++x) screen_.Pixel(x, y) = static_cast<std::uint8_t>(colour);
  Changed();
}
void Platform::WriteTextAt(int, int, std::string_view) {}
}  // namespace kubrant::platform
