// Platform's sound operations: the speaker does the work.
#include "kubrant/toolkit/platform/platform.h"
#include "kubrant/toolkit/platform/speaker.h"

namespace kubrant::platform {

void Platform::Tone(double frequencyHz, double durationTicks) {
  speaker_->Tone(frequencyHz, durationTicks);
}

void Platform::PlayTune(std::string_view music) { speaker_->PlayTune(music); }

}  // namespace kubrant::platform
