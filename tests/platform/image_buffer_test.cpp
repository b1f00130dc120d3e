/*
 * Checks how many 16-bit words an image needs, a two-word header and then four bit planes for each
 * row, and that width and height are stored low byte first.
 */
#include "kubrant/toolkit/platform/image_buffer.h"

#include <gtest/gtest.h>

namespace kubrant::platform {
namespace {

TEST(ImageBuffer, WordsForCountsHeaderAndFourPlanesPerRow) {
  EXPECT_EQ(ImageBuffer::WordsFor(320, 200), 2u + 2u * 200u * 40u);
  EXPECT_EQ(ImageBuffer::WordsFor(1, 1), 4u);
  // Nine pixels spill into a second byte per plane.
  EXPECT_EQ(ImageBuffer::WordsFor(9, 3), 2u + 2u * 3u * 2u);
}

TEST(ImageBuffer, WidthAndHeightAreLittleEndianWords) {
  ImageBuffer b(ImageBuffer::WordsFor(300, 2));
  b.SetWidth(300);
  b.SetHeight(2);
  EXPECT_EQ(b.Bytes()[0], 0x2C);
  EXPECT_EQ(b.Bytes()[1], 0x01);
  EXPECT_EQ(b.Width(), 300);
  EXPECT_EQ(b.Height(), 2);
}

}  // namespace
}  // namespace kubrant::platform
