#pragma once
// Queued square-wave tones and music strings. Filled in by its own change.
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
namespace kubrant::platform {
class Speaker {
 public:
  Speaker(Frontend& frontend, const HostSettings& settings) : frontend_(frontend) { (void)settings; }
 private:
  Frontend& frontend_;
};
}  // namespace kubrant::platform
