#pragma once
// DOS files and drives on host folders. Filled in by its own change.
#include "kubrant/toolkit/platform/host_settings.h"
namespace kubrant::platform {
class DosFiles {
 public:
  explicit DosFiles(const HostSettings& settings) { (void)settings; }
};
}  // namespace kubrant::platform
