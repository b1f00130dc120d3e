#pragma once
// A screen for the text tool's arguments, without a terminal: 25 rows with the cursor at
// (7, 33); /X makes it 50 rows, /N 25.

#include "write/arguments.h"

namespace write_tool {

class FakeHost : public ArgumentHost {
 public:
  int LastRow() override { return lastRow; }
  int CursorRow() override { return 7; }
  int CursorColumn() override { return 33; }
  void ExtendedMode() override { lastRow = 49; }
  void NormalMode() override { lastRow = 24; }
  int lastRow = 24;
};

}  // namespace write_tool
