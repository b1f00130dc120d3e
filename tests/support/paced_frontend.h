#pragma once
// Test frontends whose input comes as a quick typist gives it, at the headless harness's pace:
// one step each time the program has polled 50 times without finding input, each poll a
// millisecond of a virtual clock. The program is then waiting for input, so everything before
// the step has been carried out.

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/script.h"

namespace kubrant::support {

// The pace and the virtual clock; what a step does is the subclass's. No window, no mouse
// driver, no sound.
class PacedClockFrontend : public platform::Frontend {
 public:
  void PumpEvents(platform::InputDevices&) override {}
  void IdlePoll(platform::PollKind, platform::InputDevices& devices,
                const platform::Screen& screen) override {
    ++nowMs_;
    if (++quietPolls_ < platform::ScriptPlayer::kQuietPollsBeforeStep) return;
    quietPolls_ = 0;
    TakeStep(devices, screen);
  }
  void InputFound() override { quietPolls_ = 0; }
  void Present(const platform::Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const platform::Screen&, bool) override {}

 protected:
  // The program waits for input: give it the next, or end the operation by throwing.
  virtual void TakeStep(platform::InputDevices& devices, const platform::Screen& screen) = 0;

 private:
  std::uint64_t nowMs_ = 0;
  int quietPolls_ = 0;
};

struct InputRanOut {};

// A step is a key, a mouse change or a check run at that moment. When the steps have run out
// and the program waits again, InputRanOut ends the operation. Tones are recorded, not played.
class PacedFrontend : public PacedClockFrontend {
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

  void QueueTone(std::uint64_t startMs, double hz, double ms) override {
    tones.push_back({startMs, hz, ms});
  }

  struct Tone {
    std::uint64_t startMs;
    double hz;
    double ms;
  };
  std::deque<Step> steps;
  std::vector<Tone> tones;

 protected:
  void TakeStep(platform::InputDevices& devices, const platform::Screen&) override {
    if (steps.empty()) throw InputRanOut{};
    Step step = std::move(steps.front());
    steps.pop_front();
    step(devices.keyboard, devices.mouse);
  }
};

}  // namespace kubrant::support
