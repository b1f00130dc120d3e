// Text between the host and the PC character set: typed UTF-8 to key texts, and the text screen
// to lines for a terminal.

#include "kubrant/toolkit/platform/frontends/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kubrant::platform {
namespace {

std::string Chr(int code) { return std::string(1, static_cast<char>(code)); }

TEST(HostText, TextInputGivesOneKeyPerCharacterInCodePage437) {
  EXPECT_EQ(MapTextInput("a"), std::vector<std::string>{"a"});
  EXPECT_EQ(MapTextInput("A~!"), (std::vector<std::string>{"A", "~", "!"}));
  // Layout characters the PC set has: e acute 0x82, German sharp s 0xE1, pound 0x9C.
  EXPECT_EQ(MapTextInput("\xC3\xA9\xC3\x9F\xC2\xA3"),
            (std::vector<std::string>{Chr(0x82), Chr(0xE1), Chr(0x9C)}));
  // Characters it lacks (euro sign, an emoji) and control characters give nothing.
  EXPECT_TRUE(MapTextInput("\xE2\x82\xAC").empty());
  EXPECT_TRUE(MapTextInput("\xF0\x9F\x98\x80").empty());
  EXPECT_TRUE(MapTextInput("\r\t\x7f").empty());
  // Broken UTF-8 loses only the broken bytes.
  EXPECT_EQ(MapTextInput("\xC3"
                         "b\x80"
                         "c"),
            (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(MapTextInput("x\xE2\x82"), std::vector<std::string>{"x"});
}

TEST(HostText, EveryPrintableAsciiCharacterMapsToItself) {
  for (char32_t c = 32; c < 127; ++c) EXPECT_EQ(UnicodeToCp437(c), static_cast<std::uint8_t>(c));
  // The whole upper half maps back to distinct codes.
  int found = 0;
  for (char32_t c = 0xA0; c < 0x2600; ++c)
    if (auto code = UnicodeToCp437(c)) {
      EXPECT_GE(*code, 0x80);
      ++found;
    }
  EXPECT_EQ(found, 128);
}

TEST(HostText, CodePage437TextGoesToTheTerminalAsUtf8) {
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Cp437ToUtf8(0x82), "\xC3\xA9");      // e acute
  EXPECT_EQ(Cp437ToUtf8(0xDB), "\xE2\x96\x88");  // full block
  EXPECT_EQ(Cp437ToUtf8(0), " ");
  EXPECT_EQ(Cp437ToUtf8(7), " ");
  // Every character of the upper half comes back to its code.
  for (int code = 0x80; code <= 0xFF; ++code) {
    const auto keys = MapTextInput(Cp437ToUtf8(static_cast<std::uint8_t>(code)));
    ASSERT_EQ(keys.size(), 1u) << code;
    EXPECT_EQ(static_cast<unsigned char>(keys[0][0]), code);
  }
}

TEST(HostText, MessageLinesAreTheRowsFromTheFirstToTheLastThatIsNotBlank) {
  Screen screen;
  screen.mode = VideoMode::Text;
  for (TextCell& c : screen.cells) c = TextCell{' ', 0x07};
  screen.Cell(3, 2) = TextCell{'A', 0x07};
  screen.Cell(5, 1) = TextCell{219, 0x07};  // a full block
  EXPECT_EQ(MessageLines(screen), (std::vector<std::string>{" A", "", "\xE2\x96\x88"}));
  for (TextCell& c : screen.cells) c = TextCell{' ', 0x07};
  EXPECT_TRUE(MessageLines(screen).empty());
}

}  // namespace
}  // namespace kubrant::platform
