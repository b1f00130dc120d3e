#pragma once
// The window. Filled in by its own change.
#include <memory>
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
namespace kubrant::platform {
class SdlFrontend {
 public:
  // Opens the window; without a display says so on standard error and returns null.
  static std::unique_ptr<Frontend> Create(const HostSettings& settings);
};
}  // namespace kubrant::platform
