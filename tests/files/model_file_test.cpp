// The .KBR format byte for byte, and saving and loading through the platform on real folders.
#include "kubrant/files/model_file.h"

#include <gtest/gtest.h>

#include <string>

#include "files_fixture.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::files {
namespace {

using testing::Bytes;
using testing::ErrorOf;
using testing::FilesTest;
using testing::ReadHostFile;
namespace fs = std::filesystem;

// Version 2, carried byte 0, background 5, then four zero bytes. The tests that encode with
// EncodeModelFile(m, 0, 5) expect exactly these eight bytes in front of the records, so the 5 here
// and the 5 there must change together.
const std::string kHeaderV2 = Bytes({2, 0, 0, 5, 0, 0, 0, 0});

// A record is six bytes in the order x, y, z, code high byte, code low byte, colour. Code 1151
// becomes 4, 127 because 4 * 256 + 127 = 1151. The bytes are built by hand here, not with
// PutWordBE, so an error in that function cannot hide in the expected data.
std::string Record(int x, int y, int z, int code, int colour) {
  return Bytes({x, y, z, code >> 8, code & 0xFF, colour});
}

TEST(WordBE, HighByteFirstAndEveryPatternBack) {
  EXPECT_EQ(PutWordBE(1151), (std::array<std::uint8_t, 2>{0x04, 0x7F}));
  EXPECT_EQ(PutWordBE(332), (std::array<std::uint8_t, 2>{0x01, 0x4C}));
  EXPECT_EQ(GetWordBE(0x04, 0x7F), 1151);
  // The counter is an int on purpose: a 16-bit one would wrap from 0xFFFF to 0 and the loop would
  // not end. ASSERT stops at the first bad value instead of printing up to 65536 failures.
  for (int v = 0; v <= 0xFFFF; ++v) {
    const auto b = PutWordBE(static_cast<std::uint16_t>(v));
    ASSERT_EQ(GetWordBE(b[0], b[1]), v);
  }
}

// Shared by the two parameterised suites. The name becomes part of the test's name, so it may hold
// only letters, digits and underscores. InvalidFile reads just the name and the bytes, and its
// cases are all ones that must be refused.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool valid;
};

// The same header as kHeaderV2 but with a free version byte. The records are appended as given,
// with no check, so a case can pass broken or oversized data.
std::string Full(int version, std::string records) {
  return Bytes({version, 0, 0, 5, 0, 0, 0, 0}) + records;
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure, in
// place of a dump of the struct's raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// The instantiation prefix makes these cases run as suite Files/Decode. The plain TEST(Decode,
// ...) tests, which use another fixture class, therefore do not clash with it.
class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, AcceptsOnlyWholeValidFiles) {
  const DecodeCase& c = GetParam();
  // Only acceptance is compared here; what a decoded file contains is left to the tests that
  // follow.
  EXPECT_EQ(DecodeModelFile(c.bytes).has_value(), c.valid);
}

// Most cases stand in pairs on both sides of a limit. A length must be 8 + 6n, so 8 and 14 pass
// while 9 and 13 fail. Plain codes end at 332; glyph codes are shape * 1000 plus a key from 151 to
// 270, so 1150 and 1271 fail. 33151 is above 32767 and would read as -32385 in a signed cell.
// Version 1 colours stop at 143, one below version 2, because loading adds one. The grid has 18 *
// 11 * 18 = 3564 cells, so 3565 records are one too many.
INSTANTIATE_TEST_SUITE_P(
    Files, Decode,
    ::testing::Values(
        DecodeCase{"Empty", "", false}, DecodeCase{"TwoBytes", Bytes({2, 0}), false},
        DecodeCase{"SevenBytes", kHeaderV2.substr(0, 7), false},
        DecodeCase{"NineBytes", kHeaderV2 + Bytes({1}), false},
        DecodeCase{"FourteenBytes", kHeaderV2 + Record(0, 0, 0, 1, 1), true},
        DecodeCase{"ThirteenBytes", kHeaderV2 + Record(0, 0, 0, 1, 1).substr(0, 5), false},
        DecodeCase{"HeaderOnly", kHeaderV2, true}, DecodeCase{"VersionZero", Full(0, ""), false},
        DecodeCase{"VersionThree", Full(3, ""), false},
        DecodeCase{"VersionOne", Full(1, Record(17, 10, 17, 332, 0)), true},
        DecodeCase{"XOutside", Full(2, Record(18, 0, 0, 1, 1)), false},
        DecodeCase{"YOutside", Full(2, Record(0, 11, 0, 1, 1)), false},
        DecodeCase{"ZOutside", Full(2, Record(0, 0, 18, 1, 1)), false},
        DecodeCase{"SameCellTwice", Full(2, Record(3, 4, 5, 1, 1) + Record(3, 4, 5, 2, 2)), false},
        DecodeCase{"CodeZero", Full(2, Record(0, 0, 0, 0, 1)), false},
        DecodeCase{"Code333", Full(2, Record(0, 0, 0, 333, 1)), false},
        DecodeCase{"GlyphKeyTooLow", Full(2, Record(0, 0, 0, 1150, 1)), false},
        DecodeCase{"GlyphKeyTooHigh", Full(2, Record(0, 0, 0, 1271, 1)), false},
        // The cell holds a signed 16-bit code: shape 33 and above with a glyph would turn
        // negative in it.
        DecodeCase{"GlyphOfShape32", Full(2, Record(0, 0, 0, 32270, 1)), true},
        DecodeCase{"GlyphOfShape33", Full(2, Record(0, 0, 0, 33151, 1)), false},
        DecodeCase{"GlyphOfShape65", Full(2, Record(0, 0, 0, 65270, 1)), false},
        DecodeCase{"Colour144", Full(2, Record(0, 0, 0, 1, 144)), true},
        DecodeCase{"Colour145", Full(2, Record(0, 0, 0, 1, 145)), false},
        DecodeCase{"VersionOneColour143", Full(1, Record(0, 0, 0, 1, 143)), true},
        DecodeCase{"VersionOneColour144", Full(1, Record(0, 0, 0, 1, 144)), false},
        DecodeCase{"Background15", Bytes({2, 0, 0, 15, 0, 0, 0, 0}), true},
        DecodeCase{"Background16", Bytes({2, 0, 0, 16, 0, 0, 0, 0}), false},
        DecodeCase{"LongerThanAFullModel", Full(2, std::string(6 * 3565, '\0')), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, HeaderBytesOneAndFourToSevenHaveNoEffect) {
  const auto plain = DecodeModelFile(Bytes({2, 0, 9, 4, 0, 0, 0, 0}) + Record(1, 2, 3, 7, 8));
  // Differs from the plain bytes in byte 1 and bytes 4 to 7 alone. Bytes 2 and 3 stay the same,
  // since those do carry meaning: the carried byte and the background.
  const auto noisy = DecodeModelFile(Bytes({2, 77, 9, 4, 1, 2, 3, 4}) + Record(1, 2, 3, 7, 8));
  ASSERT_TRUE(plain && noisy);
  EXPECT_EQ(noisy->carriedByte, 9);
  EXPECT_EQ(noisy->backgroundColour, 4);
  ASSERT_EQ(noisy->records.size(), 1u);
  EXPECT_EQ(noisy->records[0].blockCode, plain->records[0].blockCode);
  EXPECT_EQ(noisy->records[0].blockColour, plain->records[0].blockColour);
}

TEST(Decode, TheLargestGlyphCodeLoadsIntoTheCellUnchanged) {
  // 32270 is the highest glyph code that fits: shape 32 with the last key, 270, still below the
  // 32767 limit of a signed 16-bit cell. The next shape would start at 33151.
  const auto contents = DecodeModelFile(Full(2, Record(3, 0, 0, 32270, 9)));
  ASSERT_TRUE(contents);
  model::Model m;
  FillModel(m, *contents);
  EXPECT_EQ(model::CellAt(m, 3, 0, 0).blockCode, 32270);
  EXPECT_TRUE(model::IsKnownCode(model::CellAt(m, 3, 0, 0).blockCode));
  // The model alone does not supply the carried byte or the background; both are arguments.
  // Passing 0 and 5 repeats what Full put in the header, so the whole file can be compared.
  EXPECT_EQ(EncodeModelFile(m, 0, 5), kHeaderV2 + Record(3, 0, 0, 32270, 9));
}

TEST(Decode, VersionOneColoursAreOneHigherAndSaveAsVersionTwo) {
  // The same record bytes are read under both versions. Colour 4 becomes 5 from a version 1 file
  // and stays 4 from a version 2 file, while the code 1151 is the same in both.
  for (const int version : {1, 2}) {
    const auto contents = DecodeModelFile(Full(version, Record(2, 0, 1, 1151, 4)));
    ASSERT_TRUE(contents);
    model::Model m;
    FillModel(m, *contents);
    const model::Cell cell = model::CellAt(m, 2, 0, 1);
    EXPECT_EQ(cell.blockCode, 1151);
    EXPECT_EQ(cell.blockColour, version == 1 ? 5 : 4);
    // The output has the version 2 header in both rounds, so the colour must be written already
    // raised. If a version 1 model were saved with its old colour 4, the next load would take it
    // as a version 2 colour and shift the model's colours.
    EXPECT_EQ(EncodeModelFile(m, 0, 5), kHeaderV2 + Record(2, 0, 1, 1151, version == 1 ? 5 : 4));
  }
}

TEST(Encode, EmptyModelIsTheHeaderAlone) {
  model::Model m;
  // The carried byte 0xC3 is above 127, so a byte handled as signed or limited on the way out
  // would show. With no blocks there are no records, and the file ends after eight bytes.
  EXPECT_EQ(EncodeModelFile(m, 0xC3, 11), Bytes({2, 0, 0xC3, 11, 0, 0, 0, 0}));
}

TEST(Encode, FullModelIs21392BytesBackRowFirstThenUpwardsXFastest) {
  model::Model m;
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int x = 0; x < model::kGridWidth; ++x) {
        // The code depends on x and the colour on y, which makes a swap of these two axes visible.
        // The values run from 1 to 18 and from 1 to 11, all within the ranges the decoder accepts,
        // so the same file can be read back.
        model::SetCell(m, x, y, z, static_cast<std::int16_t>(1 + x),
                       static_cast<std::int16_t>(1 + y));
        // The counters are brought up to date by this separate call after the cell is set. The
        // comparisons at the end need it, because they hold FillModel's counters against these.
        model::AddCounts(m, x, y, z);
      }
  const std::string bytes = EncodeModelFile(m, 0, 3);
  // 8 header bytes plus 3564 records of 6 bytes: 8 + 21384 = 21392.
  ASSERT_EQ(bytes.size(), 21392u);
  std::size_t at = 8;
  // The model was filled with z rising, yet the file must start at z 17, so the order comes from
  // the encoder and not from the order of placing. A record starts at 8 + 6 * (x + 18 * (y + 11 *
  // (17 - z))): cell (0, 1, 17) is at 116, (0, 0, 16) at 1196 and the last, (17, 10, 0), at 21386.
  for (int z = 17; z >= 0; --z)
    for (int y = 0; y <= 10; ++y)
      for (int x = 0; x <= 17; ++x, at += 6) {
        ASSERT_EQ(bytes.substr(at, 6), Record(x, y, z, 1 + x, 1 + y)) << x << " " << y << " " << z;
      }
  // And back: the same grid, with exact counters.
  const auto contents = DecodeModelFile(bytes);
  ASSERT_TRUE(contents);
  model::Model back;
  FillModel(back, *contents);
  EXPECT_EQ(back.grid.blockCode, m.grid.blockCode);
  EXPECT_EQ(back.grid.blockColour, m.grid.blockColour);
  EXPECT_EQ(back.counts.ColumnCounts, m.counts.ColumnCounts);
  EXPECT_EQ(back.counts.FrontCounts, m.counts.FrontCounts);
  EXPECT_EQ(back.counts.SideCounts, m.counts.SideCounts);
}

// Through the platform, on a real folder.

TEST_F(FilesTest, SaveWritesTheFileKeepsTheCursorAndNamesTheModel) {
  // This block is placed first but has z 0, so its record must come second in the file, after the
  // one at z 17.
  Put(0, 0, 0, 1151, 4);
  Put(17, 10, 17, 332, 144);
  state_->BackgroundColour = 9;
  state_->carriedByte = 0xAB;
  state_->cursor = {5, 6, 7};
  SaveModel(*state_, platform_, "ROBOT.KBR", "ROBOT");
  EXPECT_EQ(ReadFile("ROBOT.KBR"), Bytes({2, 0, 0xAB, 9, 0, 0, 0, 0}) +
                                       Record(17, 10, 17, 332, 144) + Record(0, 0, 0, 1151, 4));
  EXPECT_EQ(state_->settings.currentModelName, "ROBOT");
  EXPECT_EQ(state_->cursor.x, 5);
  EXPECT_EQ(state_->cursor.y, 6);
  EXPECT_EQ(state_->cursor.z, 7);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"ROBOT.KBR"});  // no temporary file left
  EXPECT_FALSE(AnyFileOpen());
  // The "Saving File" box stays for the caller to remove.
  EXPECT_EQ(testing::TextAt(platform_.GetScreen(), 13, 14, 11, 1, 7), "Saving File");
}

TEST_F(FilesTest, SavingOverALongerFileLeavesOnlyTheNewContent) {
  // Both the old length and the old content would betray a leftover tail: the empty model needs
  // only 8 of these 500 bytes.
  WriteFile("ROBOT.KBR", std::string(500, 'x'));
  SaveModel(*state_, platform_, "ROBOT.KBR", "ROBOT");
  EXPECT_EQ(ReadFile("ROBOT.KBR").size(), 8u);
}

TEST_F(FilesTest, SaveNeverTouchesAUsersFileThatLooksLikeATemporaryOne) {
  // Names the entry field lets the user give, among them the one a save tries first.
  const std::vector<std::string> own = {"ROBOT.$$$", "~KB00000.$$$", "~kb00001.$$$"};
  for (const auto& name : own) WriteFile(name, "mine: " + name);
  Put(2, 3, 4, 7, 8);
  state_->BackgroundColour = 0;
  SaveModel(*state_, platform_, "ROBOT.KBR", "ROBOT");
  for (const auto& name : own) EXPECT_EQ(ReadFile(name), "mine: " + name) << name;
  EXPECT_EQ(ReadFile("ROBOT.KBR"), Bytes({2, 0, 0, 0, 0, 0, 0, 0}) + Record(2, 3, 4, 7, 8));
  // The list is in byte order: '$' comes before 'K', and '~' after the letters, with 'K' before
  // 'k'.
  std::vector<std::string> expected = {"ROBOT.$$$", "ROBOT.KBR", "~KB00000.$$$", "~kb00001.$$$"};
  EXPECT_EQ(FolderNames(), expected);  // nothing of the save's own left behind
  EXPECT_FALSE(AnyFileOpen());
}

TEST_F(FilesTest, LoadFillsTheModelRedrawsAndPutsTheCursorAtTheOrigin) {
  // Byte 1 and bytes 4 to 7 hold values other than zero, which a load must pass over. The two
  // records share x 4 and z 2 at different heights, so the column count for [4][2] must come out
  // as 2.
  WriteFile("ROBOT.KBR", Bytes({2, 1, 0x5A, 12, 9, 9, 9, 9}) + Record(4, 0, 2, 1151, 4) +
                             Record(4, 3, 2, 7, 30));
  state_->cursor = {5, 6, 7};
  LoadModel(*state_, platform_, "ROBOT.KBR");
  EXPECT_EQ(model::CellAt(state_->model, 4, 0, 2), (model::Cell{1151, 4}));
  EXPECT_EQ(model::CellAt(state_->model, 4, 3, 2), (model::Cell{7, 30}));
  EXPECT_EQ(state_->model.counts.ColumnCounts[4][2], 2);
  EXPECT_EQ(state_->BackgroundColour, 12);
  // Palette entry 0 holds 16 plus the background colour, here 28, which shows that the load also
  // applied the colour to the screen and did not just store it.
  EXPECT_EQ(platform_.GetScreen().palette[0], 16 + 12);
  EXPECT_EQ(state_->carriedByte, 0x5A);
  EXPECT_EQ(state_->cursor.x + state_->cursor.y + state_->cursor.z, 0);
  EXPECT_FALSE(AnyFileOpen());

  // The carried byte goes back out unchanged.
  SaveModel(*state_, platform_, "COPY.KBR", "COPY");
  // Byte 1 was 1 in the loaded file and is 0 here: only byte 2 is carried over, while the version
  // and the background are written afresh.
  EXPECT_EQ(ReadFile("COPY.KBR").substr(0, 4), Bytes({2, 0, 0x5A, 12}));
}

// Each invalid file: the error box until Esc, the model, background and carried byte as they
// were, no file open.
class InvalidFile : public FilesTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(InvalidFile, ChangesNothing) {
  Put(1, 1, 1, 5, 40);
  state_->BackgroundColour = 7;
  state_->carriedByte = 3;
  state_->cursor = {2, 3, 4};
  // A full copy, taken before the load, so that grid and counters can be compared afterwards.
  const model::Model before = state_->model;
  WriteFile("BAD.KBR", GetParam().bytes);
  // The keys must be queued before the call, since LoadModel itself waits in the error box. Enter
  // and "x" have to leave the box up; three waits in all prove that each key was asked for and
  // that Esc was the one that ended it.
  frontend_.Keys({"\r", "x", "\x1b"});  // only Esc ends the box
  LoadModel(*state_, platform_, "BAD.KBR");
  EXPECT_TRUE(frontend_.AllTyped());
  ASSERT_EQ(frontend_.seen.size(), 3u);
  const platform::Screen& box = frontend_.seen[0];
  EXPECT_EQ(box.Pixel(64, 88), testing::kErrorBoxColour);
  EXPECT_EQ(testing::TextAt(box, 13, 10, 21, 15, 0), "  INVALID .KBR FILE  ");
  // The pixel lies within the first character cells of the message and must have one of the text's
  // two colours, not that of the box picture.
  EXPECT_TRUE(box.Pixel(8 * 9, 8 * 12) == 15 || box.Pixel(8 * 9, 8 * 12) == 0);
  EXPECT_EQ(state_->model.grid.blockCode, before.grid.blockCode);
  EXPECT_EQ(state_->model.grid.blockColour, before.grid.blockColour);
  EXPECT_EQ(state_->model.counts.ColumnCounts, before.counts.ColumnCounts);
  EXPECT_EQ(state_->BackgroundColour, 7);
  EXPECT_EQ(state_->carriedByte, 3);
  EXPECT_EQ(state_->cursor.x, 2);  // the redraw keeps the cursor where it was
  EXPECT_FALSE(AnyFileOpen());
  EXPECT_EQ(ReadFile("BAD.KBR"), GetParam().bytes);
}

// LastRecordOutside has a good record before the bad one: a loader that filled the model while
// reading would leave a block at (0, 0, 0) behind. Huge holds 60000 / 6 = 10000 whole records, so
// its length is wrong only by being far above the 3564 that fit.
INSTANTIATE_TEST_SUITE_P(
    Files, InvalidFile,
    ::testing::Values(DecodeCase{"Empty", "", false},
                      DecodeCase{"NineBytes", kHeaderV2 + Bytes({1}), false},
                      DecodeCase{"VersionThree", Full(3, Record(0, 0, 0, 1, 1)), false},
                      DecodeCase{"LastRecordOutside",
                                 Full(2, Record(0, 0, 0, 1, 1) + Record(0, 0, 40, 1, 1)), false},
                      DecodeCase{"Background200", Bytes({2, 0, 0, 200, 0, 0, 0, 0}), false},
                      DecodeCase{"Huge", Full(2, std::string(60000, '\0')), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, LoadingAMissingFileRaisesNotFoundAndCreatesNothing) {
  Put(1, 1, 1, 5, 40);
  // A file that cannot be found is raised as an error to the caller, unlike invalid content, which
  // LoadModel reports in its own box. No keys are queued here because no box waits for one.
  EXPECT_EQ(ErrorOf([&] { LoadModel(*state_, platform_, "GONE.KBR"); }),
            platform::kErrorFileNotFound);
  EXPECT_TRUE(FolderNames().empty());
  EXPECT_EQ(model::CellAt(state_->model, 1, 1, 1).blockCode, 5);
  EXPECT_FALSE(AnyFileOpen());
}

TEST_F(FilesTest, FullDiskKeepsTheEarlierFileByteForByte) {
  const fs::path disk = folder_.Path() / "DISK";
  testing::TmpfsMount mount(disk, "size=16k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  const std::string earlier = Full(2, Record(1, 2, 3, 4, 5));
  // The earlier file must be written before the disk is filled, or there would be no room for it.
  WriteFile("DISK/MODEL.KBR", earlier);
  mount.Fill("FILLER");
  platform_.ChangeDirectory("\\DISK");
  Put(0, 0, 0, 1);
  // A name other than the one being saved, so that a name stored before the write had succeeded
  // would show.
  state_->settings.currentModelName = "OTHER";
  state_->cursor = {3, 3, 3};
  EXPECT_EQ(ErrorOf([&] { SaveModel(*state_, platform_, "MODEL.KBR", "MODEL"); }),
            platform::kErrorDiskFull);
  EXPECT_EQ(ReadHostFile(disk / "MODEL.KBR"), earlier);
  // Nothing of the save's own is left: only the model and the filler.
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 2);
  EXPECT_FALSE(AnyFileOpen());
  EXPECT_EQ(state_->settings.currentModelName, "OTHER");
  EXPECT_EQ(state_->cursor.x, 3);
}

TEST_F(FilesTest, ReadOnlyDiskRaisesWriteProtectedAndKeepsTheFile) {
  const fs::path disk = folder_.Path() / "DISK";
  testing::TmpfsMount mount(disk, "size=64k");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  const std::string earlier = Full(2, Record(1, 2, 3, 4, 5));
  // Written while the mount still accepts writes; MakeReadOnly comes after it for that reason.
  WriteFile("DISK/MODEL.KBR", earlier);
  ASSERT_TRUE(mount.MakeReadOnly());
  platform_.ChangeDirectory("\\DISK");
  EXPECT_EQ(ErrorOf([&] { SaveModel(*state_, platform_, "MODEL.KBR", "MODEL"); }),
            platform::kErrorWriteProtected);
  EXPECT_EQ(ReadHostFile(disk / "MODEL.KBR"), earlier);
  EXPECT_FALSE(AnyFileOpen());
  // Reading from it still works.
  LoadModel(*state_, platform_, "MODEL.KBR");
  EXPECT_EQ(model::CellAt(state_->model, 1, 2, 3).blockCode, 4);
}

}  // namespace
}  // namespace kubrant::files
