// The editor's command line and the host's drive setting come from outside. The first byte picks
// which one gets the rest of the input: the command line goes through the option readers and the
// whole start-up; the drive text through its parser and the file layer built on it. Options stay
// in their ranges, a model named at start is one that is there, and nothing crashes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/shell/startup.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/platform.h"
#include "tests/support/headless.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace kubrant;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A drive with two models and a folder, made once and removed at exit.
const std::filesystem::path& Drive() {
  static const struct Models {
    Models() {
      for (const char* name : {"ROBOT.KBR", "A.KBR", "SUB/TOWER.KBR"}) {
        folder.Write(name, std::string(8, '\0'));
      }
    }
    support::ScratchFolder folder{"kubrant-fuzz-command-line"};
  } drive;
  return drive.folder.Path();
}

void CommandLine(std::string_view arguments) {
  const std::string options = shell::OptionText(arguments);
  Check(options.find(' ') == std::string::npos);
  Check(shell::MouseThresholdOption(options) >= 0);
  if (const auto name = shell::ModelFileOption(options))
    Check(name->find(".KBR") != std::string::npos);
  const PrinterType type = shell::PrinterTypeOption(options);
  Check(type == PrinterType::Ibm || type == PrinterType::Epson || type == PrinterType::None);

  support::EndOnIdleFrontend frontend;
  platform::Platform platform(frontend, support::HeadlessOn(Drive()), std::string(arguments));
  auto state = std::make_unique<ProgramState>();
  try {
    shell::StartUp(*state, platform);
  } catch (const platform::ProgramExit&) {
    return;
  }
  const Settings& s = state->settings;
  Check(s.mouseThreshold >= 0 && s.negativeMouseThreshold == -s.mouseThreshold);
  Check(s.loadAtStart == 0 || s.loadAtStart == 1);
  if (s.loadAtStart == 1) {
    // Only a name the directory search gives back exactly: a file in the current directory.
    Check(s.currentFileName.find_first_of("\\:") == std::string::npos);
    Check(!platform.FindFirst(s.currentFileName).empty());
  }
}

void Drives(std::string_view text) {
  std::map<char, std::string> drives;
  try {
    drives = platform::HostSettings::ParseDrives(text, "/nonexistent-start");
  } catch (const platform::HostSettingsError&) {
    return;  // refused with its reason, as the program refuses to start
  }
  for (const auto& [letter, folder] : drives) {
    Check(letter >= 'A' && letter <= 'Z');
    Check(!folder.empty());
  }
  platform::HostSettings settings;
  settings.drives = drives;
  platform::DosFiles files(settings);
  try {
    files.FindFirst("*.*");
    files.ChangeDrive("C:");
    files.CurrentDirectory();
  } catch (const platform::PlatformError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    CommandLine(rest);
  } else {
    Drives(rest);
  }
  return 0;
}
