// The live frontends' tone generator: pitch, timing, queuing and click-free edges.

#include "kubrant/toolkit/platform/frontends/tone_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kubrant::platform {
namespace {

constexpr int kRate = 48000;

std::vector<float> RenderSamples(ToneSynth& synth, std::size_t count) {
  std::vector<float> out(count, 99.0f);
  synth.Render(out);
  return out;
}

// Indices of the first and one past the last sample that sound.
std::pair<std::size_t, std::size_t> Sounding(const std::vector<float>& s) {
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (s[i] != 0.0f) {
      first = std::min(first, i);
      last = i + 1;
    }
  return {first, last};
}

int RisingEdges(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int edges = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] > 0) ++edges;
  return edges;
}

TEST(ToneSynthTest, ToneSoundsAtItsPitchForItsLengthFromItsStart) {
  ToneSynth synth(kRate);
  synth.Add(4800, 48000, 1000.0);  // 1 s of 1000 Hz from 0.1 s on
  const auto s = RenderSamples(synth, 60000);
  const auto [first, last] = Sounding(s);
  EXPECT_EQ(first, 4800u);
  EXPECT_EQ(last, 4800u + 48000u);
  EXPECT_NEAR(RisingEdges(s, first, last), 1000, 1);
  EXPECT_TRUE(synth.Idle());
}

TEST(ToneSynthTest, EdgesRampSoStartAndStopDoNotClick) {
  ToneSynth synth(kRate);
  synth.Add(0, 4800, 440.0);
  const auto s = RenderSamples(synth, 6000);
  const std::size_t ramp = static_cast<std::size_t>(ToneSynth::kRampMs * kRate / 1000);
  // The first and last samples are small and grow steadily to full strength.
  EXPECT_LT(std::fabs(s[0]), ToneSynth::kAmplitude * 0.05f);
  EXPECT_LT(std::fabs(s[4799]), ToneSynth::kAmplitude * 0.05f);
  for (std::size_t i = 1; i < ramp; ++i)
    EXPECT_GE(std::fabs(s[i]), std::fabs(s[i - 1]) - 1e-6f) << i;
  EXPECT_FLOAT_EQ(std::fabs(s[ramp + 10]), ToneSynth::kAmplitude);
  EXPECT_EQ(s[4800], 0.0f);
}

TEST(ToneSynthTest, QueuedTonesPlayOneAfterAnotherEvenWhenTheyOverlap) {
  ToneSynth synth(kRate);
  synth.Add(0, 480, 1000.0);
  synth.Add(100, 480, 2000.0);   // asked to start during the first: waits for its end
  synth.Add(2000, 480, 3000.0);  // after a gap: keeps its start
  const auto s = RenderSamples(synth, 3000);
  EXPECT_NEAR(RisingEdges(s, 0, 480), 10, 1);
  EXPECT_NEAR(RisingEdges(s, 480, 960), 20, 1);
  for (std::size_t i = 960; i < 2000; ++i) ASSERT_EQ(s[i], 0.0f) << i;
  EXPECT_NEAR(RisingEdges(s, 2000, 2480), 30, 1);
}

TEST(ToneSynthTest, ToneAskedForInThePastStartsNow) {
  ToneSynth synth(kRate);
  RenderSamples(synth, 1000);
  synth.Add(10, 480, 1000.0);
  const auto s = RenderSamples(synth, 1000);
  const auto [first, last] = Sounding(s);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 480u);
}

TEST(ToneSynthTest, NonsenseTonesAreIgnored) {
  ToneSynth synth(kRate);
  synth.Add(0, 0, 1000.0);
  synth.Add(0, 480, 0.0);
  synth.Add(0, 480, -5.0);
  EXPECT_TRUE(synth.Idle());
  const auto s = RenderSamples(synth, 500);
  EXPECT_EQ(Sounding(s).first, s.size());
}

}  // namespace
}  // namespace kubrant::platform
