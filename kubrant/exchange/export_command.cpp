/*
 * Writes the current model as six files into the stored drive and directory, then shows where they
 * went. The encoders finish in memory before the first write, so one that fails leaves the disk as
 * it was. The screen is saved before the first message box, and put back at the end or when a
 * PlatformError passes through.
 */
#include "kubrant/exchange/export_command.h"

#include <algorithm>
#include <new>
#include <vector>

#include "kubrant/exchange/exporters.h"
#include "kubrant/exchange/vox.h"
#include "kubrant/files/file_menu.h"
#include "kubrant/files/model_file.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"

namespace kubrant::exchange {
namespace {

constexpr std::string_view kPlace = "ExportModel";
constexpr std::size_t kBoxText = 36;  // characters a line of the box holds

struct Made {
  std::string name;
  std::string bytes;
};

// The ExportModel borrows the model and glyphs from state, so state must not change until the
// encoders are done.
std::vector<Made> MakeFiles(const ProgramState& state) {
  const std::string& name = state.settings.currentModelName;
  ExportModel m;
  m.model = &state.model;
  m.backgroundColour = state.BackgroundColour;
  m.glyphs = &state.glyphs;
  m.name = name;
  return {{name + ".GLB", GlbBytes(m)}, {name + ".OBJ", ObjText(m, name + ".MTL")},
          {name + ".MTL", MtlText(m)},  {name + ".STL", StlBytes(m)},
          {name + ".VOX", VoxBytes(m)}, {name + ".PNG", PngBytes(m)}};
}

// A box in the style of the program's dialogs: a raised grey panel with a black rim and a title
// strip, white on blue.
void ShowBox(platform::Platform& platform, const std::vector<std::string>& lines) {
  std::size_t widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  const int width = static_cast<int>(widest) + 2;
  // Centres the box in the 40 text columns: a widest line of 36 gives width 38, c1 = 21 - 19 = 2
  // and c2 = 39.
  const int c1 = 21 - (width + 1) / 2, c2 = c1 + width - 1;
  // The box has one row more than the lines: 3 lines stand on rows 11 to 13, and r2 is 14.
  const int r1 = 12 - static_cast<int>(lines.size()) / 2, r2 = r1 + static_cast<int>(lines.size());
  toolkit::DrawPanel(platform, c1, r1, c2, r2);
  platform.FillBox(8 * (c1 - 1), 8 * (r1 - 1), 8 * c2 - 1, 8 * r1 - 1, 1);
  platform.DrawBox(8 * (c1 - 1), 8 * (r1 - 1), 8 * c2 - 1, 8 * r2 - 1, 11);
  toolkit::WriteLabel(platform, lines[0], r1, c1 + 1, 15, 1);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    toolkit::WriteLabel(platform, lines[i], r1 + static_cast<int>(i), c1 + 1, 1, 7);
  }
}

}  // namespace

std::vector<std::string> ExportedLines(const Settings& s) {
  std::vector<std::string> lines{"MODEL EXPORTED - PRESS ESC"};
  std::string place = s.storedDrive + s.storedDirectory;
  if (place.empty() || place.back() != '\\') place += '\\';
  for (std::size_t at = 0; at < place.size(); at += kBoxText)
    lines.push_back(place.substr(at, kBoxText));
  std::string names = s.currentModelName;
  for (std::string_view e : kExportExtensions) {
    // The length is unchanged just before the first extension, so that one joins the name and the
    // rest follow a space: NAME.GLB .OBJ .MTL.
    names += names.size() == s.currentModelName.size() ? "" : " ";
    names += e;
  }
  lines.push_back(names);
  return lines;
}

void ExportCommand(ProgramState& state, platform::Platform& platform) {
  const Settings& s = state.settings;
  // The file names below carry no path, so the search and the writes depend on this being the
  // current folder.
  platform.ChangeDrive(s.storedDrive);
  platform.ChangeDirectory(s.storedDirectory);
  bool taken = false;
  for (std::string_view e : kExportExtensions) {
    taken = taken || !platform.FindFirst(s.currentModelName + std::string(e)).empty();
  }
  if (taken && !files::AskOverwrite(state, platform)) return;

  platform.SaveRect(0, 0, 319, 199, state.ScreenBuffer());
  try {
    files::ShowMessageBox(state, platform, "Exporting");
    std::vector<Made> made;
    try {
      made = MakeFiles(state);
    } catch (const platform::PlatformError&) {
      throw;
    } catch (const std::bad_alloc&) {
      // bad_alloc is a std::exception, so without this earlier catch a lack of memory would be
      // reported as kErrorInternal.
      throw;
    } catch (const std::exception&) {
      // An encoder that fails is this program's fault, not the disk's.
      platform::Raise(platform::kErrorInternal, std::string(kPlace));
    }
    // An error ends the loop; files written before it stay on the disk.
    for (const Made& f : made) files::WriteWholeFile(platform, f.name, f.bytes);
    // Clears the message box, which could otherwise show around the result box.
    platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
    ShowBox(platform, ExportedLines(s));
    toolkit::WaitForEsc(state, platform);
  } catch (const platform::PlatformError&) {
    // The error box and the file menu come over the screen as it was.
    platform::Quietly(
        [&] { platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace); });
    throw;
  }
  platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
}

}  // namespace kubrant::exchange
