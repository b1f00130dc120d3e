#pragma once
// The shape picker and the colour dialog: two screens laid over the top of the editing screen
// that choose the current block's shape and colour, or a colour for the block at the cursor.
// Both save the area they cover and put it back when they close.

#include <cstdint>
#include <string_view>

#include "kubrant/model/program_state.h"
#include "kubrant/toolkit/platform/platform.h"

namespace kubrant::model {

// The groups on a page of the picker.
inline constexpr int kGroupsPerPage = 10;
// Where the picker's highlight marker (picture PickerSelection) goes over column c (from 1) of
// its groups row or of its shapes row.
constexpr int PickerMarkerX(int c) { return 23 * (c - 1) + 37; }
inline constexpr int kGroupsMarkerY = 14;
inline constexpr int kShapesMarkerY = 75;

enum class PickerEnd {
  Chosen,     // a shape was chosen: current shape, colour and group are set
  Cancelled,  // nothing changed
  MainMenu,   // cancelled with the menu button: the caller opens the main menu
};

// Chooses group, colour and shape. Its highlight, page and look (picture 8) are kept for the run,
// so it reopens as it was left when a shape was last chosen.
PickerEnd ShapePicker(ProgramState& state, platform::Platform& platform);

struct ColourChoice {
  bool accepted = false;
  std::int16_t colour = 0;  // the chosen block colour; the start colour when nothing was chosen
};

// Chooses a block colour, showing the sample block in it; changes nothing itself.
ColourChoice ColourDialog(ProgramState& state, platform::Platform& platform, std::string_view title,
                          int sampleCode, int startColour);

}  // namespace kubrant::model
