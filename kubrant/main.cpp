// kubrant: picks the frontend the host settings ask for and runs the editor on it.

#include <cstdio>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "kubrant/shell/run.h"
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"
#ifdef __EMSCRIPTEN__
#include "kubrant/toolkit/platform/frontends/web/web_frontend.h"
#else
#include "kubrant/toolkit/platform/frontends/sdl/sdl_frontend.h"
#endif
#include "kubrant/toolkit/platform/run_program.h"
#include "kubrant/toolkit/platform/script.h"

// The exit status is RunProgram's own, or 2 for unusable settings or a script error, and 1 for a
// frontend that was not created, lack of memory or another exception.
int main(int argc, char** argv) {
  using namespace kubrant::platform;
  std::string commandLine;
  // Joined with single spaces and without argv[0], so the two arguments "a" and "b c" arrive as "a
  // b c" and the boundary between them is gone.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  try {
    HostSettings settings = HostSettings::FromEnvironment();
    std::unique_ptr<Frontend> frontend;
    // Headless is offered in both builds, while the preprocessor leaves just one of web and sdl
    // beside it.
    if (settings.video == "headless") {
      frontend = std::make_unique<HeadlessFrontend>(settings);
#ifdef __EMSCRIPTEN__
    } else if (settings.video == "web") {
      frontend = std::make_unique<WebFrontend>(settings);
#else
    } else if (settings.video == "sdl" || settings.video.empty()) {
      frontend = SdlFrontend::Create(settings);
      if (!frontend) return 1;  // Create has said why
#endif
    } else {
      std::fprintf(stderr, "kubrant: KUBRANT_VIDEO must be sdl or headless, not \"%s\"\n",
                   settings.video.c_str());
      return 2;
    }
    return RunProgram(*frontend, settings, commandLine, kubrant::shell::Run);
  } catch (const HostSettingsError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    return 2;
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    // This handler stands before the one for std::exception, which is a base of bad_alloc and
    // would otherwise catch it first.
    std::fprintf(stderr, "kubrant: not enough memory to run\n");
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kubrant: %s\n", e.what());
    return 1;
  }
}
