/*
 * Turns script text into a flat list of decoded steps, then plays them one at a time onto the
 * emulated keyboard and mouse. Load hands a file's bytes to Parse, which checks each line and
 * throws ScriptError at the first bad one, so a player is built only from a script that parsed to
 * its end. Key names go through KeyTextForName during parsing, and playback sees only finished key
 * text. Playback runs through ApplyNext, which moves next_ forward, while QuietPoll decides when
 * the next step is due by counting quiet polls. Waits and pictures are passed to the caller's
 * hooks.
 */
#include "kubrant/toolkit/platform/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/key_codes.h"

namespace kubrant::platform {

namespace {

// The text of an extended key starts with a NUL (F1 is "\0;"), so it has to be copied by its
// length and not as a C string.
struct NamedKey {
  std::string_view name;
  std::string_view text;
};

// Keys with a name of their own; function keys and Ctrl letters are decoded below.
constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"Enter", "\r"},
    {"Esc", "\x1b"},
    {"Backspace", "\b"},
    {"Tab", "\t"},
    {"Space", " "},
    {"Up", kExtendedKeyText<scan::kUp>},
    {"Down", kExtendedKeyText<scan::kDown>},
    {"Left", kExtendedKeyText<scan::kLeft>},
    {"Right", kExtendedKeyText<scan::kRight>},
    {"PgUp", kExtendedKeyText<scan::kPgUp>},
    {"PgDn", kExtendedKeyText<scan::kPgDn>},
    {"Home", kExtendedKeyText<scan::kHome>},
    {"End", kExtendedKeyText<scan::kEnd>},
    {"Ins", kExtendedKeyText<scan::kIns>},
    {"Del", kExtendedKeyText<scan::kDel>},
}};

// "F<n>" with n in 1..last, else 0.
int FunctionKeyNumber(std::string_view s, int last) {
  // The length limit admits F1 to F99; the range check at the end narrows that to last.
  if (s.size() < 2 || s.size() > 3 || (s[0] != 'F' && s[0] != 'f')) return 0;
  int n = 0;
  auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), n);
  // The end check refuses trailing characters such as "F1x", and the '0' check refuses a leading
  // zero such as "F01". "F-1" does parse, as -1, and is refused by the range below.
  if (ec != std::errc() || end != s.data() + s.size() || s[1] == '0') return 0;
  return n >= 1 && n <= last ? n : 0;
}

// Splits at runs of blanks, so no empty words come out. The words are views into s and must not
// outlive its text.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// A decimal integer with an optional sign, within [low, high].
std::optional<long long> ParseInteger(std::string_view s, long long low, long long high) {
  // from_chars accepts a leading minus but no plus, so one plus is dropped first: "+12" gives 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number too big for long long sets ec and is refused just like one outside the range or one
  // with trailing characters.
  if (ec != std::errc() || end != s.data() + s.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

std::optional<std::string> KeyTextForName(std::string_view name) {
  if (name.size() == 1) {
    // One printable character stands for itself (a blank is written Space).
    unsigned char c = static_cast<unsigned char>(name[0]);
    // This branch comes first and keeps the case, so "F" is the letter key and "y" and "Y" are
    // different keys.
    if (c >= 33 && c <= 126) return std::string(name);
    return std::nullopt;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (EqualIgnoringCase(name, key.name)) return std::string(key.text);
  }
  // The exact length separates letters from function keys: "Ctrl-F" has 6 characters and ends
  // here, "Ctrl-F1" has 7 and goes on to the prefix table below.
  if (StartsWithIgnoringCase(name, "Ctrl-") && name.size() == 6 &&
      std::isalpha(static_cast<unsigned char>(name[5]))) {
    // Ctrl letters are the control codes 1 to 26: Ctrl-A gives 'A' - 'A' + 1 = 1, Ctrl-Z gives 26.
    return std::string(1, static_cast<char>(AsciiUpper(name[5]) - 'A' + 1));
  }
  if (StartsWithIgnoringCase(name, "Alt-") && name.size() == 5 &&
      std::isalpha(static_cast<unsigned char>(name[4]))) {
    return ExtendedKey(scan::AltLetter(AsciiUpper(name[4])));
  }
  // Function keys: F1..F12, alone or with Shift, Ctrl or Alt.
  struct Shifted {
    std::string_view prefix;
    std::uint8_t (*code)(int n);
  };
  constexpr std::array<Shifted, 3> kShifted{
      {{"Shift-", scan::ShiftF}, {"Ctrl-", scan::CtrlF}, {"Alt-", scan::AltF}}};
  for (const Shifted& s : kShifted) {
    if (StartsWithIgnoringCase(name, s.prefix)) {
      int n = FunctionKeyNumber(name.substr(s.prefix.size()), 12);
      // A matching prefix settles the matter: "Shift-X" or "Alt-F13" is unknown and is not tried
      // as anything else.
      if (n == 0) return std::nullopt;
      return ExtendedKey(s.code(n));
    }
  }
  int n = FunctionKeyNumber(name, 12);
  if (n == 0) return std::nullopt;
  return ExtendedKey(scan::F(n));
}

ScriptError::ScriptError(const std::string& source, int line, const std::string& reason)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
      line_(line) {}

ScriptPlayer ScriptPlayer::Parse(std::string_view text, const std::string& source) {
  std::vector<ScriptStep> steps;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    // Without a final newline, end is the text's size and pos lands one past it, which ends the
    // loop. A final newline does not start another line.
    pos = end + 1;
    ++lineNumber;
    // Lines ending in CR LF lose the CR here; otherwise type would refuse it as code 13.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    // fail throws every time, so the code after a failed check may use the optional it tested
    // without testing it again.
    auto fail = [&](const std::string& reason) { throw ScriptError(source, lineNumber, reason); };
    std::string_view line = raw;
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;

    std::size_t wordEnd = 0;
    while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
    std::string_view command = line.substr(0, wordEnd);
    // The rest of the line after the one blank that ends the command word, kept as it stands
    // for type (its blanks are keys too).
    std::string_view rest = wordEnd < line.size() ? line.substr(wordEnd + 1) : std::string_view();
    std::vector<std::string_view> args = Words(rest);

    // One step serves the whole line: key and type change only its text and push a copy for each
    // key, and all copies carry the same line number.
    ScriptStep step;
    step.line = lineNumber;
    if (command == "key") {
      if (args.empty()) fail("key needs at least one key name");
      for (std::string_view name : args) {
        std::optional<std::string> keyText = KeyTextForName(name);
        if (!keyText) fail("unknown key name " + Quoted(name));
        step.kind = ScriptStepKind::Key;
        step.keyText = *keyText;
        steps.push_back(step);
      }
    } else if (command == "type") {
      if (rest.empty()) fail("type needs the text to type");
      for (char c : rest) {
        unsigned char u = static_cast<unsigned char>(c);
        // The unsigned value matters for bytes above 127, which could be negative as char; they
        // are reported as 128 to 255. Tab is the one control character let through.
        if (u != '\t' && (u < 32 || u > 126)) {
          fail("type can only type printable characters, not code " + std::to_string(u));
        }
        step.kind = ScriptStepKind::Key;
        step.keyText = std::string(1, c);
        steps.push_back(step);
      }
    } else if (command == "mouse") {
      constexpr long long kLimit = 32767;
      // The count is tested before args is indexed, so a missing number and a malformed one both
      // end in the same message.
      std::optional<long long> dx = args.size() == 2 ? ParseInteger(args[0], -kLimit, kLimit) : std::nullopt;
      std::optional<long long> dy = args.size() == 2 ? ParseInteger(args[1], -kLimit, kLimit) : std::nullopt;
      if (!dx || !dy) fail("mouse needs two whole numbers of mickeys, -32767 to 32767: mouse DX DY");
      step.kind = ScriptStepKind::Mouse;
      step.dx = static_cast<int>(*dx);
      step.dy = static_cast<int>(*dy);
      steps.push_back(step);
    } else if (command == "buttons") {
      // The mask is the complete button state: 3 holds left and right, 0 releases all three.
      std::optional<long long> mask = args.size() == 1 ? ParseInteger(args[0], 0, 7) : std::nullopt;
      if (!mask) fail("buttons needs a mask from 0 to 7 (1 left, 2 right, 4 middle)");
      step.kind = ScriptStepKind::Buttons;
      step.buttons = static_cast<int>(*mask);
      steps.push_back(step);
    } else if (command == "wait") {
      // A day of virtual time is more than any test needs and keeps sums far from overflow.
      constexpr long long kMaxWaitMs = 24LL * 60 * 60 * 1000;
      std::optional<long long> ms = args.size() == 1 ? ParseInteger(args[0], 0, kMaxWaitMs) : std::nullopt;
      if (!ms) fail("wait needs a number of milliseconds from 0 to " + std::to_string(kMaxWaitMs));
      step.kind = ScriptStepKind::Wait;
      step.ms = static_cast<std::uint64_t>(*ms);
      steps.push_back(step);
    } else if (command == "snap" || command == "dump") {
      // Only the ends are trimmed, so a file name may have blanks inside it.
      std::string_view file = TrimBlanks(rest);
      if (file.empty()) fail(std::string(command) + " needs a file name");
      step.kind = command == "snap" ? ScriptStepKind::Snap : ScriptStepKind::Dump;
      step.file = std::string(file);
      steps.push_back(step);
    } else if (command == "close") {
      if (!args.empty()) fail("close takes nothing after it");
      step.kind = ScriptStepKind::Close;
      steps.push_back(step);
    } else {
      fail("unknown command " + Quoted(command) +
           " (key, type, mouse, buttons, wait, snap, dump or close)");
    }
  }
  return ScriptPlayer(std::move(steps));
}

ScriptPlayer ScriptPlayer::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ScriptError(path, 0, "cannot read the script");
  std::ostringstream text;
  // An empty file sets the fail bit on text, not on in, and so gives an empty script instead of an
  // error.
  text << in.rdbuf();
  if (in.bad()) throw ScriptError(path, 0, "cannot read the script");
  return Parse(text.str(), path);
}

// Looks at the whole script, played steps included, so the answer stays the same during playback.
bool ScriptPlayer::UsesMouse() const {
  return std::any_of(steps_.begin(), steps_.end(), [](const ScriptStep& s) {
    return s.kind == ScriptStepKind::Mouse || s.kind == ScriptStepKind::Buttons;
  });
}

bool ScriptPlayer::ApplyNext(InputDevices& devices, const ScriptHooks& hooks) {
  if (Exhausted()) return false;
  // next_ moves on before the step is carried out, so a step whose hook throws is not repeated by
  // the next call.
  const ScriptStep& step = steps_[next_++];
  Mouse& mouse = devices.mouse;
  switch (step.kind) {
    case ScriptStepKind::Key:
      devices.keyboard.Push(step.keyText);
      break;
    case ScriptStepKind::Mouse: {
      // The driver's motion counters are 16 bits; a long run of unread motion stops at their ends.
      auto add = [](int pending, int delta) { return std::clamp(pending + delta, -32768, 32767); };
      // Motion is added, not assigned, so steps of 5 and 7 with no read between them count as 12.
      // The sum is formed in int before it is clamped: 32760 + 10 becomes 32767 instead of
      // wrapping to a negative count.
      mouse.pendingDx = add(mouse.pendingDx, step.dx);
      mouse.pendingDy = add(mouse.pendingDy, step.dy);
      break;
    }
    case ScriptStepKind::Buttons:
      // Replaces the mask, so buttons stay held through later steps until another buttons step
      // changes them.
      mouse.buttons = step.buttons;
      break;
    case ScriptStepKind::Wait:
      // An empty hook is skipped, but the step still counts as applied; the same holds for snap
      // and dump.
      if (hooks.wait) hooks.wait(step.ms);
      break;
    case ScriptStepKind::Snap:
      if (hooks.snap) hooks.snap(step.file);
      break;
    case ScriptStepKind::Dump:
      if (hooks.dump) hooks.dump(step.file);
      break;
    case ScriptStepKind::Close:
      devices.closeRequested = true;
      break;
  }
  return true;
}

ScriptPlayer::Pace ScriptPlayer::QuietPoll(InputDevices& devices, const ScriptHooks& hooks) {
  // The count goes up before the test, so 49 quiet polls return Quiet and the 50th acts.
  if (++quietPolls_ < kQuietPollsBeforeStep) return Pace::Quiet;
  // The count restarts even when no step is left, so Ended comes a full run of quiet polls after
  // the last step, leaving the program time to respond to it, and then only on every 50th quiet
  // poll.
  quietPolls_ = 0;
  return ApplyNext(devices, hooks) ? Pace::Applied : Pace::Ended;
}

}  // namespace kubrant::platform
