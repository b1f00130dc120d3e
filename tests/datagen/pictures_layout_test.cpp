// The block layout of KUBRANT.DT1, and every picture against its buffer and the places the
// editor draws it: a picture that does not fit would make SaveRect or PutImage fail with
// error 5 in the middle of the program.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kubrant/model/block_drawing.h"
#include "kubrant/model/glyph_images.h"
#include "tests/datagen/pictures_fixture.h"

namespace kubrant::datagen::pictures {
namespace {

using model::Picture;
using testing::Fresh;
using testing::Pic;
using testing::PixelOf;

struct At {
  int x;
  int y;
};

// Every top-left corner at which the editor draws picture p.
std::vector<At> PlacesOf(Picture p) {
  using model::ProjectX;
  using model::ProjectY;
  std::vector<At> at;
  switch (p) {
    case Picture::Cursor3D:
    case Picture::RangeMarker:
    case Picture::RangeMarkerTop:
      for (int x = 0; x < 18; ++x) {
        for (int y = 0; y < 11; ++y) {
          for (int z = 0; z < 18; ++z) {
            const int px = ProjectX(x, y, z);
            const int py = ProjectY(x, y, z);
            if (p == Picture::Cursor3D) at.push_back({px, py - 12});
            if (p == Picture::RangeMarker && py - 14 >= 0) at.push_back({px - 1, py - 14});
            if (p == Picture::RangeMarkerTop && py - 14 < 0) at.push_back({px - 1, py - 13});
          }
        }
      }
      break;
    case Picture::FloorCursorEmpty:
    case Picture::FloorCursorOccupied:
      for (int x = 0; x < 18; ++x) {
        for (int z = 0; z < 18; ++z) at.push_back({ProjectX(x, 0, z), ProjectY(x, 0, z) - 12});
      }
      break;
    case Picture::MiniMapCursor:
    case Picture::OccupiedDot:
    case Picture::EmptyDot:
      for (int a = 0; a < 18; ++a) {
        for (int y = 0; y < 11; ++y) {
          at.push_back({2 * a + 1, 21 - 2 * y});   // front map
          at.push_back({2 * a + 38, 21 - 2 * y});  // side map
        }
        for (int z = 0; z < 18; ++z) at.push_back({2 * a + 1, 58 - 2 * z});  // top map
      }
      break;
    case Picture::PickerSelection:
      for (int c = 1; c <= 12; ++c) {
        if (c <= 10) at.push_back({23 * (c - 1) + 37, 14});
        at.push_back({23 * (c - 1) + 37, 75});
      }
      break;
    default: {
      const Place place = DrawingPlace(p);
      at.push_back({place.x, place.y});
    }
  }
  return at;
}

TEST(PictureFileLayoutTest, FileHasExactlyTheBytesTheEditorReads) {
  const std::string file = EncodePictureFile(Fresh().set);
  ASSERT_EQ(file.size(), model::kDt1Bytes);
  EXPECT_EQ(model::PictureOffset(24) + 2 * model::kPictureCapacityWords[24], model::kDt1Bytes);
  // Each block starts with its picture's header at the offset of the block table.
  const int offsets[] = {0,     0,     36360, 36468, 36576, 36684, 36696, 36708, 36720,
                         53364, 69560, 69756, 69952, 71300, 77064, 81388, 86000, 87796,
                         89592, 93052, 94208, 96420, 98216, 98424, 109948};
  for (int n = 2; n <= model::kPictureCount; ++n) {
    const auto& b = Fresh().set.picture[static_cast<std::size_t>(n)];
    const auto at = static_cast<std::size_t>(offsets[n]);
    EXPECT_EQ(file.compare(at, 4, reinterpret_cast<const char*>(b.Bytes().data()), 4), 0) << n;
  }
  EXPECT_EQ(file.compare(model::kGlyphBlockOffset, model::kGlyphBlockBytes, Fresh().set.glyphBlock),
            0);
}

TEST(PictureFileLayoutTest, EveryPictureFitsItsBufferAndEveryPlaceItIsDrawnAt) {
  for (int n = 1; n <= model::kPictureCount; ++n) {
    const auto p = static_cast<Picture>(n);
    const auto& b = Pic(p);
    SCOPED_TRACE("picture " + std::to_string(n));
    EXPECT_EQ(b.CapacityWords(), model::kPictureCapacityWords[n]);
    ASSERT_GT(b.Width(), 0);
    ASSERT_GT(b.Height(), 0);
    EXPECT_LE(platform::ImageBuffer::WordsFor(b.Width(), b.Height()), b.CapacityWords());
    for (const At& at : PlacesOf(p)) {
      EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + b.Width() - 1 <= 319 &&
                  at.y + b.Height() - 1 <= 199)
          << "drawn at (" << at.x << ", " << at.y << ")";
    }
  }
}

TEST(PictureFileLayoutTest, PicturesThatReplaceAScreenAreaHaveItsSize) {
  struct Size {
    Picture p;
    int w;
    int h;
  };
  const Size sizes[] = {{Picture::Title, 320, 200},
                        {Picture::MainMenu, 176, 184},
                        {Picture::ShapePicker, 320, 104},
                        {Picture::ColourDialog, 320, 72},
                        {Picture::Floor, 320, 100}};
  for (const Size& s : sizes) {
    EXPECT_EQ(Pic(s.p).Width(), s.w) << static_cast<int>(s.p);
    EXPECT_EQ(Pic(s.p).Height(), s.h) << static_cast<int>(s.p);
  }
  // The two questions stay inside the area the program saves and puts back.
  for (const Picture p : {Picture::ClearModel, Picture::Quit}) {
    EXPECT_LE(104 + Pic(p).Width() - 1, 216);
    EXPECT_LE(88 + Pic(p).Height() - 1, 120);
  }
  // The picker saves its own look back into its buffer with SaveRect (0, 0)-(319, 103).
  EXPECT_GE(Pic(Picture::ShapePicker).CapacityWords(), platform::ImageBuffer::WordsFor(320, 104));
}

TEST(PictureFileLayoutTest, GlyphBlockHoldsTheCharactersWordByWord) {
  model::GlyphImages glyphs;
  model::LoadGlyphBlock(glyphs, Fresh().set.glyphBlock);
  for (int g = 1; g < model::kGlyphPictures; ++g) {
    const auto& b = glyphs.picture[static_cast<std::size_t>(g)];
    ASSERT_EQ(b.Width(), 8);
    ASSERT_EQ(b.Height(), 8);
    // Glyphs 1..94 are "!".."~"; 95..120 the symbols of the control characters 1..26.
    const int ch = g <= 94 ? g + 32 : g - 94;
    const auto rows = platform::Glyph8x8(static_cast<std::uint8_t>(ch));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool set = (rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1;
        // Laid with Xor, ink 15 turns each face colour into its opposite.
        ASSERT_EQ(PixelOf(b, x, y), set ? 15 : 0) << "glyph " << g << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace kubrant::datagen::pictures
