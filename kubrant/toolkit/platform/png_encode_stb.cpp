// PNG pictures in the browser build, which has no libpng: Debian's stb image writer.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {

// Gathers the PNG in memory and writes no file; path only names the picture in the error text.
std::vector<std::uint8_t> EncodePng(const RgbImage& image, const std::string& path) {
  // The signs are tested first because the size product alone would let -1 by -1 pass with 3
  // bytes, and 0 by 0 with none.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    throw SnapshotError("cannot write " + path + ": the picture's size does not match its pixels");
  }
  std::vector<std::uint8_t> bytes;
  // Captures nothing, so it converts to the plain function pointer stb takes; the vector arrives
  // through context.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* from = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), from, from + size);
  };
  if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(),
                             image.width * 3) == 0) {
    throw SnapshotError("cannot write " + path + ": the PNG encoder failed");
  }
  return bytes;
}

}  // namespace kubrant::platform
