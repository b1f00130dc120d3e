// Host settings read from the environment.
#include "kubrant/toolkit/platform/host_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kubrant::platform {
namespace {

// Sets a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // A null value unsets the variable for the scope. The old value is copied into a string because
  // a later setenv or unsetenv may invalidate what getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that was not set before is unset again, not set to an empty text, since the two
    // are different states to getenv.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HostSettings, DrivesParseLettersAndFolders) {
  using Drives = std::map<char, std::string>;
  EXPECT_EQ(HostSettings::ParseDrives("C=/home/me/models;D=/media/usb", "/start"),
            (Drives{{'C', "/home/me/models"}, {'D', "/media/usb"}}));
  // One value covers the loose spellings: spaces round each part are dropped, a small letter is
  // raised, a colon may follow the letter, empty entries are skipped, and the relative "rel" is
  // joined to the start folder as "/start/rel".
  EXPECT_EQ(HostSettings::ParseDrives(" a = /x ; b:=rel ;;", "/start"),
            (Drives{{'A', "/x"}, {'B', "/start/rel"}}));
  EXPECT_EQ(HostSettings::ParseDrives("", "/start"), Drives{});
}

// A value that cannot be meant as it stands is refused, with the entry and what is wrong.
TEST(HostSettings, MalformedDrivesAreRefusedSayingWhatIsWrong) {
  const struct {
    const char* value;
    const char* says;
  } cases[] = {{"nonsense", "\"nonsense\" has no \"=\""},
               {"C=/a;CD=/x", "\"CD=/x\" does not start with a drive letter"},
               {"1=/y", "\"1=/y\" does not start with a drive letter"},
               {"=/z", "\"=/z\" does not start with a drive letter"},
               {"E=", "\"E=\" names no folder"},
               {"C=/a;c=/b", "\"c=/b\" gives a drive a second folder"}};
  for (const auto& c : cases) {
    try {
      HostSettings::ParseDrives(c.value, "/start");
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining entries are still
      // tried.
      ADD_FAILURE() << c.value << " was taken";
    } catch (const HostSettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      // rfind with position 0 can match only at the very start, so this checks that the message
      // opens with the variable's name.
      EXPECT_EQ(std::string(e.what()).rfind("KUBRANT_DRIVES: ", 0), 0u) << e.what();
    }
  }
}

TEST(HostSettings, FromEnvironmentFillsDrivesScaleAndFullscreen) {
  // The default for drive C: is the process's current folder, so the expected value is taken from
  // there too.
  const std::string start = std::filesystem::current_path().string();
  {
    ScopedEnv drives("KUBRANT_DRIVES", nullptr);
    ScopedEnv scale("KUBRANT_SCALE", nullptr);
    ScopedEnv fullscreen("KUBRANT_FULLSCREEN", nullptr);
    const HostSettings s = HostSettings::FromEnvironment();
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'C', start}}));
    EXPECT_FALSE(s.scale.has_value());
    EXPECT_FALSE(s.fullscreen);
  }
  {
    ScopedEnv drives("KUBRANT_DRIVES", "D=/media/usb");
    ScopedEnv scale("KUBRANT_SCALE", "3");
    ScopedEnv fullscreen("KUBRANT_FULLSCREEN", "yes");
    const HostSettings s = HostSettings::FromEnvironment();
    // Drive C: stays the start folder beside the drives the value names.
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'C', start}, {'D', "/media/usb"}}));
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
  }
  // A bad scale is dropped and leaves the setting empty, while a malformed drive list throws. "3x"
  // shows that the whole text must be a number, and "99" that there is an upper limit.
  for (const char* bad : {"0", "-2", "3x", "", "99"}) {
    ScopedEnv scale("KUBRANT_SCALE", bad);
    EXPECT_FALSE(HostSettings::FromEnvironment().scale.has_value()) << bad;
  }
  {
    // The blank entry after the semicolon is skipped, not refused as one without "=".
    ScopedEnv drives("KUBRANT_DRIVES", "C=/elsewhere; ");  // only a value naming C moves it
    ScopedEnv fullscreen("KUBRANT_FULLSCREEN", "0");
    const HostSettings s = HostSettings::FromEnvironment();
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'C', "/elsewhere"}}));
    EXPECT_FALSE(s.fullscreen);
  }
  {
    ScopedEnv drives("KUBRANT_DRIVES", "nonsense");
    EXPECT_THROW(HostSettings::FromEnvironment(), HostSettingsError);
  }
}

}  // namespace
}  // namespace kubrant::platform
