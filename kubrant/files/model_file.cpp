/*
 * Turns the model grid into .KBR bytes and back, and wraps both directions in the screen and disk
 * work of a save and a load. A save runs in one line: message box, EncodeModelFile,
 * WriteWholeFile, then the new model name. A load reads the bytes, closes the file and hands them
 * to DecodeModelFile, which builds a separate ModelFileContents. Only when that succeeds does
 * FillModel overwrite the shared ProgramState, after which the screen is redrawn from it.
 * PlatformError passes through to the caller, while invalid contents end in an on-screen box
 * instead.
 */
#include "kubrant/files/model_file.h"

#include <bitset>
#include <cstdint>
#include <exception>

#include "kubrant/model/background.h"
#include "kubrant/model/block_codes.h"
#include "kubrant/model/editing.h"
#include "kubrant/model/panels.h"
#include "kubrant/model/pictures.h"
#include "kubrant/toolkit/input_reader.h"
#include "kubrant/toolkit/menus.h"
#include "kubrant/toolkit/platform/dos_files.h"

namespace kubrant::files {
namespace {

constexpr int kMaxBackground = 15;

// Goes through an unsigned type because plain char may be signed: the byte 200 could otherwise
// widen to -56 and upset the range checks.
std::uint8_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// Draws over whatever is on the screen and blocks until Esc. The final redraw works from the
// state, which a refused load has not touched, so the earlier model reappears.
void ShowInvalidFile(ProgramState& state, platform::Platform& platform) {
  model::ErrorSound(platform);
  platform.PutImage(64, 88, state.pictures[model::Picture::ErrorBox], platform::RasterOp::Replace);
  platform.WriteTextAt(13, 10, "  INVALID .KBR FILE  ");
  toolkit::ToggleHighlight(state, platform, 13, 10, 21);
  toolkit::WaitForEsc(state, platform);
  model::RedrawAll(state, platform);
}

}  // namespace

void ShowMessageBox(ProgramState& state, platform::Platform& platform, std::string_view text) {
  platform.PutImage(96, 88, state.pictures[model::Picture::MessageBox],
                    platform::RasterOp::Replace);
  toolkit::WriteLabel(platform, text, 13, 14, 1, 7);
}

// Quotient and remainder by 256: code 5151 gives 20 and 31, since 20 x 256 + 31 = 5151.
std::array<std::uint8_t, 2> PutWordBE(std::uint16_t value) {
  return {static_cast<std::uint8_t>(value / 256), static_cast<std::uint8_t>(value % 256)};
}

std::uint16_t GetWordBE(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high * 256 + low);
}

// Shape 32 with glyph 270 gives 32270, which fits; shape 33 with glyph 151 gives 33151, past the
// limit of 32767.
bool IsStorableCode(int code) {
  // A cell holds a signed 16-bit code: a glyph code of shape 33 or above would land in it as a
  // negative number, a block no command makes.
  return code != 0 && code <= INT16_MAX && model::IsKnownCode(code);
}

std::string EncodeModelFile(const model::Model& model, std::uint8_t carriedByte,
                            int backgroundColour) {
  std::string bytes;
  bytes.reserve(kLargestFileBytes);
  bytes += static_cast<char>(kWrittenVersion);
  bytes += '\0';
  bytes += static_cast<char>(carriedByte);
  bytes += static_cast<char>(backgroundColour);
  // Fills the header up to 8 bytes. DecodeModelFile checks neither these four bytes nor the second
  // one.
  bytes.append(4, '\0');
  for (int z = model::kGridDepth - 1; z >= 0; --z) {
    for (int y = 0; y < model::kGridHeight; ++y) {
      for (int x = 0; x < model::kGridWidth; ++x) {
        const model::Cell cell = model::CellAt(model, x, y, z);
        if (!cell.Occupied()) continue;
        const auto code = PutWordBE(static_cast<std::uint16_t>(cell.blockCode));
        bytes += static_cast<char>(x);
        bytes += static_cast<char>(y);
        bytes += static_cast<char>(z);
        bytes += static_cast<char>(code[0]);
        bytes += static_cast<char>(code[1]);
        bytes += static_cast<char>(cell.blockColour);
      }
    }
  }
  return bytes;
}

std::optional<ModelFileContents> DecodeModelFile(std::string_view bytes, std::string* why) {
  auto refuse = [&](const std::string& reason) -> std::optional<ModelFileContents> {
    if (why != nullptr) *why = reason;
    return std::nullopt;
  };
  const std::size_t length = bytes.size();
  // The short-file test must come first: the lengths are unsigned, so subtracting 8 from a smaller
  // one would wrap round. A 20-byte file passes with (20 - 8) / 6 = 2 records; 21 bytes leave a
  // remainder of 1 and are refused. Every later Byte call relies on this check.
  if (length < kHeaderBytes || length > static_cast<std::size_t>(kLargestFileBytes) ||
      (length - kHeaderBytes) % kRecordBytes != 0) {
    return refuse("its length, " + std::to_string(length) +
                  " bytes, is not 8 + 6 per block for at most 3564 blocks");
  }
  ModelFileContents contents;
  contents.version = Byte(bytes, 0);
  if (contents.version != 1 && contents.version != 2) {
    return refuse("its format version is " + std::to_string(contents.version) + ", not 1 or 2");
  }
  contents.carriedByte = Byte(bytes, 2);
  contents.backgroundColour = Byte(bytes, 3);
  if (contents.backgroundColour > kMaxBackground) {
    return refuse("its background colour " + std::to_string(contents.backgroundColour) +
                  " is above 15");
  }

  const std::size_t count = (length - kHeaderBytes) / kRecordBytes;
  contents.records.reserve(count);
  std::bitset<model::kCellCount> seen;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kHeaderBytes + i * kRecordBytes;
    BlockRecord r;
    r.x = Byte(bytes, at);
    r.y = Byte(bytes, at + 1);
    r.z = Byte(bytes, at + 2);
    const int code = GetWordBE(Byte(bytes, at + 3), Byte(bytes, at + 4));
    // Added as an int, so a version 1 byte of 255 becomes 256 and is refused rather than wrapping
    // to 0. A version 1 colour of 143 becomes 144, the highest accepted.
    const int colour = Byte(bytes, at + 5) + (contents.version == 1 ? 1 : 0);
    auto block = [i] { return "block " + std::to_string(i + 1); };
    if (!model::InGrid(r.x, r.y, r.z)) return refuse(block() + " lies outside the grid");
    if (!IsStorableCode(code)) return refuse(block() + " has the code " + std::to_string(code) + ", no block's");
    if (!model::IsKnownColour(colour)) return refuse(block() + " has the colour " + std::to_string(colour) + ", above 144");
    // Computed only after the InGrid test, which keeps the index within the bitset.
    const std::size_t cell = model::ModelGrid::Index(r.x, r.y, r.z);
    if (seen.test(cell)) return refuse(block() + " is in a cell an earlier block holds");
    seen.set(cell);
    r.blockCode = static_cast<std::int16_t>(code);
    r.blockColour = static_cast<std::int16_t>(colour);
    contents.records.push_back(r);
  }
  return contents;
}

// Checks nothing itself, so contents should come from DecodeModelFile. Clearing first matters
// because the records name only occupied cells.
void FillModel(model::Model& model, const ModelFileContents& contents) {
  model::ClearModel(model);
  for (const BlockRecord& r : contents.records) {
    model::WriteCell(model, r.x, r.y, r.z, {r.blockCode, r.blockColour});
  }
}

void WriteWholeFile(platform::Platform& platform, std::string_view fileName, std::string_view bytes) {
  const int n = platform.FreeFileNumber();
  // The new file takes the old one's place only once it is complete and on the disk.
  platform.OpenReplacement(fileName, n);
  try {
    platform.WriteBytes(n, bytes);
  } catch (const platform::PlatformError&) {
    // Closed without CommitFile, so the incomplete file does not take the old one's place; the
    // write's own error is then passed on.
    platform::Quietly([&] { platform.Close(n); });
    throw;
  }
  platform.CommitFile(n);
}

void SaveModel(ProgramState& state, platform::Platform& platform, std::string_view fileName,
               std::string_view modelName) {
  ShowMessageBox(state, platform, "Saving File");
  WriteWholeFile(platform, fileName, EncodeModelFile(state.model, state.carriedByte, state.BackgroundColour));
  // Reached only when the write has succeeded, so a failed save keeps the earlier name.
  state.settings.currentModelName = std::string(modelName);
}

void LoadModel(ProgramState& state, platform::Platform& platform, std::string_view fileName) {
  ShowMessageBox(state, platform, "Loading File");
  // Opened for reading only: a file that has gone is "not found", never created empty.
  const int n = platform.FreeFileNumber();
  // Stays empty when the file is too long; DecodeModelFile then refuses it for lacking a header,
  // so it ends in the same invalid-file box.
  std::string bytes;
  platform.OpenInput(fileName, n);
  try {
    const std::int64_t length = platform.FileLength(n);
    // A file too long to be valid is not read at all.
    if (length <= kLargestFileBytes) {
      platform.Seek(n, 0);
      bytes = platform.ReadBytes(n, static_cast<int>(length));
    }
  } catch (const platform::PlatformError&) {
    platform::Quietly([&] { platform.Close(n); });
    throw;
  }
  // Closed before decoding, so no file is held open while the invalid-file box waits for Esc.
  platform.Close(n);

  const std::optional<ModelFileContents> contents = DecodeModelFile(bytes);
  if (!contents) {
    ShowInvalidFile(state, platform);
    return;
  }
  FillModel(state.model, *contents);
  ++state.modelLoads;
  state.carriedByte = contents->carriedByte;
  // Must be set before ApplyBackground, which is given the colour only through the state.
  state.BackgroundColour = contents->backgroundColour;
  platform.ClearScreen();
  model::ApplyBackground(state, platform);
  model::RedrawAll(state, platform);
  state.cursor = Cursor3D{};
}

}  // namespace kubrant::files
