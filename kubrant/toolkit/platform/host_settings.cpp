#include "kubrant/toolkit/platform/host_settings.h"

#include <cstdlib>

namespace kubrant::platform {

HostSettings HostSettings::FromEnvironment() {
  HostSettings s;
  if (const char* v = std::getenv("KUBRANT_VIDEO")) s.video = v;
  if (const char* v = std::getenv("KUBRANT_SCRIPT")) s.script = v;
  if (const char* v = std::getenv("KUBRANT_SNAP_AT_END")) s.snapAtEnd = v;
  if (const char* v = std::getenv("KUBRANT_DUMP_AT_END")) s.dumpAtEnd = v;
  if (const char* v = std::getenv("KUBRANT_DATA")) s.dataFolder = v;
  if (const char* v = std::getenv("KUBRANT_SOUND_LOG")) s.soundLog = v;
  if (const char* v = std::getenv("KUBRANT_PRINTER")) s.printer = v;
  return s;
}

}  // namespace kubrant::platform
