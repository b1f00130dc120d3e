#pragma once
// A PNG file read back, for tests that check the pictures the program writes.

#include <png.h>

#include <cstring>
#include <filesystem>

#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::support {

// The picture as RGB; empty when it cannot be read.
inline platform::RgbImage ReadPng(const std::filesystem::path& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  platform::RgbImage image;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return image;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) return {};
  return image;
}

}  // namespace kubrant::support
