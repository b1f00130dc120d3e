// Placeholder until the input side lands.
#include "kubrant/toolkit/platform/platform.h"
namespace kubrant::platform {
std::string Platform::ReadKey() {
  frontend_.PumpEvents(keyboard_, mouse_);
  if (keyboard_.Empty()) frontend_.IdlePoll(PollKind::Key, keyboard_, mouse_, screen_);
  return keyboard_.Pop();
}
}  // namespace kubrant::platform
