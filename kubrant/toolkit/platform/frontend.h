#pragma once
// What differs between a window and a test run: presenting the screen, delivering host input,
// sound output and the clock. The platform's operations call these; nothing else does.
//
// The frontends share what they do beside drawing (scripts, their pace and virtual clock, the
// close request, the end files, idle waits) through HostFrontend (frontends/host_frontend.h);
// a new frontend derives from that rather than from this interface.

#include <cstdint>
#include <string>

#include "kubrant/toolkit/platform/input_devices.h"
#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

// Why an input poll happened, so a frontend can tell a key read from a mouse read.
enum class PollKind { Key, MouseButtons, MouseMotion };

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Brings pending host events into the devices without blocking.
  virtual void PumpEvents(InputDevices& devices) = 0;

  // A poll of the input found nothing new. A window shows the screen and waits briefly for
  // events (never spins); the headless frontend advances its clock by 1 ms and, after 50 ms of
  // such polls, applies the next script line (which may end the program).
  virtual void IdlePoll(PollKind kind, InputDevices& devices, const Screen& screen) = 0;
  // A poll of the input found something new, so the 50 ms of quiet polling start again.
  virtual void InputFound() {}

  // Shows the screen if it changed since it was last shown.
  virtual void Present(const Screen& screen) = 0;

  // Milliseconds since start: real time in a window, virtual time headless.
  virtual std::uint64_t NowMs() = 0;
  // Lets time pass (tunes, waits): sleeps in a window, advances the virtual clock headless.
  virtual void SleepMs(std::uint64_t ms) = 0;

  // Whether a mouse driver is installed.
  virtual bool MousePresent() const = 0;

  // Starts a square-wave tone at startMs (on this frontend's clock) for durationMs.
  virtual void QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) = 0;

  // The program is about to end with this status (snapshots, window kept for a fatal message).
  virtual void AtExit(const Screen& screen, bool fatalMessage) = 0;
};

}  // namespace kubrant::platform
