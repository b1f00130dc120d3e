#pragma once
// The pictures of KUBRANT.DT1, each in an image buffer of fixed capacity, read one after another
// from the file. Picture 1's buffer is also the screen buffer that dialogs reuse as scratch.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kubrant/model/glyph_images.h"
#include "kubrant/toolkit/platform/image_buffer.h"

namespace kubrant::model {

enum class Picture : int {
  Title = 1,
  Cursor3D = 2,
  FloorCursorEmpty = 3,
  FloorCursorOccupied = 4,
  MiniMapCursor = 5,
  OccupiedDot = 6,
  EmptyDot = 7,
  ShapePicker = 8,
  MainMenu = 9,
  RangeMarker = 10,
  RangeMarkerTop = 11,
  MessageBox = 12,
  RotateMenu = 13,
  FlipMenu = 14,
  ExtrudeMenu = 15,
  ClearModel = 16,
  Quit = 17,
  PathDialog = 18,
  SaveNameDialog = 19,
  ErrorBox = 20,
  OverwriteQuestion = 21,
  PickerSelection = 22,
  ColourDialog = 23,
  Floor = 24,
};

inline constexpr int kPictureCount = 24;

// Buffer capacity in 16-bit words of pictures 1..24 (index 0 unused). The capacity also fixes
// each picture's block size in the file: 2 x capacity bytes.
inline constexpr std::array<std::uint16_t, kPictureCount + 1> kPictureCapacityWords{
    0,    16002, 54,   54,  54,  6,    6,   6,    8322, 8098, 98,   98,  674,
    2882, 2162,  2306, 898, 898, 1730, 578, 1106, 898,  104,  5762, 8002};

// The glyph block lies right after picture 1.
inline constexpr std::size_t kGlyphBlockOffset = 2u * kPictureCapacityWords[1];
// Bytes of KUBRANT.DT1 that are read; anything after them is ignored.
inline constexpr std::size_t kDt1Bytes = 125952;

// Where picture n's block starts in KUBRANT.DT1.
constexpr std::size_t PictureOffset(int n) {
  std::size_t at = 0;
  for (int i = 1; i < n && i <= kPictureCount; ++i) {
    at += 2u * kPictureCapacityWords[i];
    if (i == 1) at += kGlyphBlockBytes;  // the glyph block follows picture 1
  }
  return at;
}

struct Pictures {
  Pictures() {
    for (int n = 1; n <= kPictureCount; ++n)
      buffer[n] = platform::ImageBuffer(kPictureCapacityWords[n]);
  }
  platform::ImageBuffer& operator[](Picture p) { return buffer[static_cast<int>(p)]; }
  const platform::ImageBuffer& operator[](Picture p) const { return buffer[static_cast<int>(p)]; }

  std::array<platform::ImageBuffer, kPictureCount + 1> buffer;  // index 0 unused
};

}  // namespace kubrant::model
