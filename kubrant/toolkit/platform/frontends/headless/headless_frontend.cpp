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
      dumpAtEnd_(settings.dumpAtEnd) {}

void HeadlessFrontend::IdlePoll(PollKind, Keyboard& keyboard, Mouse& mouse, const Screen& screen) {
  ++nowMs_;
  if (++quietMs_ < kQuietMsBeforeLine) return;
  quietMs_ = 0;

  // A snapshot that cannot be written makes the run a failure, not a silent success.
  auto write = [&](void (*writer)(const Screen&, const std::string&), const std::string& file) {
    try {
      writer(screen, file);
    } catch (const SnapshotError& e) {
      std::fprintf(stderr, "kubrant: %s\n", e.what());
      throw ProgramExit{1};
    }
  };
  ScriptHooks hooks{
      [this](std::uint64_t ms) { nowMs_ += ms; },
      [&](const std::string& file) { write(&WriteSnapshot, file); },
      [&](const std::string& file) { write(&WriteDump, file); },
  };
  if (!script_.ApplyNext(keyboard, mouse, hooks)) throw ProgramExit{0};
}

void HeadlessFrontend::AtExit(const Screen& screen, bool) {
  if (endFilesWritten_) return;
  endFilesWritten_ = true;
  std::string failures;
  auto attempt = [&](void (*writer)(const Screen&, const std::string&), const std::optional<std::string>& file) {
    if (!file) return;
    try {
      writer(screen, *file);
    } catch (const SnapshotError& e) {
      failures += (failures.empty() ? "" : "; ") + std::string(e.what());
    }
  };
  attempt(&WriteSnapshot, snapAtEnd_);
  attempt(&WriteDump, dumpAtEnd_);
  if (!failures.empty()) throw SnapshotError(failures);
}

}  // namespace kubrant::platform
