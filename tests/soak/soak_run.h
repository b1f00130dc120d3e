#pragma once
// A long run of the real editor on random input: start-up with the shipped data files, the title
// sequence, then the main loop fed by a generated script (every key of the key table, typed
// characters, mouse motion and buttons, menus, saves, loads and changes of path on two scratch
// drives). After every main-loop command the model, the cursor, the open files and the number of
// input steps the command took are checked; at the end, that nothing outside the scratch folders
// changed and every model file there is whole.
//
// Each line of input is a line of the headless harness's script language, parsed by its own
// parser, so the input of a failing session can be replayed with the program itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kubrant::soak {

struct SoakOptions {
  std::uint32_t seed = 1;
  long commands = 3000;
  long sessionLength = 1000;  // commands before a session that has not quit is ended
  // Compare the screen with a full redraw after every n-th command; 0 never.
  long redrawEvery = 10;
  long mismatchesKept = 5;           // how many differences are described in the report
  std::filesystem::path work;        // made afresh; holds the drives and a copy of the data
  std::filesystem::path dataSource;  // the four shipped data files
};

struct SoakReport {
  long commands = 0;                     // main-loop commands carried out
  long steps = 0;                        // script lines applied
  int sessions = 0;                      // runs of the program (a quit with "Y" starts the next)
  long longestCommand = 0;               // input lines the longest command took
  long gaveUp = 0;                       // commands that were still open after the give-up point
  int modelFiles = 0;                    // model files in the scratch folders at the end
  long redrawMismatches = 0;             // checks where the picture differed from a full redraw
  std::vector<std::string> mismatches;   // the first few, where
  std::filesystem::path mismatchScript;  // the input up to the first difference
  double seconds = 0;
  std::vector<std::string> faults;     // empty when every check held
  std::filesystem::path replayScript;  // the failing session's input, when there is a fault
};

SoakReport RunSoak(const SoakOptions& options);

}  // namespace kubrant::soak
