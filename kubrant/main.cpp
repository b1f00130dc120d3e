// kubrant: picks the frontend the host settings ask for and runs the editor on it.

#include <cstdio>
#include <memory>
#include <string>

#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#include "kubrant/toolkit/platform/frontends/sdl/sdl_frontend.h"
#include "kubrant/toolkit/platform/platform.h"

int main(int argc, char** argv) {
  using namespace kubrant::platform;
  HostSettings settings = HostSettings::FromEnvironment();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::unique_ptr<Frontend> frontend;
  if (settings.video == "headless") {
    frontend = std::make_unique<HeadlessFrontend>(settings);
  } else {
    frontend = SdlFrontend::Create(settings);
    if (!frontend) return 1;
  }
  Platform platform(*frontend, settings, commandLine);
  try {
    int status = kubrant::shell::Run(platform);
    frontend->AtExit(platform.GetScreen(), false);
    return status;
  } catch (const ProgramExit& exit) {
    frontend->AtExit(platform.GetScreen(), false);
    return exit.status;
  }
}
