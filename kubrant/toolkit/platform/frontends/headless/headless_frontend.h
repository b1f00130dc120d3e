#pragma once
// Virtual clock, scripted input, snapshots. Filled in by its own change.
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
namespace kubrant::platform {
class HeadlessFrontend : public Frontend {
 public:
  explicit HeadlessFrontend(const HostSettings& settings);
  void PumpEvents(Keyboard&, Mouse&) override {}
  void IdlePoll(PollKind, Keyboard&, Mouse&, const Screen&) override;
  void Present(const Screen&) override {}
  std::uint64_t NowMs() override { return nowMs_; }
  void SleepMs(std::uint64_t ms) override { nowMs_ += ms; }
  bool MousePresent() const override { return false; }
  void QueueTone(std::uint64_t, double, double) override {}
  void AtExit(const Screen&, bool) override {}
 private:
  std::uint64_t nowMs_ = 0;
};
}  // namespace kubrant::platform
