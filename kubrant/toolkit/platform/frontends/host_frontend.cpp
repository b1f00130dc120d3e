#include "kubrant/toolkit/platform/frontends/host_frontend.h"

#include <cstdio>
#include <exception>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontends/host_text.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {
namespace {

// Polls that skip the idle wait while input is waiting unread, before waiting resumes.
constexpr int kQuickPollLimit = 8;

}  // namespace

HostFrontend::HostFrontend(const HostSettings& settings, std::optional<ScriptPlayer> script,
                           AfterScript after)
    : after_(after),
      script_(script ? std::move(*script) : ScriptPlayer()),
      playing_(script.has_value() || after == AfterScript::EndProgram),
      snapAtEnd_(settings.snapAtEnd),
      dumpAtEnd_(settings.dumpAtEnd),
      hooks_{[this](std::uint64_t ms) { SleepMs(ms); },
             [this](const std::string& file) { WriteScriptFile(&WriteSnapshot, file); },
             [this](const std::string& file) { WriteScriptFile(&WriteDump, file); }} {}

void HostFrontend::PumpEvents(InputDevices& devices) {
  if (!playing_) {
    TakeHostEvents(devices);
    return;
  }
  ignored_.keyboard.Clear();
  ignored_.mouse.pendingDx = ignored_.mouse.pendingDy = 0;
  TakeHostEvents(ignored_);
  if (!ignored_.closeRequested) return;
  ignored_.closeRequested = false;
  devices.closeRequested = true;
  GoLive();
}

void HostFrontend::IdlePoll(PollKind, InputDevices& devices, const Screen& screen) {
  lastScreen_ = &screen;
  if (!playing_) {
    LiveIdle(devices, screen);
    return;
  }
  Present(screen);
  ++virtualMs_;
  if (script_.QuietPoll(devices, hooks_) == ScriptPlayer::Pace::Ended) ScriptEnded(screen);
}

void HostFrontend::InputFound() {
  script_.InputFound();
  quickPolls_ = 0;
  quietPolls_ = 0;
}

std::uint64_t HostFrontend::NowMs() {
  if (playing_) return virtualMs_;
  return virtualMs_ + (HostMs() - liveFromHostMs_);
}

void HostFrontend::SleepMs(std::uint64_t ms) {
  if (playing_) virtualMs_ += ms;
  HostSleepMs(ms);
}

void HostFrontend::QueueTone(std::uint64_t startMs, double frequencyHz, double durationMs) {
  // Once live, the two clocks differ by a constant, so tones queued one after the other stay
  // exactly one after the other on the host too.
  const std::uint64_t now = NowMs();
  const std::uint64_t host = HostMs();
  PlayTone(startMs > now ? host + (startMs - now) : host, frequencyHz, durationMs);
}

void HostFrontend::AtExit(const Screen& screen, bool fatalMessage) {
  lastScreen_ = &screen;
  // An end file that cannot be written must not hide the message from the user.
  std::exception_ptr failure;
  if (!endFilesWritten_) {
    endFilesWritten_ = true;
    try {
      WriteEndFiles(screen, snapAtEnd_, dumpAtEnd_);
    } catch (const SnapshotError&) {
      failure = std::current_exception();
    }
  }
  // Only a message on the text screen is kept up; a failure elsewhere has said why on stderr.
  if (fatalMessage && screen.mode == VideoMode::Text && after_ == AfterScript::LiveInput) {
    // For a user who started the program from a terminal or a menu.
    for (const std::string& line : MessageLines(screen)) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    KeepMessageUp(screen);
  }
  CloseHost();
  if (failure) std::rethrow_exception(failure);
}

void HostFrontend::ScriptEnded(const Screen& screen) {
  endFilesWritten_ = true;
  try {
    WriteEndFiles(screen, snapAtEnd_, dumpAtEnd_);
  } catch (const SnapshotError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    throw ProgramExit{1};
  }
  if (after_ == AfterScript::EndProgram) throw ProgramExit{0};
  GoLive();
}

void HostFrontend::GoLive() {
  if (!playing_) return;
  playing_ = false;
  liveFromHostMs_ = HostMs();
}

void HostFrontend::WriteScriptFile(void (*writer)(const Screen&, const std::string&),
                                   const std::string& file) {
  // A file the script asks for that cannot be written makes the run a failure, not a silent
  // success.
  try {
    writer(*lastScreen_, file);
  } catch (const SnapshotError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    throw ProgramExit{1};
  }
}

void HostFrontend::LiveIdle(InputDevices& devices, const Screen& screen) {
  Present(screen);
  HostIdle();
  // Input the program has not read yet (a key that arrived during its mouse reads, keys typed
  // ahead, a close on its way through the screens): the program gets to it without waiting,
  // unless it keeps polling without reading. Right after input was found the program still makes
  // the other reads of its round, and perhaps flushes typed-ahead keys; those must not wait
  // either.
  const bool unread = devices.Unread() || devices.closeRequested;
  if (quietPolls_ < ScriptPlayer::kQuietPollsBeforeStep) ++quietPolls_;
  if (quietPolls_ <= kQuickPollsAfterInput) {
    TakeHostEvents(devices);
    return;
  }
  if (unread && quickPolls_ < kQuickPollLimit) {
    ++quickPolls_;
    TakeHostEvents(devices);
    return;
  }
  WaitForHostEvent(IdleWaitLimitMs(screen));
  TakeHostEvents(devices);
}

}  // namespace kubrant::platform
