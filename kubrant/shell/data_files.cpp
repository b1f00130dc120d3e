#include "kubrant/shell/data_files.h"

#include <string>

#include "kubrant/files/model_file.h"
#include "kubrant/model/background.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/pictures.h"
#include "kubrant/model/shape_tables.h"
#include "kubrant/shell/picture_places.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/dos_files.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::shell {

using platform::Platform;
using platform::PlatformError;

namespace {

constexpr std::string_view kPictureFile = "KUBRANT.DT1";
constexpr std::string_view kShapeFile = "KUBRANT.DT2";
constexpr std::string_view kHelpFile = "KUBRANT.HLP";
constexpr std::string_view kManualFile = "KUBRANT.DOC";

// The name a data file is opened by, once the directory search has found it; a file that is
// not there stops the program.
std::string RequireFile(Platform& platform, std::string_view name) {
  std::string path = platform.DataFileName(name);
  std::string found;
  try {
    found = platform.FindFirst(path);
  } catch (const PlatformError&) {
    found.clear();
  }
  if (found.empty()) MissingFileStop(platform);
  return path;
}

// The error with the data file's name in front of its place, so the message says which file.
[[noreturn]] void RaiseNamed(const PlatformError& e, std::string_view name) {
  if (e.Place().starts_with(name)) throw e;
  throw PlatformError(e.Number(), std::string(name) + " " + e.Place());
}

// Runs one step on a data file (its open, its close); a failure is told with the file's name.
template <typename Step>
void Named(std::string_view name, Step step) {
  try {
    step();
  } catch (const PlatformError& e) {
    RaiseNamed(e, name);
  }
}

// Runs read with file n open; the file is closed whichever way read ends, so a failed start
// leaves no file number taken. An error raised underneath is told with the file's name.
template <typename Read>
void WithFile(Platform& platform, std::string_view name, int n, Read read) {
  auto closeQuietly = [&] { platform::Quietly([&] { platform.Close(n); }); };
  try {
    read();
  } catch (const PlatformError& e) {
    closeQuietly();
    RaiseNamed(e, name);
  } catch (...) {
    closeQuietly();
    throw;
  }
  Named(name, [&] { platform.Close(n); });
}

// Exactly count bytes, or the file is too short.
std::string ReadExactly(Platform& platform, int n, std::size_t count, std::string_view place) {
  if (count == 0) return {};
  std::string bytes = platform.ReadBytes(n, static_cast<int>(count));
  if (bytes.size() != count) platform::Raise(platform::kErrorInputPastEnd, std::string(place));
  return bytes;
}

// Picture n's block read straight into its buffer. Its header must describe a picture the
// buffer can hold, so drawing it later never reads past the buffer, and one that lies on the
// screen wherever the program draws it.
void ReadPicture(Platform& platform, platform::ImageBuffer& buffer, std::string_view place, int n) {
  const std::string bytes = ReadExactly(platform, 1, 2 * buffer.CapacityWords(), place);
  auto target = buffer.Bytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) target[i] = static_cast<std::uint8_t>(bytes[i]);
  if (platform::ImageBuffer::WordsFor(buffer.Width(), buffer.Height()) > buffer.CapacityWords()) {
    platform::Raise(platform::kErrorSubscriptOutOfRange, std::string(place));
  }
  if (!FitsWhereDrawn(n, buffer.Width(), buffer.Height())) {
    platform::Raise(platform::kErrorInvalidArgument, std::string(place));
  }
}

}  // namespace

void MissingFileStop(Platform& platform) {
  platform.SetTextMode();
  platform.WriteLine("A DATA FILE USED BY KUBRANT IS NOT PRESENT IN");
  platform.WriteLine("THE DEFAULT DIRECTORY. PLEASE REFER TO THE PROGRAM");
  platform.WriteLine("INSTALLATION SECTION OF THE KUBRANT USERS GUIDE.");
  platform.EndProgram(kExitMissingFile);
}

void EnterGraphicsMode(ProgramState& state, Platform& platform) {
  model::EnterGraphicsScreen(state, platform);
  // The first call makes the highlight bar: a white bar drawn at the top and saved, to be laid
  // over menu rows later with Xor. The screen is cleared right after.
  toolkit::ToggleHighlight(state, platform, 0, 0, 0);
  platform.ClearScreen();
}

void LoadPictures(ProgramState& state, Platform& platform) {
  const std::string path = RequireFile(platform, kPictureFile);
  Named(kPictureFile, [&] { platform.OpenByteFile(path, 1); });
  WithFile(platform, kPictureFile, 1, [&] {
    ReadPicture(platform, state.ScreenBuffer(), "KUBRANT.DT1 title picture", 1);
    platform.PutImage(0, 0, state.ScreenBuffer(), platform::RasterOp::Replace);
    // The glyph block follows the title picture; it is read here, once, rather than by the
    // first drawing of a block (DrawBlockAt reads it only while glyphs.loaded is false).
    const std::string glyphs =
        ReadExactly(platform, 1, model::kGlyphBlockBytes, "KUBRANT.DT1 glyphs");
    model::LoadGlyphBlock(state.glyphs, glyphs);
    for (int n = 2; n <= model::kPictureCount; ++n) {
      ReadPicture(platform, state.pictures.buffer[n], "KUBRANT.DT1 picture " + std::to_string(n),
                  n);
    }
  });
}

void LoadShapeTables(ProgramState& state, Platform& platform) {
  const std::string path = RequireFile(platform, kShapeFile);
  Named(kShapeFile, [&] { platform.OpenInput(path, 1); });
  WithFile(platform, kShapeFile, 1, [&] { model::ReadShapeTables(platform, 1, state.shapes); });
}

void LoadHelpPages(ProgramState& state, Platform& platform) {
  const std::string path = RequireFile(platform, kHelpFile);
  Named(kHelpFile, [&] { platform.OpenByteFile(path, 1); });
  WithFile(platform, kHelpFile, 1, [&] {
    for (int page = 1; page <= kHelpPages; ++page) {
      const std::string place = "KUBRANT.HLP page " + std::to_string(page);
      const std::string length = ReadExactly(platform, 1, 2, place);
      const unsigned n = files::GetWordBE(static_cast<std::uint8_t>(length[0]),
                                          static_cast<std::uint8_t>(length[1]));
      if (n > 32767u) platform::Raise(platform::kErrorOverflow, place);
      state.helpPages[page] = ReadExactly(platform, 1, n, place);
    }
  });
}

void LoadManual(ProgramState& state, Platform& platform) {
  const std::string path = RequireFile(platform, kManualFile);
  const int f = platform.FreeFileNumber();
  Named(kManualFile, [&] { platform.OpenInput(path, f); });
  for (std::string& line : state.manualLines) line.clear();
  state.manualEnd = 1;
  WithFile(platform, kManualFile, f, [&] {
    // An empty manual is a manual of empty lines.
    if (platform.AtEnd(f)) return;
    for (int n = 1; n <= kManualMaxLines; ++n) {
      std::string line = platform.ReadLine(f);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string& out = state.manualLines[n];
      out.reserve(line.size());
      for (char c : line) {
        if (c == '\t') {
          out += "    ";
        } else {
          out += c;
        }
      }
      state.manualEnd = static_cast<std::int16_t>(n + 1);
      if (platform.AtEnd(f)) break;
    }
    if (!platform.AtEnd(f)) state.manualEnd = kManualEntries;  // more lines than the table holds
  });
  state.manualTopLine = 0;
}

void SetUpMouse(ProgramState& state, Platform& platform) {
  Settings& s = state.settings;
  if (s.mouseThreshold == 0) {
    s.mousePresent = 0;
    return;
  }
  s.mousePresent = platform.MouseReset() != 0 ? 1 : 0;
}

void LoadDataFiles(ProgramState& state, Platform& platform) {
  EnterGraphicsMode(state, platform);
  LoadPictures(state, platform);
  model::BuildColourTables(state.colours);
  LoadShapeTables(state, platform);
  LoadHelpPages(state, platform);
  LoadManual(state, platform);
}

}  // namespace kubrant::shell
