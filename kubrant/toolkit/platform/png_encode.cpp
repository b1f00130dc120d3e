// PNG pictures through libpng.

#include <png.h>

#include <cstring>

#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {

std::vector<std::uint8_t> EncodePng(const RgbImage& image, const std::string& path) {
  if (image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) {
    throw SnapshotError("cannot write " + path + ": the picture's size does not match its pixels");
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  // Written once into room for the largest it can be, rather than once to measure and again.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<std::uint8_t> bytes(size);
  int ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), image.width * 3, nullptr);
  if (ok == 0) {
    std::string reason = png.message[0] != '\0' ? png.message : "libpng failed";
    png_image_free(&png);
    throw SnapshotError("cannot write " + path + ": " + reason);
  }
  png_image_free(&png);
  bytes.resize(size);
  return bytes;
}

}  // namespace kubrant::platform
