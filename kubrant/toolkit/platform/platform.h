#pragma once
// The one interface between kubrant and the machine: display, palette, drawing, image
// buffers, text, sound, keyboard, mouse, files, directories, the printer and the display
// class. Everything above this layer talks to the host only through class Platform.
//
// Failures raise PlatformError (errors.h) with the platform's error number and the place; the
// end of the program is ProgramExit.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/frontend.h"
#include "kubrant/toolkit/platform/host_settings.h"
#include "kubrant/toolkit/platform/image_buffer.h"
#include "kubrant/toolkit/platform/input_devices.h"
#include "kubrant/toolkit/platform/screen.h"

namespace kubrant::platform {

class DrawInterpreter;
class Speaker;
class DosFiles;
class Printer;
enum class PrinterModel : int;

enum class RasterOp { Replace, Xor };

class Platform {
 public:
  Platform(Frontend& frontend, HostSettings settings, std::string commandLine = {});
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Display and palette
  std::string QueryDisplayClass() const;  // "VGA"
  void SetGraphicsMode();
  void SetTextMode();
  void SetPaletteRegister(int reg, int value);
  void ClearScreen();

  // Graphics (clipped)
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  void DrawBox(int x1, int y1, int x2, int y2, int colour);
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void SetPixel(int x, int y, int colour);
  int ReadPixel(int x, int y) const;  // -1 off the screen
  void MovePen(int x, int y);
  // From now on the graphics operations above write only inside the rectangle (edges included,
  // cut to the screen), and inside it exactly what they would write without it; ClearScreen
  // clears only the rectangle. Moves, checks and errors are unchanged. A fill, which reads the
  // screen, stops at the rectangle's edges. ResetClip gives the whole screen back.
  void SetClip(int x1, int y1, int x2, int y2);
  void ResetClip();
  void DrawCommands(std::string_view commands);
  void SaveRect(int x1, int y1, int x2, int y2, ImageBuffer& buffer);
  void PutImage(int x, int y, const ImageBuffer& buffer, RasterOp op);

  // Text
  void SetTextColour(int foreground, int background);
  void WriteTextAt(int row, int column, std::string_view text);
  void WriteLine(std::string_view text);
  void HideTextCursor();
  void WriteCharsAt(int row, int column, std::string_view text, int attribute);

  // Sound
  void Tone(double frequencyHz, double durationTicks);
  void PlayTune(std::string_view music);

  // Keyboard and mouse
  std::string ReadKey();
  int MouseReset();
  int MouseButtons();
  std::pair<int, int> MouseMotion();

  // Closing. A close request (the window's close button) stays pending until the program takes
  // it. Meanwhile every ReadKey gives Esc and the mouse reads give no buttons and no motion, so
  // whatever screen is open closes as Esc closes it, down to the one that takes the request.
  // Work that reads no input (a save, a print) is never cut short by it.
  bool ClosePending() const { return devices_.closeRequested; }
  // Whether a close was pending; it is not any more.
  bool TakeCloseRequest();

  // Time: milliseconds since start, and a wait (virtual in the headless harness).
  std::uint64_t NowMs();
  void Sleep(std::uint64_t ms);

  // Files, directories and printer
  void OpenByteFile(std::string_view name, int n);
  void OpenInput(std::string_view name, int n);
  void OpenOutput(std::string_view name, int n);
  std::string ReadBytes(int n, int count);
  double ReadNumberField(int n);
  std::string ReadStringField(int n);
  std::string ReadLine(int n);
  bool AtEnd(int n);
  void WriteBytes(int n, std::string_view bytes);
  void WriteText(int n, std::string_view text);
  std::int64_t FileLength(int n);
  void Seek(int n, std::int64_t position);
  void Flush(int n);
  void Close(int n);
  void CloseAll();
  int FreeFileNumber();
  void DeleteFile(std::string_view name);
  void RenameFile(std::string_view from, std::string_view to);
  // A file written whole before it takes name's place (DosFiles::OpenReplacement): CommitFile
  // puts it there in one step and closes n; Close without it throws the new file away.
  void OpenReplacement(std::string_view name, int n);
  void CommitFile(int n);
  std::string FindFirst(std::string_view pattern);
  std::string FindNext();
  std::string CurrentDirectory();
  // The name a data file (KUBRANT.DT1 ...) is searched for and opened by: in the data folder
  // when the host settings name one, else in the current directory.
  std::string DataFileName(std::string_view name);
  void ChangeDrive(std::string_view drive);
  void ChangeDirectory(std::string_view path);
  void SetPrinterLineWidth(int width);
  // Which printer's codes the page pictures of the next print to a file are drawn with.
  void SetPrinterModel(PrinterModel model);
  std::string CommandLineArguments() const { return commandLine_; }
  [[noreturn]] void EndProgram(int status = 0);

  // The state beneath, for frontends, the harness and tests.
  Screen& GetScreen() { return screen_; }
  const Screen& GetScreen() const { return screen_; }
  std::pair<int, int> PenPosition() const { return {penX_, penY_}; }
  // The drawing commands' lasting state (colour, scale, angle), for callers that cache drawings.
  const DrawInterpreter& DrawState() const { return *draw_; }
  Frontend& GetFrontend() { return frontend_; }
  const HostSettings& Settings() const { return settings_; }
  Keyboard& GetKeyboard() { return devices_.keyboard; }
  Mouse& GetMouse() { return devices_.mouse; }
  InputDevices& GetInput() { return devices_; }
  DosFiles& Files() { return *files_; }

 private:
  void Changed() { ++screen_.version; }

  Frontend& frontend_;
  HostSettings settings_;
  std::string commandLine_;
  Screen screen_;
  InputDevices devices_;
  int penX_ = 0;
  int penY_ = 0;
  std::unique_ptr<DrawInterpreter> draw_;
  std::unique_ptr<Speaker> speaker_;
  std::unique_ptr<DosFiles> files_;
  std::unique_ptr<Printer> printer_;
};

// The clip narrowed to its part inside a rectangle for as long as this lives; the clip before
// comes back however the drawing inside ends.
class ScopedClip {
 public:
  ScopedClip(Platform& platform, int x1, int y1, int x2, int y2)
      : platform_(platform), before_(platform.GetScreen().clip) {
    platform_.SetClip(x1, y1, x2, y2);
    Screen::Clip& clip = platform_.GetScreen().clip;
    clip.left = std::max(clip.left, before_.left);
    clip.top = std::max(clip.top, before_.top);
    clip.right = std::min(clip.right, before_.right);
    clip.bottom = std::min(clip.bottom, before_.bottom);
  }
  ~ScopedClip() { platform_.GetScreen().clip = before_; }
  ScopedClip(const ScopedClip&) = delete;
  ScopedClip& operator=(const ScopedClip&) = delete;

 private:
  Platform& platform_;
  Screen::Clip before_;
};

}  // namespace kubrant::platform
