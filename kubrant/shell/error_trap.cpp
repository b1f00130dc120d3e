#include "kubrant/shell/error_trap.h"

#include <new>

#include "kubrant/model/editing.h"
#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"

namespace kubrant::shell {
namespace {

using platform::PlatformError;
using platform::Quietly;
using platform::RasterOp;

struct KnownMessage {
  int number;
  std::string_view text;
};
constexpr KnownMessage kMessages[] = {
    {platform::kErrorInvalidArgument, "   INVALID DRIVE.    "},
    {platform::kErrorFileNotFound, "   FILE NOT FOUND.   "},
    {platform::kErrorDiskFull, "     DISK FULL.      "},
    {platform::kErrorWriteProtected, "DISK WRITE PROTECTED."},
    {platform::kErrorNotReady, "   DISK NOT READY.   "},
    {platform::kErrorMediaError, "  DISK MEDIA ERROR.  "},
    {platform::kErrorPathNotFound, "   PATH NOT FOUND.   "},
    {platform::kErrorPrinter, "    PRINTER ERROR.   "},
};

constexpr std::string_view kOutOfMemoryTexts[] = {
    "  Sorry, not enough memory to run KUBRANT.    ",
    "  Try removing any pop-up programs or DOS     ",
    "  shells you may have running now. Good Luck! ",
};

// Code page 437's double-line box characters.
constexpr char kCornerTopLeft = static_cast<char>(201);
constexpr char kCornerTopRight = static_cast<char>(187);
constexpr char kCornerBottomLeft = static_cast<char>(200);
constexpr char kCornerBottomRight = static_cast<char>(188);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);
constexpr std::size_t kBoxInside = 46;

// The box over whatever is on the screen; the screen buffer keeps it meanwhile.
bool BoxAndWait(ProgramState& state, platform::Platform& platform, const PlatformError& error) {
  if (!Quietly([&] { platform.SaveRect(0, 0, 319, 199, state.ScreenBuffer()); })) return false;
  const bool shown = Quietly([&] {
    platform.PutImage(64, 88, state.pictures[model::Picture::ErrorBox], RasterOp::Replace);
    toolkit::WriteLabel(platform, ErrorMessage(error.Number(), error.Place()), 13, 10, 4, 7);
  });
  // Without a box there is nothing to wait for; with one, only Esc or the middle button ends it.
  // A failing input device cannot hold the trap either.
  // An Esc given with the mouse counts once, or the menu resumed would close at once.
  const bool answered = shown && Quietly([&] { toolkit::WaitForEsc(state, platform); });
  Quietly([&] { platform.PutImage(0, 0, state.ScreenBuffer(), RasterOp::Replace); });
  return answered;
}

}  // namespace

std::string ErrorMessage(int number, std::string_view place) {
  for (const KnownMessage& m : kMessages) {
    if (m.number == number) return std::string(m.text);
  }
  std::string text = std::to_string(number);
  if (!place.empty()) {
    text += ' ';
    text += place;
  }
  if (text.size() > kMessageWidth) text.resize(kMessageWidth);
  const std::size_t left = (kMessageWidth - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(kMessageWidth - left - text.size(), ' ');
}

std::string OutOfMemoryLine(int line) {
  if (line == 0) return kCornerTopLeft + std::string(kBoxInside, kHorizontal) + kCornerTopRight;
  if (line == 4) {
    return kCornerBottomLeft + std::string(kBoxInside, kHorizontal) + kCornerBottomRight;
  }
  if (line < 0 || line > 4) return {};
  return kVertical + std::string(kOutOfMemoryTexts[line - 1]) + kVertical;
}

void OutOfMemoryStop(platform::Platform& platform) {
  Quietly([&] {
    platform.SetTextMode();
    platform.ClearScreen();
    for (int line = 0; line < 5; ++line) platform.WriteLine(OutOfMemoryLine(line));
  });
  platform.EndProgram(kExitOutOfMemory);
}

bool ShowErrorBox(ProgramState& state, platform::Platform& platform, const PlatformError& error) {
  // The error sound comes first for every error, out of memory too.
  Quietly([&] { model::ErrorSound(platform); });
  if (error.Number() == platform::kErrorOutOfMemory) OutOfMemoryStop(platform);
  return BoxAndWait(state, platform, error);
}

void ErrorTrap(ProgramState& state, platform::Platform& platform, const PlatformError& error) {
  ShowErrorBox(state, platform, error);
  // The print menu takes its own errors to its exit; one that reaches here has no print menu to
  // go back through, so the main loop goes on.
  if (error.Number() == platform::kErrorPrinter) return;
  files::FileMenuSession session;
  try {
    files::OpenFileMenu(state, platform, session);
  } catch (const PlatformError&) {
    // A menu that cannot even be drawn is left alone; the main loop goes on.
    return;
  }
  RunFileMenu(state, platform, session);
}

void RunFileMenu(ProgramState& state, platform::Platform& platform,
                 files::FileMenuSession& session) {
  while (session.open) {
    try {
      files::FileMenuLoop(state, platform, session);
    } catch (const PlatformError& error) {
      if (!ShowErrorBox(state, platform, error)) {
        // The box could not be shown or answered: resuming would only fail the same way.
        Quietly([&] { platform.PutImage(0, 0, state.underMenuSave, RasterOp::Replace); });
        session.open = false;
      }
    } catch (const std::bad_alloc&) {
      OutOfMemoryStop(platform);
    }
  }
}

void FileMenuCommand(ProgramState& state, platform::Platform& platform) {
  files::FileMenuSession session;
  files::OpenFileMenu(state, platform, session);
  RunFileMenu(state, platform, session);
}

void Trapped(ProgramState& state, platform::Platform& platform,
             const std::function<void()>& operation) {
  try {
    operation();
  } catch (const PlatformError& error) {
    ErrorTrap(state, platform, error);
  } catch (const std::bad_alloc&) {
    OutOfMemoryStop(platform);
  }
}

}  // namespace kubrant::shell
