// Saving over what a name already is: a file keeps its permission bits, a link keeps leading to
// the file that now holds the new model, a name that is no model file (a FIFO, a folder, a
// read-only file) is refused before anything is written, and a save killed at any moment leaves
// nothing behind once the next save has run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "kubrant/files/model_file.h"
#include "kubrant/shell/error_trap.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "tests/support/keys.h"

namespace kubrant::files {
namespace {

namespace fs = std::filesystem;
using support::ErrorOf;
using testing::FilesTest;
using testing::ReadHostFile;

class SaveOver : public FilesTest {
 protected:
  SaveOver() {
    Put(1, 2, 3, 7, 40);
    Put(4, 0, 9, 12, 5);
    state_->BackgroundColour = 6;
  }
  std::string Saved() const { return EncodeModelFile(state_->model, 0, 6); }
  void Save(const std::string& fileName = "MODEL.KBR") {
    SaveModel(*state_, platform_, fileName, fileName.substr(0, fileName.size() - 4));
  }
  mode_t Mode(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(HostPath(name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }
  // Every name in the folder and in its folders below, as relative paths.
  std::vector<std::string> AllNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder_.Path()))
      names.push_back(e.path().lexically_relative(folder_.Path()).string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveOver, TheNewFileGetsTheOldFilesPermissionBits) {
  for (const mode_t mode : {0600, 0640, 0604, 0775}) {
    SCOPED_TRACE(mode);
    WriteFile("MODEL.KBR", "old");
    fs::permissions(HostPath("MODEL.KBR"), static_cast<fs::perms>(mode));
    Save();
    EXPECT_EQ(ReadFile("MODEL.KBR"), Saved());
    EXPECT_EQ(Mode("MODEL.KBR"), mode);
  }
  // A new file is made as any new file is, by the user's file-creation mask.
  const mode_t mask = ::umask(022);
  Save("FRESH.KBR");
  ::umask(mask);
  EXPECT_EQ(Mode("FRESH.KBR"), 0644u);
  EXPECT_EQ(AllNames(), (std::vector<std::string>{"FRESH.KBR", "MODEL.KBR"}));
}

// The link stays as it is; the file it leads to, in another folder of the drive, holds the new
// model, and neither folder holds anything else.
TEST_F(SaveOver, ALinkIsFollowedAndTheFileItLeadsToReplaced) {
  WriteFile("STORE/REAL.KBR", "old");
  fs::permissions(HostPath("STORE/REAL.KBR"), static_cast<fs::perms>(0600));
  fs::create_symlink("STORE/REAL.KBR", HostPath("MODEL.KBR"));
  Save();
  ASSERT_TRUE(fs::is_symlink(HostPath("MODEL.KBR")));
  EXPECT_EQ(fs::read_symlink(HostPath("MODEL.KBR")), "STORE/REAL.KBR");
  EXPECT_EQ(ReadFile("STORE/REAL.KBR"), Saved());
  EXPECT_EQ(Mode("STORE/REAL.KBR"), 0600u);
  EXPECT_EQ(AllNames(), (std::vector<std::string>{"MODEL.KBR", "STORE", "STORE/REAL.KBR"}));
  EXPECT_FALSE(AnyFileOpen());
}

struct NotAModelFile {
  const char* name;
  void (*make)(const fs::path& at);
};

// Each is refused with "write protected" before anything is written: the name stays what it
// was and nothing new appears beside it.
TEST_F(SaveOver, ANameThatIsNoModelFileIsRefusedAndNothingWritten) {
  const NotAModelFile cases[] = {
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a read-only file",
       [](const fs::path& at) {
         support::WriteHostFile(at, "old");
         fs::permissions(at, static_cast<fs::perms>(0444));
       }},
      {"a link to a FIFO",
       [](const fs::path& at) {
         ASSERT_EQ(::mkfifo((at.parent_path() / "PIPE").c_str(), 0644), 0);
         fs::create_symlink("PIPE", at);
       }},
  };
  for (const NotAModelFile& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(folder_.Path())) fs::remove_all(e.path());
    c.make(HostPath("MODEL.KBR"));
    const std::vector<std::string> before = AllNames();
    state_->settings.currentModelName = "OTHER";
    EXPECT_EQ(ErrorOf([&] { Save(); }), platform::kErrorWriteProtected);
    EXPECT_EQ(AllNames(), before);
    EXPECT_EQ(state_->settings.currentModelName, "OTHER");
    if (fs::is_regular_file(HostPath("MODEL.KBR"))) {
      EXPECT_EQ(ReadFile("MODEL.KBR"), "old");
    }
    EXPECT_FALSE(AnyFileOpen());
  }
}

// Through the file menu: the picker does not list a FIFO, so no overwrite question is asked;
// the save is refused with the write-protected box and the menu is back.
TEST_F(SaveOver, SavingOverAFifoFromTheMenuShowsWriteProtected) {
  using namespace support::keys;
  ASSERT_EQ(::mkfifo(HostPath("PIPE.KBR").c_str(), 0644), 0);
  frontend_.Keys({kDown, kEnter, kDel, kDel, kDel, kDel, kDel, kDel, kDel, kDel});
  frontend_.Type("PIPE");
  frontend_.Keys({kEnter, kEsc, kEsc});
  shell::FileMenuCommand(*state_, platform_);
  EXPECT_TRUE(frontend_.AllTyped());
  const platform::Screen& box = frontend_.seen.at(frontend_.seen.size() - 2);
  EXPECT_EQ(testing::TextAt(box, 13, 10, 21, 4, 7), "DISK WRITE PROTECTED.");
  EXPECT_EQ(testing::TextAt(frontend_.seen.back(), 2, 5, 10, 4, 7), "FILE  MENU");
  EXPECT_TRUE(fs::is_fifo(HostPath("PIPE.KBR")));
  EXPECT_EQ(AllNames(), std::vector<std::string>{"PIPE.KBR"});
}

// kill -9 at random moments of saves running one after another, on a real disk, with unnamed
// new files and with named ones: the model file is always whole, at most one file of the save's
// own is left, and the next save clears it away.
class KilledSave : public SaveOver, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledSave, LeavesNothingBehindOnceTheNextSaveHasRun) {
  const fs::path disk = HostPath("DISK");
  testing::TmpfsMount mount(disk, "size=1m");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << mount.Why() << ")";
  platform_.ChangeDirectory("\\DISK");
  const bool named = GetParam();
  platform_.Files().UseNamedTemporaries(named);
  Save();
  const std::string model = ReadHostFile(disk / "MODEL.KBR");
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(disk)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  };

  std::mt19937 random(11);
  int leftovers = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save after save, each with another background colour, until killed.
      for (int i = 0; i < 200000; ++i) {
        state_->BackgroundColour = static_cast<std::int16_t>(i % 16);
        try {
          Save();
        } catch (...) {
          ::_exit(3);
        }
      }
      ::_exit(0);
    }
    ::usleep(300 + random() % 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saves ended by themselves: " << status;

    const std::vector<std::string> now = names();
    ASSERT_TRUE(std::count(now.begin(), now.end(), "MODEL.KBR") == 1);
    const std::string bytes = ReadHostFile(disk / "MODEL.KBR");
    // Whole: this model, in any of the background colours.
    EXPECT_TRUE(bytes.size() == model.size() &&
                bytes.compare(4, std::string::npos, model, 4) == 0 && DecodeModelFile(bytes));
    EXPECT_LE(now.size(), 2u);
    for (const auto& n : now) {
      if (n != "MODEL.KBR") {
        EXPECT_TRUE(n.starts_with(platform::kReplacementPrefix)) << n;
        ++leftovers;
      }
    }
    Save();
    EXPECT_EQ(names(), std::vector<std::string>{"MODEL.KBR"});
    if (::testing::Test::HasFailure()) return;
  }
  // A named new file lives through most of a save, so some kills must have found one.
  if (named) {
    EXPECT_GT(leftovers, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(NewFiles, KilledSave, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

}  // namespace
}  // namespace kubrant::files
