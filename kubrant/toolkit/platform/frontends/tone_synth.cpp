/*
 * Turns queued tones into samples, one tone at a time: Add keeps the queue in time order without
 * overlaps, so Render only has to look at its front.
 */
#include "kubrant/toolkit/platform/frontends/tone_synth.h"

#include <algorithm>

namespace kubrant::platform {

void ToneSynth::Add(std::uint64_t startSample, std::uint64_t lengthSamples, double frequencyHz) {
  if (lengthSamples == 0 || frequencyHz <= 0) return;
  const std::uint64_t start = std::max({startSample, clock_, lastEnd_});
  tones_.push_back(Tone{start, start + lengthSamples, frequencyHz});
  lastEnd_ = start + lengthSamples;
}

void ToneSynth::Render(std::span<float> out) {
  const double rampSamples = kRampMs * sampleRate_ / 1000.0;
  for (float& sample : out) {
    while (!tones_.empty() && tones_.front().end <= clock_) tones_.pop_front();
    sample = 0.0f;
    if (!tones_.empty() && tones_.front().start <= clock_) {
      const Tone& tone = tones_.front();
      // Add never places a start before the clock and the clock moves by one, so this equality is
      // met exactly once per tone.
      if (tone.start == clock_) phase_ = 0;
      const double length = static_cast<double>(tone.end - tone.start);
      // At 48000 Hz the ramp is 96 samples; a 100-sample tone gets 50, so its fades meet in the
      // middle.
      const double ramp = std::min(rampSamples, length / 2);
      const double sinceStart = static_cast<double>(clock_ - tone.start) + 0.5;
      const double untilEnd = static_cast<double>(tone.end - clock_) - 0.5;
      const double envelope = std::min({1.0, sinceStart / ramp, untilEnd / ramp});
      sample = static_cast<float>((phase_ < 0.5 ? 1.0 : -1.0) * envelope) * kAmplitude;
      phase_ += tone.frequencyHz / sampleRate_;
      phase_ -= static_cast<double>(static_cast<long long>(phase_));
    }
    ++clock_;
  }
}

}  // namespace kubrant::platform
