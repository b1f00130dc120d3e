#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"

#include <cstdio>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/snapshot.h"

namespace kubrant::platform {

namespace {

ScriptPlayer LoadScript(const HostSettings& settings) {
  return settings.script ? ScriptPlayer::Load(*settings.script) : ScriptPlayer();
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(const HostSettings& settings) : HeadlessFrontend(settings, LoadScript(settings)) {}

HeadlessFrontend::HeadlessFrontend(const HostSettings& settings, ScriptPlayer script)
    : script_(std::move(script)),
      mousePresent_(script_.UsesMouse()),
      snapAtEnd_(settings.snapAtEnd),
      dumpAtEnd_(settings.dumpAtEnd),
      hooks_{[this](std::uint64_t ms) { nowMs_ += ms; },
             [this](const std::string& file) { WriteNow(&WriteSnapshot, file); },
             [this](const std::string& file) { WriteNow(&WriteDump, file); }} {}

void HeadlessFrontend::IdlePoll(PollKind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) {
  ++nowMs_;  // each quiet poll is 1 ms, so the script's 50 polls are 50 ms of virtual time
  pollScreen_ = &screen;
  if (script_.QuietPoll(keyboard, mouse, hooks_) == ScriptPlayer::Pace::Ended) throw ProgramExit{0};
}

void HeadlessFrontend::WriteNow(void (*writer)(const Screen&, const std::string&), const std::string& file) {
  // A snapshot that cannot be written makes the run a failure, not a silent success.
  try {
    writer(*pollScreen_, file);
  } catch (const SnapshotError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    throw ProgramExit{1};
  }
}

void HeadlessFrontend::AtExit(const Screen& screen, bool) {
  if (endFilesWritten_) return;
  endFilesWritten_ = true;
  WriteEndFiles(screen, snapAtEnd_, dumpAtEnd_);
}

}  // namespace kubrant::platform
