#include "tests/soak/soak_run.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kubrant/files/model_file.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/cursor.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/program_state.h"
#include "kubrant/shell/data_files.h"
#include "kubrant/shell/main_loop.h"
#include "kubrant/shell/startup.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/script.h"
#include "tests/support/headless.h"
#include "tests/support/host_files.h"
#include "tests/support/paced_frontend.h"
#include "tests/support/random_model.h"

namespace kubrant::soak {
namespace {

namespace fs = std::filesystem;

// A command that has taken this many input lines gets only Esc from then on; within
// kEscapeBound more it must be back in the main loop.
constexpr long kGiveUpAfter = 250;
constexpr long kEscapeBound = 40;

// Every key the script language names: the key table of the program and more.
std::vector<std::string> KeyNames() {
  std::vector<std::string> names = {"Enter", "Esc",  "Backspace", "Tab",   "Space",
                                    "Up",    "Down", "Left",      "Right", "PgUp",
                                    "PgDn",  "Home", "End",       "Ins",   "Del"};
  for (int f = 1; f <= 12; ++f) names.push_back("F" + std::to_string(f));
  for (const char* shift : {"Shift-", "Ctrl-", "Alt-"})
    for (int f = 1; f <= 10; ++f) names.push_back(shift + std::string("F") + std::to_string(f));
  for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string("Ctrl-") + c);
  for (int c = 33; c <= 126; ++c) names.emplace_back(1, static_cast<char>(c));
  return names;
}

// The input of a session, one script line at a time. Mostly single random lines, now and then a
// whole action typed the way a user would (a save under a random name, a load through the
// picker, a change of path, a walk through a menu).
class ScriptGenerator {
 public:
  explicit ScriptGenerator(std::uint32_t seed) : random_(seed), keyNames_(KeyNames()) {}

  // The next line; giveUp asks for the way out of whatever is open.
  std::string Next(bool giveUp) {
    if (giveUp) {
      pending_.clear();
      if (!buttonsReleased_) {
        buttonsReleased_ = true;
        return "buttons 0";
      }
      return "key Esc";
    }
    buttonsReleased_ = false;
    while (pending_.empty()) Plan();
    std::string line = std::move(pending_.front());
    pending_.pop_front();
    return line;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  void Key(const std::string& name) { pending_.push_back("key " + name); }
  void Char(char c) { Key(c == ' ' ? std::string("Space") : std::string(1, c)); }
  void Text(const std::string& text) {
    for (const char c : text) Char(c);
  }
  void RandomKeys(int most, const std::vector<std::string>& from) {
    for (int k = Pick(most + 1); k > 0; --k)
      Key(from[static_cast<std::size_t>(Pick(static_cast<int>(from.size())))]);
  }
  std::string Name() {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string name;
    for (int n = 1 + Pick(8); n > 0; --n)
      name += letters[static_cast<std::size_t>(Pick(static_cast<int>(letters.size())))];
    if (Pick(12) == 0)
      name[static_cast<std::size_t>(Pick(static_cast<int>(name.size())))] = "*?.\\:"[Pick(5)];
    return name;
  }

  void Plan() {
    static const std::vector<std::string> arrows = {"Up",    "Down", "Left", "Right",
                                                    "Enter", "PgUp", "PgDn", "Home"};
    const int kind = Pick(100);
    if (kind < 40) {
      Key(keyNames_[static_cast<std::size_t>(Pick(static_cast<int>(keyNames_.size())))]);
    } else if (kind < 50) {
      Char(static_cast<char>(32 + Pick(95)));
    } else if (kind < 62) {
      pending_.push_back("mouse " + std::to_string(Pick(121) - 60) + " " +
                         std::to_string(Pick(121) - 60));
    } else if (kind < 68) {
      static const int masks[] = {0, 0, 0, 1, 2, 4, 3, 1, 0};
      pending_.push_back("buttons " + std::to_string(masks[Pick(9)]));
    } else if (kind < 74) {
      Key("Esc");
    } else if (kind < 80) {
      static const std::vector<std::string> moves = {"Up",   "Down", "Left",  "Right", "PgUp",
                                                     "PgDn", "Home", "Enter", "Enter", "Del"};
      RandomKeys(12, moves);
    } else if (kind < 84) {  // save under a random name
      Key("F9");
      Key("Down");
      Key("Enter");
      Text(Name());
      Key("Enter");
      Key(Pick(4) == 0 ? "n" : "y");
    } else if (kind < 88) {  // load through the picker
      Key("F9");
      Key("Enter");
      RandomKeys(6, {"Up", "Down", "Left", "Right"});
      Key("Enter");
    } else if (kind < 91) {  // change of path, good and bad
      static const std::vector<std::string> paths = {"C:\\      ",
                                                     "D:\\      ",
                                                     "C:\\SUB   ",
                                                     "C:\\SUB\\DEEP",
                                                     "D:",
                                                     "C:",
                                                     "Q:\\      ",
                                                     "C:\\NOWHERE",
                                                     "C:\\..\\..\\..",
                                                     "D:\\..\\SOAK",
                                                     "C:\\SUB\\..\\SUB"};
      Key("F9");
      Key("Down");
      Key("Down");
      Key("Enter");
      Text(paths[static_cast<std::size_t>(Pick(static_cast<int>(paths.size())))]);
      Key("Enter");
      if (Pick(2)) Key("Esc");
    } else if (kind < 95) {  // the main menu, a walk and a choice
      Key("Esc");
      RandomKeys(5, {"Up", "Down"});
      Key(Pick(3) == 0 ? "Esc" : "Enter");
    } else {  // the picker, the colour dialog, range marking, rotation
      static const std::vector<std::string> openers = {"F2", "Space", "Shift-F5", "Alt-F5",
                                                       "F6", "F7",    "Shift-F7"};
      Key(openers[static_cast<std::size_t>(Pick(static_cast<int>(openers.size())))]);
      RandomKeys(10, arrows);
      if (Pick(2)) Key("Esc");
    }
  }

  std::mt19937 random_;
  std::vector<std::string> keyNames_;
  std::deque<std::string> pending_;
  bool buttonsReleased_ = false;
};

// The headless harness's pace with lines made as they are needed, and a mouse driver.
class SoakFrontend : public support::PacedClockFrontend {
 public:
  explicit SoakFrontend(ScriptGenerator& generator) : generator_(generator) {}

  bool MousePresent() const override { return true; }

  void BeginCommand() {
    inCommand = true;
    stepsInCommand = 0;
  }

  bool inCommand = false;
  long stepsInCommand = 0;
  long steps = 0;
  std::vector<std::string> script;  // this session's input so far

 private:
  void TakeStep(platform::InputDevices& devices, const platform::Screen&) override {
    const bool giveUp = inCommand && stepsInCommand >= kGiveUpAfter;
    const std::string line = generator_.Next(giveUp);
    script.push_back(line);
    platform::ScriptHooks hooks;
    hooks.wait = [this](std::uint64_t ms) { SleepMs(ms); };
    platform::ScriptPlayer::Parse(line, "soak").ApplyNext(devices, hooks);
    ++steps;
    if (inCommand) ++stepsInCommand;
  }

  ScriptGenerator& generator_;
};

// Names and contents of every file under a folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(e.path(), folder).string();
    files[name] = e.is_regular_file() ? support::ReadHostFile(e.path()) : "<folder>";
  }
  return files;
}

// The names in a folder that others may be changing too (the start folder): only what our
// run could have added counts, so names that come and go on their own are ignored below.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string CountsFault(const model::Model& m) {
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int z = 0; z < model::kGridDepth; ++z) {
      if (m.counts.ColumnCounts[x][z] != model::CountColumn(m, x, z))
        return "ColumnCounts[" + std::to_string(x) + "][" + std::to_string(z) + "]";
    }
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y) {
      int front = 0;
      for (int z = 0; z < model::kGridDepth; ++z) front += model::CellAt(m, x, y, z).Occupied();
      if (m.counts.FrontCounts[x][y] != front)
        return "FrontCounts[" + std::to_string(x) + "][" + std::to_string(y) + "]";
    }
  for (int z = 0; z < model::kGridDepth; ++z)
    for (int y = 0; y < model::kGridHeight; ++y) {
      int side = 0;
      for (int x = 0; x < model::kGridWidth; ++x) side += model::CellAt(m, x, y, z).Occupied();
      if (m.counts.SideCounts[z][y] != side)
        return "SideCounts[" + std::to_string(z) + "][" + std::to_string(y) + "]";
    }
  for (int x = 0; x < model::kGridWidth; ++x)
    for (int y = 0; y < model::kGridHeight; ++y)
      for (int z = 0; z < model::kGridDepth; ++z) {
        const model::Cell c = model::CellAt(m, x, y, z);
        const bool valid = c.Occupied()
                               ? files::IsStorableCode(c.blockCode) && c.blockColour >= 1 &&
                                     model::IsKnownColour(c.blockColour)
                               : c.blockCode == 0;
        if (!valid)
          return "cell (" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) +
                 ") holds code " + std::to_string(c.blockCode) + " colour " +
                 std::to_string(c.blockColour);
      }
  return {};
}

// The faults of the model files in a scratch folder: any that does not read back, any
// temporary file a save left.
std::vector<std::string> FolderFaults(const fs::path& folder, int& modelFiles) {
  std::vector<std::string> faults;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    if (name.starts_with(platform::kReplacementPrefix)) {
      faults.push_back("a save left " + e.path().string());
    } else if (ext == std::string(files::kModelExtension) && name != "BROKEN.KBR") {
      ++modelFiles;
      if (!files::DecodeModelFile(support::ReadHostFile(e.path())))
        faults.push_back(e.path().string() + " is not whole");
    }
  }
  return faults;
}

// A model of a few random blocks, as a model file.
std::string RandomModelFile(std::mt19937& random, int blocks) {
  const model::Model m = support::RandomModel(random, blocks);
  return files::EncodeModelFile(m, 0, static_cast<int>(random() % 16));
}

// A session's input as a script the program can replay, under a comment line; returns the path.
fs::path WriteScript(const fs::path& path, const std::string& comment,
                     const std::vector<std::string>& lines) {
  std::ofstream out(path);
  out << "# " << comment << "\n";
  for (const auto& line : lines) out << line << "\n";
  return path;
}

// Where two pictures differ, as "N pixels in (x0,y0)-(x1,y1)"; empty when they are the same.
std::string Difference(const decltype(platform::Screen::pixels)& a,
                       const decltype(platform::Screen::pixels)& b) {
  if (a == b) return {};
  int differ = 0, x0 = 320, y0 = 200, x1 = -1, y1 = -1;
  for (int i = 0; i < 64000; ++i) {
    if (a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(i)]) continue;
    ++differ;
    x0 = std::min(x0, i % 320), x1 = std::max(x1, i % 320);
    y0 = std::min(y0, i / 320), y1 = std::max(y1, i / 320);
  }
  return std::to_string(differ) + " pixels in (" + std::to_string(x0) + "," + std::to_string(y0) +
         ")-(" + std::to_string(x1) + "," + std::to_string(y1) + ")";
}

}  // namespace

SoakReport RunSoak(const SoakOptions& options) {
  SoakReport report;
  std::error_code ignored;
  fs::remove_all(options.work, ignored);
  const fs::path driveC = options.work / "c";
  const fs::path driveD = options.work / "d";
  const fs::path data = options.work / "data";
  const fs::path beside = options.work / "beside";  // what an escape from a drive would reach
  fs::create_directories(data);
  for (const char* name : {"KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"})
    fs::copy_file(options.dataSource / name, data / name);
  std::mt19937 random(options.seed);
  support::WriteHostFile(driveC / "HOUSE.KBR", RandomModelFile(random, 40));
  support::WriteHostFile(driveC / "EMPTY.KBR", RandomModelFile(random, 0));
  support::WriteHostFile(driveC / "BROKEN.KBR", "not a model");
  support::WriteHostFile(driveC / "SUB" / "TOWER.KBR", RandomModelFile(random, 200));
  fs::create_directories(driveC / "SUB" / "DEEP");
  support::WriteHostFile(driveD / "FULL.KBR", RandomModelFile(random, 3000));
  support::WriteHostFile(beside / "SOAK.KBR", RandomModelFile(random, 5));
  support::WriteHostFile(options.work / "OUTSIDE.KBR", RandomModelFile(random, 5));
  const auto dataBefore = Snapshot(data);
  const auto besideBefore = Snapshot(beside);
  const auto startBefore = Names(fs::current_path());
  std::vector<std::string> topBefore;
  for (const auto& e : fs::directory_iterator(options.work)) topBefore.push_back(e.path().string());

  platform::HostSettings settings = support::HeadlessOn(driveC);
  settings.dataFolder = data.string();
  settings.drives['D'] = driveD.string();
  settings.printer = (driveC / "PRINTS.PRN").string();

  ScriptGenerator generator(options.seed);
  const auto start = std::chrono::steady_clock::now();
  auto fault = [&](SoakFrontend& frontend, const std::string& what) {
    report.faults.push_back(what + " (command " + std::to_string(report.commands) + ", session " +
                            std::to_string(report.sessions) + ")");
    report.replayScript =
        WriteScript(options.work / "replay.script",
                    "The input of the failing session, for KUBRANT_VIDEO=headless KUBRANT_SCRIPT",
                    frontend.script);
  };

  while (report.commands < options.commands && report.faults.empty()) {
    ++report.sessions;
    // Each session starts with other options: a model named at start (good, empty, invalid),
    // mouse thresholds, printer types.
    static const char* const kCommandLines[] = {
        "",    "F=HOUSE.KBR",  "M=3 P=EPSON",     "P=NONE", "f=empty.kbr m=25",
        "M=0", "F=BROKEN.KBR", "F=SUB\\TOWER.KBR"};
    const std::string commandLine =
        kCommandLines[static_cast<std::size_t>(report.sessions - 1) % std::size(kCommandLines)];
    SoakFrontend frontend(generator);
    frontend.script.push_back("# kubrant " + commandLine);
    platform::Platform platform(frontend, settings, commandLine);
    auto state = std::make_unique<ProgramState>();
    try {
      shell::StartUp(*state, platform);
      shell::LoadDataFiles(*state, platform);
      shell::SetUpMouse(*state, platform);
      shell::TitleSequence(*state, platform);
      // A session that has not quit by itself ends after sessionLength commands, so every run
      // starts the program a few times.
      for (long inSession = 0;
           report.commands < options.commands && inSession < options.sessionLength; ++inSession) {
        frontend.inCommand = false;
        const int command = toolkit::ReadCommand(*state, platform);
        frontend.BeginCommand();
        shell::MainLoopStep(*state, platform, command);
        frontend.inCommand = false;
        ++report.commands;
        report.longestCommand = std::max(report.longestCommand, frontend.stepsInCommand);
        if (frontend.stepsInCommand > kGiveUpAfter) ++report.gaveUp;

        const std::string countsFault = CountsFault(state->model);
        if (!countsFault.empty()) {
          fault(frontend, "after command " + std::to_string(command) + ": " + countsFault);
          break;
        }
        const Cursor3D& c = state->cursor;
        if (!model::InGrid(c.x, c.y, c.z)) {
          fault(frontend, "after command " + std::to_string(command) + ": cursor out of the grid");
          break;
        }
        if (frontend.stepsInCommand > kGiveUpAfter + kEscapeBound) {
          fault(frontend, "command " + std::to_string(command) + " kept the program for " +
                              std::to_string(frontend.stepsInCommand) + " lines of input");
          break;
        }
        if (platform.Files().FreeFileNumber() != 1) {
          fault(frontend, "after command " + std::to_string(command) + ": a file is still open");
          break;
        }
        if (platform.GetScreen().mode != platform::VideoMode::Graphics) {
          fault(frontend, "after command " + std::to_string(command) + ": not in graphics mode");
          break;
        }
        // Now and then the picture is compared with a full redraw of the same model.
        if (options.redrawEvery > 0 && report.commands % options.redrawEvery == 0) {
          const auto shown = platform.GetScreen().pixels;
          model::ToggleCursor(*state, platform);
          model::RedrawAll(*state, platform);
          model::ToggleCursor(*state, platform);
          model::ShowCellUnderCursor(*state, platform);
          model::ShowCoordinates(*state, platform);
          // Reported, not a fault: the repair after an edit redraws blocks, not the frame a
          // block's silhouette may have touched, so a full redraw can differ by a few pixels.
          const std::string difference = Difference(shown, platform.GetScreen().pixels);
          if (!difference.empty() && report.redrawMismatches++ < options.mismatchesKept) {
            report.mismatches.push_back("command " + std::to_string(report.commands) + " (code " +
                                        std::to_string(command) + ", session " +
                                        std::to_string(report.sessions) + "): " + difference);
            if (report.mismatches.size() == 1) {
              report.mismatchScript =
                  WriteScript(options.work / "mismatch.script",
                              "Input up to the first picture that differs from a full redraw (F4)",
                              frontend.script);
            }
          }
        }
      }
    } catch (const platform::ProgramExit& exit) {
      if (exit.status != 0)
        fault(frontend, "the program ended with status " + std::to_string(exit.status));
      else if (!frontend.inCommand)
        fault(frontend, "the program ended outside a command");
    } catch (const platform::PlatformError& e) {
      fault(frontend, std::string("an error left the main loop: ") + e.what());
    } catch (const std::exception& e) {
      fault(frontend, std::string("exception: ") + e.what());
    }
    report.steps += frontend.steps;
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (Snapshot(data) != dataBefore) report.faults.push_back("the data files changed");
  if (Snapshot(beside) != besideBefore)
    report.faults.push_back("a folder beside the drives changed");
  // A new name in the start folder that looks like one of ours (upper-case 8.3, as the program
  // writes every file) is a file written outside the scratch drives.
  for (const auto& name : Names(fs::current_path())) {
    const bool ours =
        platform::IsDosName(name) &&
        std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (ours && !std::binary_search(startBefore.begin(), startBefore.end(), name))
      report.faults.push_back("the program wrote " + name + " in the start folder");
  }
  std::vector<std::string> topAfter;
  for (const auto& e : fs::directory_iterator(options.work)) {
    const auto name = e.path().filename();
    if (name != "replay.script" && name != "mismatch.script") topAfter.push_back(e.path().string());
  }
  std::sort(topBefore.begin(), topBefore.end());
  std::sort(topAfter.begin(), topAfter.end());
  if (topAfter != topBefore) report.faults.push_back("a file appeared beside the drives");
  for (const fs::path& drive : {driveC, driveD})
    for (auto& f : FolderFaults(drive, report.modelFiles)) report.faults.push_back(f);
  return report;
}

}  // namespace kubrant::soak
