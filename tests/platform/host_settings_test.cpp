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
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HostSettings, DrivesParseLettersAndFolders) {
  using Drives = std::map<char, std::string>;
  EXPECT_EQ(HostSettings::ParseDrives("C=/home/me/models;D=/media/usb", "/start"),
            (Drives{{'C', "/home/me/models"}, {'D', "/media/usb"}}));
  EXPECT_EQ(HostSettings::ParseDrives(" a = /x ; b:=rel ;;", "/start"),
            (Drives{{'A', "/x"}, {'B', "/start/rel"}}));
  // Entries that name no letter or no folder are skipped.
  EXPECT_EQ(HostSettings::ParseDrives("CD=/x;1=/y;E=;/z;F", "/start"), Drives{});
  EXPECT_EQ(HostSettings::ParseDrives("C=/a;C=/b", "/start"), (Drives{{'C', "/b"}}));
}

TEST(HostSettings, FromEnvironmentFillsDrivesScaleAndFullscreen) {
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
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'D', "/media/usb"}}));
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.fullscreen);
  }
  for (const char* bad : {"0", "-2", "3x", "", "99"}) {
    ScopedEnv scale("KUBRANT_SCALE", bad);
    EXPECT_FALSE(HostSettings::FromEnvironment().scale.has_value()) << bad;
  }
  {
    ScopedEnv drives("KUBRANT_DRIVES", "nonsense");  // names no drive: the start folder is C:
    ScopedEnv fullscreen("KUBRANT_FULLSCREEN", "0");
    const HostSettings s = HostSettings::FromEnvironment();
    EXPECT_EQ(s.drives, (std::map<char, std::string>{{'C', start}}));
    EXPECT_FALSE(s.fullscreen);
  }
}

}  // namespace
}  // namespace kubrant::platform
