#pragma once
// The printer device. Filled in by its own change.
#include "kubrant/toolkit/platform/host_settings.h"
namespace kubrant::platform {
class Printer {
 public:
  explicit Printer(const HostSettings& settings) { (void)settings; }
};
}  // namespace kubrant::platform
