#pragma once
// A test frontend whose input comes as a quick typist gives it: one step each time the program
// has polled 50 times without finding input. A step is a key, a mouse change or a check run at
// that moment (the program is then waiting for input, so everything before it has been carried
// out). When the steps have run out and the program waits again, InputRanOut ends the operation.
// The clock is virtual; tones are recorded, not played.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/frontend.h"

namespace kubrant::support {

struct InputRanOut {};

class PacedFrontend : public platform::Frontend {
 public:
  using Step = std::function<void(platform::Keyboard&, platform::Mouse&)>;

  // Key presses, one step each.
  void Keys(std::initializer_list<std::string> keyTexts) {
    for (const auto& k : keyTexts)
      steps.push_back([k](platform::Keyboard& keyboard, platform::Mouse&) { keyboard.Push(k); });
  }
  // A check run while the program waits for the next input.
  void Then(std::function<void()> check) {
    steps.push_back([check = std::move(check)](platform::Keyboard&, platform::Mouse&) { check(); });
  }

  void PumpEvents(platform::Keyboard&, platform::Mouse&) override {}
  void IdlePoll(platform::PollKind, platform::Keyboard& keyboard, platform::Mouse& mouse,
                const platform::Screen&) override {
    ++nowMs_;
    if (++quietPolls_ < 50) return;
    quietPolls_ = 0;
    if (steps.empty()) throw InputRanOut{};
    Step step = std::move(steps.front());
    steps.pop_front();
    step(keyboard, mouse);
  }
  void InputFound() override { quietPolls_ = 0; }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t startMs, double hz, double ms) override {
    tones.push_back({startMs, hz, ms});
  }
  void AtExit(const platform::Screen&, bool) override {}

  struct Tone {
    std::uint64_t startMs;
    double hz;
    double ms;
  };
  std::deque<Step> steps;
  std::vector<Tone> tones;

 private:
  std::uint64_t nowMs_ = 0;
  int quietPolls_ = 0;
};

}  // namespace kubrant::support
