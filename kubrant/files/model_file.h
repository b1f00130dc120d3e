#pragma once
// The .KBR model file: an 8-byte header (version, unused, carried byte, background colour, four
// reserved bytes) and one 6-byte record per occupied cell (x, y, z, block code high byte first,
// block colour). Version 1 files stored every colour one lower.
//
// Saving writes the whole file as a new file beside the model, which takes the old file's place
// only when it is complete, so a full or failing disk never costs the model saved before. Loading
// reads and checks the whole file before the model changes at all.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kubrant/model/model_grid.h"
#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::files {

inline constexpr int kHeaderBytes = 8;
inline constexpr int kRecordBytes = 6;
inline constexpr int kLargestFileBytes = kHeaderBytes + kRecordBytes * model::kCellCount;  // 21392
inline constexpr int kWrittenVersion = 2;
inline constexpr std::string_view kModelExtension = ".KBR";

// A 16-bit value as two bytes, high byte first, and back.
std::array<std::uint8_t, 2> PutWordBE(std::uint16_t value);
std::uint16_t GetWordBE(std::uint8_t high, std::uint8_t low);

// The block codes a model file may hold: a shape 1..332, or shape 1..332 x 1000 + 151..270 (a
// block carrying a glyph) that fits the cell's signed 16 bits (so shapes 1..32 with a glyph).
bool IsStorableCode(int code);

struct BlockRecord {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t z = 0;
  std::int16_t blockCode = 0;
  std::int16_t blockColour = 0;  // as the cell holds it (version 1 already raised by one)
};

// What a valid file holds.
struct ModelFileContents {
  std::uint8_t version = kWrittenVersion;
  std::uint8_t carriedByte = 0;
  std::int16_t backgroundColour = 0;
  std::vector<BlockRecord> records;  // in file order
};

// The bytes SaveModel writes for a model: version 2, records z = 17 first, then y upwards,
// x fastest.
std::string EncodeModelFile(const model::Model& model, std::uint8_t carriedByte,
                            int backgroundColour);

// The file's contents when the whole file is valid: length 8 + 6n, version 1 or 2, background
// 0..15, every record inside the grid, no cell twice, every code storable and every colour
// 0..144. Nothing otherwise, with what is wrong in why when it is given.
std::optional<ModelFileContents> DecodeModelFile(std::string_view bytes, std::string* why = nullptr);

// The model a valid file describes: every other cell empty, ColumnCounts, FrontCounts and
// SideCounts exact.
void FillModel(model::Model& model, const ModelFileContents& contents);

// The small box behind "Saving File" and "Loading File", with text (up to 12 characters) in it.
void ShowMessageBox(ProgramState& state, platform::Platform& platform, std::string_view text);

// Writes bytes to fileName (in the current directory) as a save does: the new file takes the old
// one's place only once it is complete and on the disk. A failure raises PlatformError with no
// file left open and the earlier file as it was.
void WriteWholeFile(platform::Platform& platform, std::string_view fileName, std::string_view bytes);

// Writes the model to fileName (NAME.KBR, in the current directory) and makes modelName the
// current model name. Shows the "Saving File" box and leaves it there; the caller puts the screen
// back. A failure raises PlatformError with no file left open, nothing new on the disk and the
// earlier file under fileName as it was.
void SaveModel(ProgramState& state, platform::Platform& platform, std::string_view fileName,
               std::string_view modelName);

// Reads fileName from the current directory into the model and redraws the whole screen, with
// the cursor at (0, 0, 0). An invalid file changes nothing: it plays the error sound, shows the
// invalid-file box until Esc and redraws the screen. A failure of the disk raises PlatformError
// with no file left open and nothing changed.
void LoadModel(ProgramState& state, platform::Platform& platform, std::string_view fileName);

}  // namespace kubrant::files
