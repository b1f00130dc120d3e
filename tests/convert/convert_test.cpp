// kubrant-convert: each format from a model file, voxel models in, and every kind of bad input
// reported with the file it concerns, with nothing written.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "convert/converter.h"
#include "kubrant/files/model_file.h"
#include "tests/support/host_files.h"
#include "tests/support/model_blocks.h"
#include "tests/support/scratch_folder.h"

namespace kubrant::convert {
namespace {

namespace fs = std::filesystem;
using support::ReadHostFile;

// Each test gets a fresh scratch folder holding one model file of three blocks, HOUSE.KBR. The
// tests call the converter through Run and then judge it by three things: the returned status, the
// text left in err_, and the files found in the folder.
class Convert : public ::testing::Test {
 protected:
  Convert() {
    support::PutBlock(model_, 0, 0, 0, 1, 37);
    support::PutBlock(model_, 1, 0, 0, 1 * 1000 + 183, 97);  // a cube carrying an A
    support::PutBlock(model_, 5, 4, 3, 2, 61);
    kbr_ = folder_.Write("HOUSE.KBR", files::EncodeModelFile(model_, 0, 9));
  }

  // Emptying both streams first means that err_ holds the messages of the latest run alone, so a
  // test that runs the converter several times can't match text from an earlier run.
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunConvert(args, out_, err_);
  }
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }
  // Lists the top level of the folder, subfolders included. Directory order is unspecified, so the
  // names are sorted to let two listings be compared as vectors; capitals come before small
  // letters.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  support::ScratchFolder folder_{"kubrant-convert"};
  model::Model model_;
  fs::path kbr_;
  std::ostringstream out_, err_;
};

// Reads four bytes with the highest first, as PNG stores its numbers: 00 00 01 F4 gives 256 + 244
// = 500. Each char goes through uint8_t because a signed char of 0x80 or more would otherwise
// spread its sign bits over the other bytes. The string must reach at least to at + 3.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(
      static_cast<std::uint8_t>(s[at]) << 24 | static_cast<std::uint8_t>(s[at + 1]) << 16 |
      static_cast<std::uint8_t>(s[at + 2]) << 8 | static_cast<std::uint8_t>(s[at + 3]));
}

// The closing count is 8 case files, the source HOUSE.KBR, and 3 more: house.mtl, SHED.OBJ and
// SHED.MTL. It relies on a file system that tells house.stl from HOUSE.STL, since otherwise the
// two would be one file.
TEST_F(Convert, AModelGoesToEachFormatChosenByTheEnding) {
  const struct {
    std::string name;
    std::string start;  // the format's own first bytes
  } cases[] = {{"house.glb", "glTF"},    {"house.gltf", "{"},   {"house.obj", "# KUBRANT"},
               {"house.stl", "KUBRANT"}, {"house.vox", "VOX "}, {"house.png", "\x89PNG"},
               {"HOUSE.STL", "KUBRANT"}, {"COPY.kbr", "\x02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run({kbr_.string(), Path(c.name)}), kExitOk) << err_.str();
    EXPECT_EQ(err_.str(), "");
    // A file shorter than the expected start yields a shorter substring, which simply compares
    // unequal.
    EXPECT_EQ(ReadHostFile(Path(c.name)).substr(0, c.start.size()), c.start);
  }
  // The .obj's material library lies beside it under its name, and it is named inside.
  EXPECT_NE(ReadHostFile(Path("house.obj")).find("\nmtllib house.mtl\n"), std::string::npos);
  EXPECT_NE(ReadHostFile(Path("house.mtl")).find("newmtl colour_11\nKd 0.0000 0.0000 0.0000"),
            std::string::npos);
  // The case of the output's ending carries over to the material library, both in its file name
  // and in the mtllib line.
  ASSERT_EQ(Run({kbr_.string(), Path("SHED.OBJ")}), kExitOk);
  EXPECT_NE(ReadHostFile(Path("SHED.OBJ")).find("\nmtllib SHED.MTL\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("SHED.MTL")));
  // A model copied to a model is the same model.
  EXPECT_EQ(ReadHostFile(Path("COPY.kbr")), ReadHostFile(kbr_));
  // Nothing but the files asked for is left behind.
  EXPECT_EQ(Files().size(), std::size(cases) + 1 + 3);
}

// The two runs also place their option before and after the file names, so both orders have to be
// accepted.
TEST_F(Convert, TheWidthAndVoxelOptionsShapeTheirFormats) {
  ASSERT_EQ(Run({"--width", "500", kbr_.string(), Path("a.png")}), kExitOk) << err_.str();
  const std::string png = ReadHostFile(Path("a.png"));
  // Offset 16 skips the 8-byte PNG signature, the chunk's 4-byte length and its 4-byte type.
  EXPECT_EQ(BigEndian(png, 16), 500u);  // the IHDR chunk's width
  ASSERT_EQ(Run({kbr_.string(), Path("a.vox"), "--voxels", "3"}), kExitOk) << err_.str();
  const std::string vox = ReadHostFile(Path("a.vox"));
  // A .vox chunk has a 4-byte tag, then two 4-byte sizes, its own content and its children, so the
  // content starts 12 bytes after the tag.
  const std::size_t size = vox.find("SIZE") + 12;
  // The dimensions are 4-byte numbers with the lowest byte first. 18 * 3 = 54 and 11 * 3 = 33 both
  // fit in that first byte, so reading one byte is enough. Offset 8 is the third dimension, z,
  // which points up in a .vox file.
  EXPECT_EQ(static_cast<std::uint8_t>(vox[size]), 18 * 3);
  EXPECT_EQ(static_cast<std::uint8_t>(vox[size + 8]), 11 * 3);
}

TEST_F(Convert, AVoxelModelComesInAsAModelFile) {
  // Two voxels made here by hand: one at the corner, one 3 along, 2 up (z) and 1 deep (y).
  std::string vox = "VOX ";
  // Appends a 32-bit number lowest byte first, the byte order of .vox files, whatever the order of
  // the host.
  auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) vox += static_cast<char>(v >> (8 * i));
  };
  put(150);
  vox += "MAIN";
  put(0);
  // The size of MAIN's children: the SIZE chunk is a 12-byte header and 12 bytes of dimensions, 24
  // in all; the XYZI chunk is a 12-byte header, a 4-byte count and two voxels of 4 bytes. That
  // makes 48, and it must change with the voxels below.
  put(24 + 12 + 4 + 8);
  vox += "SIZE";
  put(12);
  put(0);
  put(4), put(4), put(4);
  vox += "XYZI";
  put(4 + 8);
  put(0);
  put(2);
  // Two voxels as x, y, z and colour index. A braced list is used because it appends the zero
  // bytes, where a plain string literal would end at the first one.
  vox += {0, 0, 0, 1, 3, 1, 2, 1};
  folder_.Write("in.vox", vox);
  ASSERT_EQ(Run({Path("in.vox"), Path("OUT.KBR")}), kExitOk) << err_.str();
  const auto contents = files::DecodeModelFile(ReadHostFile(Path("OUT.KBR")));
  ASSERT_TRUE(contents);
  ASSERT_EQ(contents->records.size(), 2u);
  model::Model m;
  files::FillModel(m, *contents);
  EXPECT_EQ(model::CellAt(m, 0, 0, 0).blockCode, 1);
  // The voxel (3, 1, 2) arrives at cell (3, 2, 1): height is z in the .vox file but y in the
  // model, so the two axes change places.
  EXPECT_EQ(model::CellAt(m, 3, 2, 1).blockCode, 1);
  EXPECT_EQ(contents->backgroundColour, 7);

  // Too large for the grid: refused, and with --fit scaled down and said so.
  std::string big = vox;
  // Only the lowest byte of the width is replaced, turning 4 into 100, and the file keeps its
  // length and chunk sizes.
  big[big.find("SIZE") + 12] = 100;
  // From the tag, 16 bytes skip the tag, two sizes and the voxel count; 4 more skip the first
  // voxel and land on the second one's x. At 90 it lies within the stated width of 100 but beyond
  // the grid's last column, 17.
  big[big.find("XYZI") + 16 + 4] = 90;  // the second voxel 90 across
  folder_.Write("big.vox", big);
  EXPECT_EQ(Run({Path("big.vox"), Path("BIG.KBR")}), kExitFailed);
  EXPECT_NE(err_.str().find("big.vox"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("--fit"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(Path("BIG.KBR")));
  ASSERT_EQ(Run({Path("big.vox"), Path("BIG.KBR"), "--fit"}), kExitOk) << err_.str();
  // Scaling down is a success that still leaves a message in err_, so a status of kExitOk doesn't
  // imply an empty err_.
  EXPECT_NE(err_.str().find("scaled down"), std::string::npos) << err_.str();
}

TEST_F(Convert, BadInputIsReportedWithItsFileAndNothingIsWritten) {
  // The explicit lengths here keep the zero bytes, at which a string built from the bare literal
  // would stop.
  folder_.Write("SHORT.KBR", std::string("\x02\x00\x00\x07", 4));
  folder_.Write("BADVER.KBR", std::string("\x05\x00\x00\x07\x00\x00\x00\x00", 8));
  // These 12 bytes are the magic, the version 150 and the tag MAIN, so the file ends before the
  // chunk's two sizes.
  folder_.Write("bad.vox", std::string("VOX \x96\x00\x00\x00MAIN", 12));
  folder_.Write("notes.txt", "hello");
  folder_.Write("afile", "x");
  fs::create_directory(folder_.Path() / "DIR.KBR");
  const std::string out = Path("out.png");
  // kExitUsage covers what the command line alone shows to be wrong, endings included: notes.txt
  // exists, yet its ending is refused. kExitFailed covers endings that are accepted but whose
  // files can't be read, decoded or written.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{}, kExitUsage, "give the file to read and the file to write"},
      {{kbr_.string()}, kExitUsage, "give the file"},
      {{kbr_.string(), out, "--frobnicate"}, kExitUsage, "unknown option --frobnicate"},
      {{kbr_.string(), out, "--width", "abc"}, kExitUsage, "--width takes a whole number"},
      {{kbr_.string(), out, "--width", "8"}, kExitUsage, "from 16 to 16384"},
      {{kbr_.string(), out, "--voxels", "15"}, kExitUsage, "--voxels takes"},
      {{kbr_.string(), out, "--voxels"}, kExitUsage, "--voxels needs a number"},
      {{Path("notes.txt"), out}, kExitUsage, "notes.txt: cannot be read"},
      {{kbr_.string(), Path("out.fbx")}, kExitUsage, "out.fbx: unknown format \".fbx\""},
      {{Path("GONE.KBR"), out}, kExitFailed, "GONE.KBR: cannot read"},
      {{Path("DIR.KBR"), out}, kExitFailed, "DIR.KBR: is a folder"},
      {{Path("SHORT.KBR"), out},
       kExitFailed,
       "SHORT.KBR: not a KUBRANT model: its length, 4 bytes"},
      {{Path("BADVER.KBR"), out},
       kExitFailed,
       "BADVER.KBR: not a KUBRANT model: its format version is 5"},
      {{Path("bad.vox"), out}, kExitFailed, "bad.vox: damaged .vox file"},
      {{kbr_.string(), Path("nowhere/out.stl")}, kExitFailed, "cannot write"},
      {{kbr_.string(), Path("afile/out.stl")}, kExitFailed, "afile/out.stl"},
  };
  // Taken after all the bad inputs are in place, so a later difference can only come from a run.
  const std::vector<std::string> before = Files();
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(c.args), c.status);
    EXPECT_NE(err_.str().find("kubrant-convert: "), std::string::npos);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_EQ(Files(), before) << "a file was written";
  }
}

// The same output name is used for a failure and then a success: the first must keep the old
// bytes, and the second must replace them. The final listing also shows that neither run left a
// temporary file behind.
TEST_F(Convert, AFailedConversionLeavesTheOldFileWhole) {
  folder_.Write("old.glb", "the old model");
  folder_.Write("BROKEN.KBR", std::string("\x02\x00\x00\x07\x00\x00\x00\x00\x01", 9));
  EXPECT_EQ(Run({Path("BROKEN.KBR"), Path("old.glb")}), kExitFailed);
  EXPECT_EQ(ReadHostFile(Path("old.glb")), "the old model");
  ASSERT_EQ(Run({kbr_.string(), Path("old.glb")}), kExitOk);
  EXPECT_EQ(ReadHostFile(Path("old.glb")).substr(0, 4), "glTF");
  EXPECT_EQ(Files(), (std::vector<std::string>{"BROKEN.KBR", "HOUSE.KBR", "old.glb"}));
}

TEST_F(Convert, TheProgramSaysHowToUseItAndEndsWithItsStatus) {
  // Runs the built program through the shell, with its output and errors together in the file log.
  // Each run overwrites log, so it has to be read before the next call. Paths inside args must be
  // quoted by the caller.
  auto status = [&](const std::string& args) {
    const std::string command = "'" KUBRANT_CONVERT "' " + args + " > '" + Path("log") + "' 2>&1";
    const int s = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. A program ended by a signal
    // gives -1, which equals no exit code because those run from 0 to 255.
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  };
  EXPECT_EQ(status("--help"), kExitOk);
  EXPECT_NE(ReadHostFile(Path("log")).find("usage: kubrant-convert IN OUT"), std::string::npos);
  EXPECT_EQ(status("'" + kbr_.string() + "' '" + Path("x.glb") + "'"), kExitOk);
  EXPECT_EQ(ReadHostFile(Path("x.glb")).substr(0, 4), "glTF");
  EXPECT_EQ(status("'" + Path("GONE.KBR") + "' '" + Path("x.stl") + "'"), kExitFailed);
  EXPECT_NE(ReadHostFile(Path("log")).find("GONE.KBR: cannot read"), std::string::npos);
  EXPECT_EQ(status("a.kbr"), kExitUsage);
}

}  // namespace
}  // namespace kubrant::convert
