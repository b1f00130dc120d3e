/*
 * Builds the platform's drawing, sound, file and printer helpers around one frontend and one set
 * of host settings.
 */
#include "kubrant/toolkit/platform/platform.h"

#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/draw_interpreter.h"
#include "kubrant/toolkit/platform/printer.h"
#include "kubrant/toolkit/platform/speaker.h"

namespace kubrant::platform {

// The helpers get settings_, not the parameter, which is already moved from; settings_ must stay
// declared before them. The frontend must outlive this object.
Platform::Platform(Frontend& frontend, HostSettings settings, std::string commandLine)
    : frontend_(frontend),
      settings_(std::move(settings)),
      commandLine_(std::move(commandLine)),
      draw_(std::make_unique<DrawInterpreter>()),
      speaker_(std::make_unique<Speaker>(frontend_, settings_)),
      files_(std::make_unique<DosFiles>(settings_)),
      printer_(std::make_unique<Printer>(settings_)) {
  // Lets mouse reads work before any MouseReset.
  devices_.mouse.present = frontend_.MousePresent();
}

// Defined here because the header only forward-declares the helper types, and unique_ptr needs
// them complete to delete them.
Platform::~Platform() = default;

std::string Platform::QueryDisplayClass() const { return "VGA"; }

}  // namespace kubrant::platform
