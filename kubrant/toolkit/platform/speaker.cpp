/*
 * Turns tones and music strings into timed calls on the frontend, one after another on a single
 * timeline. A string is parsed into a full list of events against a copy of the music state, and
 * the copy is kept only once the whole string has proved valid. Both kinds of sound then go
 * through one queueing step, which moves the end of the queue forward, so tones and tunes share
 * the same line and never overlap. Waiting, when a tune asks for it, is measured against that same
 * end.
 */
#include "kubrant/toolkit/platform/speaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::platform {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kLowestHz = 37.0;
constexpr double kHighestHz = 32767.0;
constexpr double kLongestTicks = 65535.0;
// About 3,600,824 ms, roughly an hour: the longest duration Tone takes, reused as the ceiling for
// dotted lengths.
constexpr double kLongestMs = kLongestTicks * 1000.0 / kTicksPerSecond;
constexpr int kHighestNote = 84;

// Required and the parser's other checks rely on this not returning: they go on to use the value
// they have just tested.
[[noreturn]] void Invalid() { Raise(kErrorInvalidArgument, "PlayTune"); }

class MusicParser {
 public:
  MusicParser(std::string_view music, MusicState& state) : s_(music), state_(state) {}

  std::vector<MusicEvent> Parse() {
    std::vector<MusicEvent> events;
    while (true) {
      SkipBlanks();
      if (i_ >= s_.size()) break;
      const char c = AsciiUpper(s_[i_++]);
      switch (c) {
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F':
        case 'G':
          events.push_back(Note(c));
          break;
        case 'N': {
          const int note = Required(0, kHighestNote);
          const double length = Dotted(LengthMs(state_.length));
          // The digits after N are the note number, so its length can come only from the current L
          // setting and any dots.
          events.push_back(note == 0 ? Rest(length) : Sound(NoteFrequency(note), length));
          break;
        }
        case 'P':
          events.push_back(Rest(NoteLengthMs()));
          break;
        case 'L':
          state_.length = Required(1, 64);
          break;
        case 'T':
          state_.tempo = Required(32, 255);
          break;
        case 'O':
          state_.octave = Required(0, 6);
          break;
        case '>':
          // Stepping past either end stays at octave 6 or 0 without an error, whereas O with a
          // number out of range raises one.
          state_.octave = std::min(state_.octave + 1, 6);
          break;
        case '<':
          state_.octave = std::max(state_.octave - 1, 0);
          break;
        case 'M':
          Mode();
          break;
        default:
          Invalid();
      }
    }
    return events;
  }

 private:
  void SkipBlanks() {
    while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
  }

  std::optional<int> Number() {
    SkipBlanks();
    if (i_ >= s_.size() || s_[i_] < '0' || s_[i_] > '9') return std::nullopt;
    long value = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      // Capping at each step keeps a long run of digits from overflowing, and the capped value
      // still fails every range check.
      value = std::min(value * 10 + (s_[i_] - '0'), 1000000L);  // far beyond every range
      ++i_;
    }
    return static_cast<int>(value);
  }

  int Required(int low, int high) {
    const std::optional<int> n = Number();
    if (!n || *n < low || *n > high) Invalid();
    return *n;
  }

  // A whole note is four quarters, 240000 ms divided by the tempo: tempo 120 and length 4 give
  // 240000 / 480 = 500 ms.
  double LengthMs(int length) const { return 240000.0 / (state_.tempo * length); }

  double Dotted(double ms) {
    SkipBlanks();
    while (i_ < s_.size() && s_[i_] == '.') {
      ms *= 1.5;
      // Checked after each dot, so an endless run of dots raises an error instead of growing
      // without bound.
      if (ms > kLongestMs) Invalid();
      ++i_;
      SkipBlanks();
    }
    return ms;
  }

  // The length a note or rest may carry (1..64), the current length without one, then its dots.
  double NoteLengthMs() {
    const std::optional<int> n = Number();
    if (n && (*n < 1 || *n > 64)) Invalid();
    return Dotted(LengthMs(n.value_or(state_.length)));
  }

  MusicEvent Note(char letter) {
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // Notes count semitones from 1, so A in octave 2 is 2 * 12 + 9 + 1 = 34, the 440 Hz reference
    // of NoteFrequency.
    int note = state_.octave * 12 + kSemitone[letter - 'A'] + 1;
    if (i_ < s_.size() && (s_[i_] == '#' || s_[i_] == '+')) {
      ++note;
      ++i_;
    } else if (i_ < s_.size() && s_[i_] == '-') {
      --note;
      ++i_;
    }
    // A sharp or flat can step outside the scale: C flat in octave 0 gives 0, B sharp in octave 6
    // gives 85.
    if (note < 1 || note > kHighestNote) Invalid();
    return Sound(NoteFrequency(note), NoteLengthMs());
  }

  // Articulation shortens only the sounding part, and the rest of the length is silence: 500 ms at
  // 7/8 sounds for 437.5 ms.
  MusicEvent Sound(double hz, double lengthMs) const {
    return MusicEvent{hz, lengthMs * state_.articulation, lengthMs};
  }
  static MusicEvent Rest(double lengthMs) { return MusicEvent{0.0, 0.0, lengthMs}; }

  void Mode() {
    if (i_ >= s_.size()) Invalid();
    switch (AsciiUpper(s_[i_++])) {
      case 'N':
        state_.articulation = 7.0 / 8.0;
        break;
      case 'L':
        state_.articulation = 1.0;
        break;
      case 'S':
        state_.articulation = 3.0 / 4.0;
        break;
      case 'F':
        state_.foreground = true;
        break;
      case 'B':
        state_.foreground = false;
        break;
      default:
        Invalid();
    }
  }

  std::string_view s_;
  std::size_t i_ = 0;
  MusicState& state_;
};

}  // namespace

double NoteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 34) / 12.0); }

std::vector<MusicEvent> ParseMusic(std::string_view music, MusicState& state) {
  MusicState working = state;
  std::vector<MusicEvent> events = MusicParser(music, working).Parse();
  state = working;
  return events;
}

Speaker::Speaker(Frontend& frontend, const HostSettings& settings) : frontend_(frontend) {
  if (settings.soundLog && !settings.soundLog->empty()) {
    log_.open(*settings.soundLog, std::ios::out | std::ios::trunc);
    if (!log_.is_open())
      std::cerr << "kubrant: cannot write the sound log " << *settings.soundLog << "\n";
  }
}

double Speaker::QueueStart() {
  // After an idle spell the next sound starts now rather than at a moment already past.
  return std::max(queueEndMs_, static_cast<double>(frontend_.NowMs()));
}

void Speaker::Queue(double frequencyHz, double soundMs, double lengthMs) {
  const double start = QueueStart();
  // A rest reaches neither the frontend nor the log; it only moves the queue's end.
  if (frequencyHz > 0.0 && soundMs > 0.0) {
    const auto startMs = static_cast<std::uint64_t>(std::llround(start));
    frontend_.QueueTone(startMs, frequencyHz, soundMs);
    if (log_.is_open()) {
      char line[96];
      std::snprintf(line, sizeof line, "%llu %.2f %.2f\n", static_cast<unsigned long long>(startMs),
                    frequencyHz, soundMs);
      log_ << line << std::flush;
    }
  }
  // Adds to the unrounded start, so rounding to whole milliseconds does not build up over a long
  // tune.
  queueEndMs_ = start + lengthMs;
}

void Speaker::Tone(double frequencyHz, double durationTicks) {
  if (!std::isfinite(frequencyHz) || frequencyHz < kLowestHz || frequencyHz > kHighestHz ||
      !std::isfinite(durationTicks) || durationTicks < 0.0 || durationTicks > kLongestTicks) {
    Raise(kErrorInvalidArgument, "Tone");
  }
  // Comes after the range check, so a bad frequency raises an error even with zero duration.
  if (durationTicks == 0.0) return;
  const double ms = durationTicks * 1000.0 / kTicksPerSecond;
  Queue(frequencyHz, ms, ms);
}

void Speaker::PlayTune(std::string_view music) {
  const std::vector<MusicEvent> events = ParseMusic(music, state_);
  for (const MusicEvent& e : events) Queue(e.frequencyHz, e.soundMs, e.lengthMs);
  // Read after parsing, so the last MF or MB in the string decides for the whole of it.
  if (!state_.foreground) return;
  const double now = static_cast<double>(frontend_.NowMs());
  // The end may already have passed, and a negative difference must not be converted to unsigned.
  // Rounding up keeps the requested wait from falling short of the end.
  if (queueEndMs_ > now)
    frontend_.SleepMs(static_cast<std::uint64_t>(std::ceil(queueEndMs_ - now)));
}

}  // namespace kubrant::platform
