#pragma once
// The editor itself, run headless with the shipped data files and a script in a fresh folder of
// its own, and the raw screen dumps it writes read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/host_files.h"
#include "tests/support/program_session.h"
#include "tests/support/shipped_data.h"

namespace kubrant::editing::testing {

namespace fs = std::filesystem;

// The shipped data files, or the folder KUBRANT_DATA names (to try data files not yet committed).
inline const fs::path kData = std::getenv("KUBRANT_DATA") != nullptr
                                  ? fs::path(std::getenv("KUBRANT_DATA"))
                                  : support::ShippedData();

// The raw dump of the graphics screen: "G", 64000 colour numbers, 16 palette values.
struct Dump {
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> palette;

  std::uint8_t Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(320 * y + x)]; }
  // The pixels of a rectangle, to compare one part of the screen.
  std::vector<std::uint8_t> Area(int x1, int y1, int x2, int y2) const {
    std::vector<std::uint8_t> out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) out.push_back(Pixel(x, y));
    return out;
  }
  // Everything but a rectangle.
  std::vector<std::uint8_t> Outside(int x1, int y1, int x2, int y2) const {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        if (x < x1 || x > x2 || y < y1 || y > y2) out.push_back(Pixel(x, y));
    return out;
  }
};

inline std::optional<Dump> ReadDump(const std::string& bytes) {
  if (bytes.size() != 1 + 64000 + 16 || bytes[0] != 'G') return std::nullopt;
  Dump d;
  d.pixels.assign(bytes.begin() + 1, bytes.begin() + 64001);
  d.palette.assign(bytes.begin() + 64001, bytes.end());
  return d;
}

// A fresh folder for each session of a test, of this process's own.
inline fs::path SessionFolder() {
  static int sessions = 0;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         ("kubrant-editing-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
          std::to_string(::getpid()) + "-" + std::to_string(++sessions));
}

class Session : public support::ProgramSession {
 public:
  // Runs kubrant in a fresh folder on the script; the dumps it wrote are then read by name.
  explicit Session(const std::string& script)
      : ProgramSession(SessionFolder(), script, kData, KUBRANT_PROGRAM,
                       " KUBRANT_DUMP_AT_END=end.dump") {}
  std::string Output() const { return File("output.txt"); }
  Dump At(const std::string& name) const {
    auto d = ReadDump(File(name));
    EXPECT_TRUE(d.has_value()) << "no graphics dump " << name;
    return d.value_or(Dump{std::vector<std::uint8_t>(64000), std::vector<std::uint8_t>(16)});
  }
};

inline std::string ReadScript(const std::string& name) {
  return support::ReadHostFile(fs::path(KUBRANT_SOURCE_DIR) / "tests" / "editing" / name);
}

#define SKIP_WITHOUT_DATA_FILES()    \
  if (!support::AllDataFiles(kData)) \
  GTEST_SKIP() << "the shipped data files are not all in data/ yet"

}  // namespace kubrant::editing::testing
