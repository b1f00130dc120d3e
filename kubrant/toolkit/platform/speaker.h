#pragma once
// The PC speaker: queued square-wave tones and music strings.
//
// Tones queue one after another on the frontend's clock: each starts when the one before it
// ends (or now, when the queue has run dry), and Tone returns at once. A music string is first
// parsed completely, so a bad string plays nothing, then queued note by note; in the
// foreground mode (the default) PlayTune waits until the last note has ended.
//
// Music strings, letters in either case, blanks ignored:
//   A..G [#|+|-] [length] [.]...   note of the current octave; # or + sharp, - flat
//   N n [.]...                     note number 0..84 (0 a rest; 1 is the C of octave 0)
//   P [n] [.]...                   rest of length n, or of the current length
//   L n    length 1..64 (4 a quarter)      T n    tempo 32..255 quarter notes a minute
//   O n    octave 0..6                     < >    octave down, up
//   MN ML MS   normal (7/8 sounds), legato (all), staccato (3/4)
//   MF MB      foreground (PlayTune waits), background (returns at once)
// Each dot makes a length half as long again. Anything else, or a number out of range, is
// error 5.

#include <cstdint>
#include <fstream>
#include <string_view>
#include <vector>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"

namespace kubrant::platform {

// What a music string leaves behind for the next one: tempo, length, octave and articulation
// carry over from string to string.
struct MusicState {
  int tempo = 120;
  int length = 4;
  int octave = 4;
  double articulation = 7.0 / 8.0;
  bool foreground = true;
};

// One step of a tune: a tone (frequencyHz > 0) sounding for soundMs out of lengthMs, or a
// rest (frequencyHz 0) of lengthMs.
struct MusicEvent {
  double frequencyHz = 0.0;
  double soundMs = 0.0;
  double lengthMs = 0.0;
};

// Parses a whole music string, updating state; raises error 5 on anything invalid (state is
// then left as it was).
std::vector<MusicEvent> ParseMusic(std::string_view music, MusicState& state);

// Frequency of note number 1..84.
double NoteFrequency(int note);

class Speaker {
 public:
  Speaker(Frontend& frontend, const HostSettings& settings);

  // A tone of frequencyHz (37..32767) for durationTicks clock ticks of 1/18.2 s (0..65535;
  // 0 sounds nothing); queued, returns at once. Error 5 when out of range.
  void Tone(double frequencyHz, double durationTicks);
  // Plays a music string; returns when it has finished, except in the background mode.
  void PlayTune(std::string_view music);

  const MusicState& State() const { return state_; }

 private:
  double QueueStart();
  void Queue(double frequencyHz, double soundMs, double lengthMs);

  Frontend& frontend_;
  std::ofstream log_;        // open only when the tones are logged
  double queueEndMs_ = 0.0;  // when the last queued sound or rest ends
  MusicState state_;
};

}  // namespace kubrant::platform
