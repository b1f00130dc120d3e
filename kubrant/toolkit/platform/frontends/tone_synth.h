#pragma once
// Square-wave tones on a sample clock, as the live frontends play them: the window's audio
// callback asks for samples as the device needs them, the page renders each tone for Web Audio.
// Each tone fades in and out over a couple of milliseconds so that starting and stopping never
// clicks.

#include <cstdint>
#include <deque>
#include <span>

namespace kubrant::platform {

class ToneSynth {
 public:
  static constexpr double kRampMs = 2.0;
  static constexpr float kAmplitude = 0.2f;

  explicit ToneSynth(int sampleRate) : sampleRate_(sampleRate) {}

  int SampleRate() const { return sampleRate_; }
  // Index of the next sample Render produces.
  std::uint64_t Clock() const { return clock_; }
  // Nothing left to play.
  bool Idle() const { return tones_.empty(); }

  // Adds a tone. It never starts before the clock nor before the end of the tones added
  // earlier, so tones queued one after another play one after another.
  void Add(std::uint64_t startSample, std::uint64_t lengthSamples, double frequencyHz);
  // Fills out with the next samples (silence where no tone sounds) and advances the clock.
  void Render(std::span<float> out);

 private:
  struct Tone {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double frequencyHz = 0;
  };
  int sampleRate_;
  std::uint64_t clock_ = 0;
  std::uint64_t lastEnd_ = 0;
  double phase_ = 0;  // fraction of the current period
  std::deque<Tone> tones_;
};

}  // namespace kubrant::platform
