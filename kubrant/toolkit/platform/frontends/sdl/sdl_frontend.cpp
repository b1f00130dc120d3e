#include "kubrant/toolkit/platform/frontends/sdl/sdl_frontend.h"

#include <cstdio>

namespace kubrant::platform {

std::unique_ptr<Frontend> SdlFrontend::Create(const HostSettings&) {
  std::fprintf(stderr, "kubrant: the window is not built yet; set KUBRANT_VIDEO=headless\n");
  return nullptr;
}

}  // namespace kubrant::platform
