// Input scripts come from outside: any bytes either parse or are refused with a ScriptError.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kubrant/toolkit/platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kubrant::platform;
  try {
    ScriptPlayer player = ScriptPlayer::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    InputDevices devices;
    ScriptHooks hooks{[](std::uint64_t) {}, [](const std::string&) {}, [](const std::string&) {}};
    for (const ScriptStep& step : player.Steps()) {
      if (step.kind == ScriptStepKind::Key && (step.keyText.empty() || step.keyText.size() > 2)) std::abort();
      if (step.kind == ScriptStepKind::Buttons && (step.buttons < 0 || step.buttons > 7)) std::abort();
    }
    while (player.ApplyNext(devices, hooks)) {
      devices.keyboard.Clear();  // keep memory flat for long scripts
    }
  } catch (const ScriptError&) {
  }
  return 0;
}
