#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"

#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::platform {

HeadlessFrontend::HeadlessFrontend(const HostSettings& settings) { (void)settings; }

void HeadlessFrontend::IdlePoll(PollKind, Keyboard&, Mouse&, const Screen&) {
  ++nowMs_;
  if (nowMs_ > 50) throw ProgramExit{0};
}

}  // namespace kubrant::platform
