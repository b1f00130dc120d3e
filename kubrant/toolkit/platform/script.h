#pragma once
// Input scripts: the commands a test or a demo feeds the program in place of a user.
//
//   key NAME [NAME ...]   named keys (Enter Esc Up F1 Shift-F3 Ctrl-A ...) or one printable character
//   type TEXT             each character of TEXT (the rest of the line) as a key
//   mouse DX DY           motion in mickeys, all seen by one MouseMotion read
//   buttons MASK          buttons held from now on (1 left, 2 right, 4 middle)
//   wait MS               lets time pass
//   snap FILE.png         picture of the screen as the user sees it
//   dump FILE             raw screen contents
//   close                 the user closes the program's window
//
// Blank lines and lines starting with '#' are skipped. Each key of a key line and each character of
// a type line is a step of its own. A script is parsed whole before anything runs, so a typing
// mistake on line 40 is reported before the program starts, not half-way through a test.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/input_devices.h"

namespace kubrant::platform {

// The key text a script key name stands for ("Enter" -> "\r", "F1" -> "\0;", "y" -> "y"), or
// nothing for an unknown name. Names of more than one character ignore case.
std::optional<std::string> KeyTextForName(std::string_view name);

// A script that cannot be used; what() reads "NAME:LINE: reason" (no line for an unreadable file).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string& source, int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

enum class ScriptStepKind { Key, Mouse, Buttons, Wait, Snap, Dump, Close };

// One step, already decoded.
struct ScriptStep {
  ScriptStepKind kind = ScriptStepKind::Key;
  int line = 0;           // line of the script it came from, from 1
  std::string keyText;    // Key
  int dx = 0, dy = 0;     // Mouse
  int buttons = 0;        // Buttons
  std::uint64_t ms = 0;   // Wait
  std::string file;       // Snap, Dump

  bool operator==(const ScriptStep&) const = default;
};

// What the player cannot do on the devices alone; the frontend decides what a wait or a picture
// means (a virtual clock headless, real time in a window).
struct ScriptHooks {
  std::function<void(std::uint64_t ms)> wait;
  std::function<void(const std::string& file)> snap;
  std::function<void(const std::string& file)> dump;
};

class ScriptPlayer {
 public:
  ScriptPlayer() = default;  // an empty script
  explicit ScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

  // Parses a whole script; throws ScriptError naming source and line for the first bad line.
  static ScriptPlayer Parse(std::string_view text, const std::string& source = "script");
  // Reads and parses the file at path; throws ScriptError when it cannot be read or parsed.
  static ScriptPlayer Load(const std::string& path);

  // True when any mouse or buttons line occurs: without one the mouse driver is absent.
  bool UsesMouse() const;
  bool Exhausted() const { return next_ >= steps_.size(); }
  std::size_t Remaining() const { return steps_.size() - next_; }
  const std::vector<ScriptStep>& Steps() const { return steps_; }

  // Applies the next step to the devices (or through the hooks); false when none is left.
  bool ApplyNext(InputDevices& devices, const ScriptHooks& hooks);

  // The pace of a quick typist: a frontend calls QuietPoll for every poll of the input that found
  // nothing new and InputFound for every one that found something. The kQuietPollsBeforeStep-th
  // quiet poll in a row applies the next step, or reports the end once none is left.
  static constexpr int kQuietPollsBeforeStep = 50;
  enum class Pace { Quiet, Applied, Ended };
  Pace QuietPoll(InputDevices& devices, const ScriptHooks& hooks);
  void InputFound() { quietPolls_ = 0; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  int quietPolls_ = 0;
};

}  // namespace kubrant::platform
