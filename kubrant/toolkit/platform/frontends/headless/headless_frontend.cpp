/*
 * Sets up the windowless frontend by handing HostFrontend a script, loaded from the settings or
 * already parsed, to play before the program ends.
 */
#include "kubrant/toolkit/platform/frontends/headless/headless_frontend.h"

namespace kubrant::platform {

namespace {

ScriptPlayer LoadScript(const HostSettings& settings) {
  return settings.script ? ScriptPlayer::Load(*settings.script) : ScriptPlayer();
}

}  // namespace

HeadlessFrontend::HeadlessFrontend(const HostSettings& settings) : HeadlessFrontend(settings, LoadScript(settings)) {}

// Reads Script() rather than the parameter, which has been moved into the base.
HeadlessFrontend::HeadlessFrontend(const HostSettings& settings, ScriptPlayer script)
    : HostFrontend(settings, std::move(script), AfterScript::EndProgram),
      mousePresent_(Script().UsesMouse()) {}

}  // namespace kubrant::platform
