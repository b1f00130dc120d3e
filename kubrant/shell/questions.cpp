#include "kubrant/shell/questions.h"

#include <string>

#include "kubrant/help/help_viewer.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/pictures.h"

namespace kubrant::shell {
namespace {

using platform::RasterOp;

enum class OnClose { MeansNo, Ignored };

// The question's picture over the middle of the screen; true when the answer is yes. Only the
// keyboard is read; every key but the answers and the help key is ignored.
bool Ask(ProgramState& state, platform::Platform& platform, model::Picture picture,
         std::string_view helpKey, OnClose onClose) {
  platform.SaveRect(104, 88, 216, 120, state.ScreenBuffer());
  platform.PutImage(104, 88, state.pictures[picture], RasterOp::Replace);
  for (;;) {
    const std::string key = platform.ReadKey();
    // The Esc a close gives is dropped with the close itself.
    if (onClose == OnClose::Ignored && platform.TakeCloseRequest()) continue;
    if (key.empty()) continue;
    if (key == helpKey) {
      help::ShowHelpPage(state, platform, kQuestionHelpPage);
      continue;
    }
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n" || key == "\x1b") {
      platform.PutImage(104, 88, state.ScreenBuffer(), RasterOp::Replace);
      return false;
    }
  }
}

}  // namespace

void ClearModelQuestion(ProgramState& state, platform::Platform& platform) {
  if (!Ask(state, platform, model::Picture::ClearModel, kKeyF10, OnClose::MeansNo)) return;
  model::ClearModel(state.model);
  model::DrawFrame(state, platform);
  model::ShowCurrentBlock(state, platform);
}

void QuitQuestion(ProgramState& state, platform::Platform& platform) {
  if (!Ask(state, platform, model::Picture::Quit, kKeyF1, OnClose::Ignored)) return;
  EndKubrant(state, platform);
}

void EndKubrant(ProgramState& state, platform::Platform& platform) {
  platform.SetTextMode();
  // A start folder that has gone since cannot be gone back to; the program ends all the same.
  try {
    platform.ChangeDrive(state.settings.startDrive);
    platform.ChangeDirectory(state.settings.startDirectory);
  } catch (const platform::PlatformError&) {
  }
  platform.SetTextColour(7, 0);
  platform.WriteTextAt(25, 1, "");
  platform.EndProgram(0);
}

}  // namespace kubrant::shell
