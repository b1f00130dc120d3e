/*
 * Opens the manual viewer, and once the help viewer, on a text screen and feeds it scripted keys.
 * Keys and Then queue keys and checks in order; nothing happens until the viewer is opened and
 * reads them, so a check sees the screen left by the keys queued before it. The line table is
 * filled directly or loaded from a document in a scratch folder, and both ways leave the end index
 * one past the last line. A script has to finish with the Esc that closes the viewer.
 */
#include "kubrant/help/manual_viewer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "kubrant/help/help_viewer.h"
#include "kubrant/shell/data_files.h"
#include "tests/support/host_files.h"
#include "tests/support/shipped_data.h"

namespace kubrant::help::testing {
namespace {

const std::string kTitleLine = "                             KUBRANT User's Manual";
const std::string kKeysLine =
    "         Esc-Exit Manual    Up    Down    PgUp    PgDown    Home    End";

struct Manual : Viewer {
  explicit Manual(platform::HostSettings settings = {}) : Viewer(std::move(settings)) {
    platform.SetTextMode();
  }
  // A manual of `lines` lines "line 1", "line 2", ... as the loader leaves it.
  void Lines(int lines) {
    // Lines are numbered from 1, so entry 0 stays empty. Clearing the whole table keeps text of a
    // longer manual from showing below a shorter one.
    for (auto& line : state.manualLines) line.clear();
    for (int n = 1; n <= lines; ++n)
      state.manualLines[static_cast<std::size_t>(n)] = "line " + std::to_string(n);
    state.manualEnd = static_cast<std::int16_t>(lines + 1);
  }
  void Run() {
    // InputRanOut means the viewer still wanted a key after the script's end, so a missed Esc is
    // reported as a failure with its own message.
    try {
      ShowManual(state, platform);
    } catch (const InputRanOut&) {
      FAIL() << "the manual did not close";
    }
    EXPECT_TRUE(frontend.steps.empty()) << "the viewer closed before its last step";
  }
  // Rows 1..22 show lines T + 1 .. T + 22 of the table (empty past the last line).
  void ExpectShown(int top, int lastLine) {
    EXPECT_EQ(state.manualTopLine, top);
    for (int r = 1; r <= kManualRows; ++r) {
      const int n = top + r;
      EXPECT_EQ(Row(r), n <= lastLine ? "line " + std::to_string(n) : "") << "row " << r;
    }
  }
};

TEST_F(Manual, DrawsTwoBottomLinesAnd22RowsInYellow) {
  Lines(100);
  Then([&] {
    EXPECT_EQ(Row(24), kTitleLine);
    EXPECT_EQ(Row(25), kKeysLine);
    EXPECT_TRUE(RowAttribute(24, kBarAttribute));
    EXPECT_TRUE(RowAttribute(25, kBarAttribute));
    for (int r = 1; r <= kManualRows; ++r) EXPECT_TRUE(RowAttribute(r, kManualAttribute)) << r;
    EXPECT_EQ(Row(23), "");
    ExpectShown(0, 100);
  });
  Keys({keys::kEsc});
  Run();
  EXPECT_EQ(platform.GetScreen().mode, platform::VideoMode::Text);
}

struct ScrollCase {
  int from;
  std::string key;
  const char* name;
  int top;
};

TEST_F(Manual, KeysMoveTheTopLineWithinItsLimits) {
  Lines(100);  // E = 101, so the greatest top line is 79
  // A page is 22 lines, and the result is held between 0 and 79: 10 + 22 = 32, 70 + 22 = 92 stops
  // at 79, and 10 - 22 stops at 0.
  const std::vector<ScrollCase> cases = {
      {0, keys::kDown, "Down", 1},   {79, keys::kDown, "Down at the end", 79},
      {5, keys::kUp, "Up", 4},       {0, keys::kUp, "Up at the top", 0},
      {10, keys::kPgDn, "PgDn", 32}, {70, keys::kPgDn, "PgDn from 70", 79},
      {79, keys::kPgUp, "PgUp", 57}, {10, keys::kPgUp, "PgUp near the top", 0},
      {50, keys::kHome, "Home", 0},  {0, keys::kEnd, "End", 79},
      {30, "x", "another key", 30},  {30, "\r", "Enter", 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state.manualTopLine = static_cast<std::int16_t>(c.from);
    Keys({c.key});
    Then([&] { ExpectShown(c.top, 100); });
    Keys({keys::kEsc});
    Run();
  }
}

TEST_F(Manual, EndOfA100LineManualShowsTheLastLineOnRow21) {
  Lines(100);
  Keys({keys::kEnd});
  Then([&] {
    EXPECT_EQ(Row(1), "line 80");
    EXPECT_EQ(Row(21), "line 100");
    EXPECT_EQ(Row(22), "");
  });
  Keys({keys::kDown});
  Then([&] { ExpectShown(79, 100); });
  Keys({keys::kEsc});
  Run();
}

// With E = 11, E - 22 gives -11, so the greatest top line has to be held at 0.
TEST_F(Manual, ATenLineManualNeverScrolls) {
  Lines(10);
  for (const auto& key :
       {keys::kDown, keys::kPgDn, keys::kEnd, keys::kUp, keys::kPgUp, keys::kHome}) {
    Keys({key});
    Then([&] { ExpectShown(0, 10); });
  }
  Keys({keys::kEsc});
  Run();
}

TEST_F(Manual, TheTopLineIsKeptBetweenOpeningsFromHelp) {
  Lines(100);
  state.helpPages[1] = "help";
  state.settings.helpPageNumber = 1;
  Keys({keys::kF1, keys::kPgDn});
  for (int i = 0; i < 18; ++i) Keys({keys::kDown});
  Keys({keys::kEsc});
  Then([&] { EXPECT_EQ(Row(1), "help"); });
  Keys({keys::kF1});
  Then([&] { ExpectShown(40, 100); });
  Keys({keys::kEsc, keys::kEsc});
  try {
    ShowHelp(state, platform);
  } catch (const InputRanOut&) {
    FAIL() << "help did not close";
  }
  EXPECT_TRUE(frontend.steps.empty());
  EXPECT_EQ(state.manualTopLine, 40);
}

TEST_F(Manual, LongLinesAreCutAtColumn80AndLeaveNothingBehind) {
  Lines(30);
  state.manualLines[1] = std::string(300, 'L');
  state.manualLines[2] = std::string(78, 'M');
  // Uncut, 200 characters would run through row 23 and 40 columns into the title on row 24.
  state.manualLines[22] = std::string(200, 'W');  // on row 22, just above the bottom lines
  Then([&] {
    EXPECT_EQ(Row(1), std::string(80, 'L'));
    EXPECT_EQ(Row(2), std::string(78, 'M'));
    EXPECT_EQ(Row(22), std::string(80, 'W'));
    EXPECT_EQ(Row(23), "");
    EXPECT_EQ(Row(24), kTitleLine);
    EXPECT_EQ(Row(25), kKeysLine);
  });
  Keys({keys::kDown, keys::kDown});
  // The short line that follows shows alone, without the longer line's end beside it.
  Then([&] { EXPECT_EQ(Row(1), "line 3"); });
  Keys({keys::kEsc});
  Run();
}

// ---- through the loader -----------------------------------------------------------------------

struct LoadedManual : Manual {
  LoadedManual() : Manual(Settings()) {}
  ~LoadedManual() override { std::filesystem::remove_all(Folder()); }
  // The test name and process id give the same path on each call within a test, and keep test
  // processes running side by side apart.
  static std::filesystem::path Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           ("kubrant-help-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
  }
  // Static because it runs to build the base constructor's argument. It also makes the folder,
  // which therefore exists before the viewer is set up.
  static platform::HostSettings Settings() {
    std::filesystem::create_directories(Folder());
    platform::HostSettings s;
    s.dataFolder = Folder().string();
    s.drives['C'] = Folder().string();
    return s;
  }
  void Load(const std::string& document) {
    // The temporary stream closes at the end of this statement, so the whole document is written
    // out before the loader reads it. Binary mode keeps the line ends as given.
    std::ofstream(Folder() / "KUBRANT.DOC", std::ios::binary) << document;
    shell::LoadManual(state, platform);
  }
  static std::string Numbered(int lines) {
    std::string d;
    for (int n = 1; n <= lines; ++n) d += "line " + std::to_string(n) + "\r\n";
    return d;
  }
};

TEST_F(LoadedManual, TheEndIndexCountsTheLinesRead) {
  // The index is the number of lines plus 1, counting blank lines and a last line without a line
  // end: four lines give 5. A document of 2000 lines stops at 1601.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 1},
      {"one\r\ntwo\r\n\r\n\r\n", 5},
      {"no line end", 2},
      {Numbered(1599), 1600},
      {Numbered(2000), 1601},
  };
  for (const auto& [document, end] : cases) {
    Load(document);
    EXPECT_EQ(state.manualEnd, end) << document.size() << " bytes";
  }
}

TEST_F(LoadedManual, ATabShowsAsFourSpaces) {
  // A tab becomes four spaces wherever it stands; a move to the next multiple of four would leave
  // three after the A.
  Load("A\tB\r\n\tindented\r\n");
  Then([&] {
    EXPECT_EQ(Row(1), "A    B");
    EXPECT_EQ(Row(2), "    indented");
  });
  Keys({keys::kEsc});
  Run();
}

TEST_F(LoadedManual, TheLastScreenOfAnOverlongDocumentStaysInTheTable) {
  Load(Numbered(2000));
  Keys({keys::kEnd});
  // T = 1601 - 22; row 22 would be entry 1601, one past the table: it shows empty.
  Then([&] {
    EXPECT_EQ(state.manualTopLine, 1579);
    // Entry 1579 + 20 = 1599 is the last with text; entry 1600, on row 21, is empty although the
    // end index counts it.
    EXPECT_EQ(Row(20), "line 1599");
    EXPECT_EQ(Row(21), "");
    EXPECT_EQ(Row(22), "");
  });
  Keys({keys::kEsc});
  Run();
}

TEST_F(LoadedManual, TheShippedManualScrollsToItsLastLine) {
  Load(support::ReadHostFile(support::ShippedData() / "KUBRANT.DOC"));
  ASSERT_GT(state.manualEnd, kManualRows + 1);
  const int last = state.manualEnd - 1;
  Keys({keys::kEnd});
  Then([&] {
    EXPECT_EQ(state.manualTopLine, state.manualEnd - kManualRows);
    std::string expected = state.manualLines[static_cast<std::size_t>(last)].substr(0, 80);
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    // Line E - 1 under top line E - 22 falls on row 21, whatever the manual's length.
    EXPECT_EQ(Row(21), expected);
  });
  Keys({keys::kEsc});
  Run();
}

}  // namespace
}  // namespace kubrant::help::testing
