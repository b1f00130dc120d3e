#pragma once
// Everything the editor keeps for the whole run, in one object made at start and passed by
// reference: the model and its counters, the cursor and current block, the tables and pictures
// read from the data files, the settings taken from the command line, and the shared image
// buffers. Each subsystem adds the fields it owns here.

#include <array>
#include <cstdint>
#include <string>

#include "kubrant/history/history.h"
#include "kubrant/model/block_drawing_state.h"
#include "kubrant/model/colour_tables.h"
#include "kubrant/model/drawn_view.h"
#include "kubrant/model/glyph_images.h"
#include "kubrant/model/model_grid.h"
#include "kubrant/model/pictures.h"
#include "kubrant/model/shape_tables.h"
#include "kubrant/toolkit/platform/image_buffer.h"

namespace kubrant {

struct Cursor3D {
  std::int16_t x = 0;  // 0..17
  std::int16_t y = 0;  // 0..10
  std::int16_t z = 0;  // 0..17
};

struct CurrentBlock {
  std::int16_t shape = 1;    // 1..332, never a glyph-carrying code
  std::int16_t colour = 37;  // colour number 7, arrangement 0
};

struct PickerPosition {
  std::int16_t page = 0;
  std::int16_t row = 4;
  std::int16_t column = 1;
};

enum class PrinterType : std::int16_t { Ibm = 1, Epson = 2, None = 3 };

// The settings made at start-up from the display class, the command line and the current
// directory.
struct Settings {
  std::string displayClass;                   // "NONE", "CGA", "EGA" or "VGA"
  std::string optionText;                     // upper-cased arguments without blanks
  std::int16_t mouseThreshold = 10;           // mickeys per cursor step; 0 = no mouse
  std::int16_t negativeMouseThreshold = -10;  // kept apart and compared directly
  std::string currentModelName = "NONAME";
  std::string currentFileName;   // NAME.KBR of the model to load or last saved
  std::int16_t loadAtStart = 0;  // 1 when "F=" named an existing model file
  std::string startDrive;        // "C:"; restored at exit
  std::string startDirectory;    // "\MODELS", or "\" in a root directory
  std::string storedDrive;       // the file menu's working drive
  std::string storedDirectory;   // the file menu's working directory
  PrinterType printerType = PrinterType::Ibm;
  std::int16_t printBottom = 1;       // 1 PRESENT, 0 ABSENT
  std::int16_t printOrientation = 0;  // 0 LANDSCAPE, otherwise PORTRAIT
  std::int16_t printInversion = 0;    // 0 NORMAL, 255 INVERTED
  std::int16_t helpPageNumber = 1;
  std::int16_t mousePresent = 0;  // set once the data files are loaded
};

inline constexpr int kHelpPages = 24;                   // pages 1 (A) .. 24 (X)
inline constexpr int kManualEntries = 1601;             // entries 0..1600
inline constexpr int kManualMaxLines = 1599;            // lines 1..1599 are read at most
inline constexpr std::size_t kScreenWords = 16002;      // the whole 320 x 200 screen
inline constexpr std::size_t kHighlightBarWords = 642;  // a 320 x 8 bar

inline constexpr std::size_t kLiftBufferCells = 3565;  // every cell of the grid, and one more
inline constexpr std::size_t kDisabledLookWords = 210;  // 13 text cells by 8 pixel rows

struct RangeState {
  Cursor3D anchor;  // the first corner; the cursor is the second
  std::int16_t sizeX = 1;
  std::int16_t sizeY = 1;
  std::int16_t sizeZ = 1;
  Cursor3D lastCorner1;  // written only when a range command completes
  Cursor3D lastCorner2;
  std::array<model::Cell, kLiftBufferCells> liftBuffer{};
  // The floor-marker picture each column's marker was drawn with (0 = none shown), so a marker
  // drawn while its column was occupied is removed with the same picture after a move empties it.
  std::array<std::array<std::uint8_t, model::kGridDepth>, model::kGridWidth> floorMarker{};
  platform::ImageBuffer disabledLook{kDisabledLookWords};  // scratch of the disabled look
};

struct ProgramState {
  ProgramState() { GroupColour.fill(37); }

  // The model and the editing state.
  model::Model model;
  Cursor3D cursor;
  CurrentBlock currentBlock;
  std::int16_t currentGroup = 1;                                 // 1..40
  std::array<std::int16_t, model::kGroupCount + 1> GroupColour;  // index 1..40
  PickerPosition pickerPosition;
  std::int16_t BackgroundColour = 3;  // colour number shown by palette register 0
  // Header byte 2 of the last model file read; written back unchanged by every save.
  std::uint8_t carriedByte = 0;
  // Models loaded so far, so the undo history can tell a load's background from F5's.
  std::uint32_t modelLoads = 0;
  // The steps undo and redo take back and do again; for the run only, never saved.
  history::History history;

  // Read-only tables and pictures, filled once at start-up.
  model::ShapeTables shapes;
  model::ColourTables colours;
  model::GlyphImages glyphs;  // read at start-up, right after the title picture (glyphs.loaded)
  model::Pictures pictures;   // picture 1's buffer is the screen buffer

  // The 3D view: what the cell-under-cursor window shows (code -1 forces its next redraw), what
  // the view shows of the model, and the block drawing's scratch.
  model::Cell shownBlock{-1, 0};
  model::DrawnView drawnView;
  model::BlockDrawingState blockDrawing;
  std::array<std::string, kHelpPages + 1> helpPages{};  // index 1..24
  std::array<std::string, kManualEntries> manualLines{};
  std::int16_t manualTopLine = 0;
  std::int16_t manualEnd = 1;  // lines read + 1, or 1601 when the document had more

  Settings settings;

  // Shared image buffers.
  platform::ImageBuffer& ScreenBuffer() { return pictures[model::Picture::Title]; }
  platform::ImageBuffer underMenuSave{kScreenWords};
  platform::ImageBuffer preMarkingSave{kScreenWords};
  // Help keeps the graphics screen here, apart from the screen buffer a caller may hold.
  platform::ImageBuffer helpScreenBuffer{kScreenWords};
  // The white bar the menus lay over a row with Xor. Start-up makes it (the first call of the
  // highlight toggle); later calls only set its width and draw it.
  platform::ImageBuffer highlightBar{kHighlightBarWords};
  bool highlightBarMade = false;

  // Input and menus: the last command read, and the text rows (0..20) the open menu skips.
  std::int16_t commandCode = 0;
  std::array<bool, 21> menuDisabled{};

  // Range work: the marked box's first corner and sides, the last box a range command completed,
  // and the lift buffer that holds a box's cells while it is turned, copied or moved.
  RangeState range;
};

}  // namespace kubrant
