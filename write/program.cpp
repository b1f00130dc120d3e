#include "write/program.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "write/arguments.h"
#include "write/error_tones.h"
#include "write/listing.h"
#include "write/printer.h"
#include "write/terminal.h"
#include "write/text_cells.h"

namespace write_tool {
namespace {

constexpr std::string_view kNextPrompt = "Press N for next screen, P to print this screen, or ESC to exit.";
constexpr std::string_view kEndPrompt = "P to print this screen, or ESC to exit.";
constexpr std::string_view kPressAnyKey = "Press any key to continue...";

struct HelpLine {
  std::string_view text;
  bool emptyLineAfter;
};
constexpr std::array<HelpLine, 13> kHelp = {{
    {"WRITE v2.51d Command line syntax:", true},
    {"    WRITE \"Text\"|@filename [ccc] [/C] [/Rnn] [/Lnn] [/S] [/X | /N] [/H | /?]", true},
    {"\"Text\"     Text to be displayed", false},
    {"@filename  Name of file containing text to be listed to screen", false},
    {"ccc        Color of text (see Appendix 3)", false},
    {"/C         Center text on line", false},
    {"/N         Return screen to normal mode (25 lines)", false},
    {"/Rnn       Display text on row nn (0-24)", false},
    {"/Lnn       Display text beginning in column nn (0-79)", false},
    {"/S         Use BIOS writes (suppresses snow on old CGA systems)", false},
    {"/X         Place in extended screen mode  (43/50 lines)", false},
    {"/H | /?    Display help screen", true},
    {kPressAnyKey, true},
}};

constexpr std::array<std::string_view, 4> kBanner = {
    "WRITE v2.51d",
    "Writes a text in color anywhere on the screen, or lists a file page by page.",
    "Part of the KUBRANT package; free to copy and to use.",
    "Please report faults to whoever supplied your copy.",
};

// Without a terminal to draw on there is no cursor to ask and no mode to change.
class PlainHost final : public ArgumentHost {
 public:
  int LastRow() override { return 24; }
  int CursorRow() override { return 0; }
  int CursorColumn() override { return 0; }
  void ExtendedMode() override {}
  void NormalMode() override {}
};

void PutStandard(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// One row of cells and a line end, in the locale's encoding.
void PutCells(const std::u32string& cells) {
  std::string out;
  for (const char32_t cell : cells) AppendInLocale(out, cell);
  out.push_back('\n');
  PutStandard(out);
}

// On a pipe, a file or a terminal that cannot place the cursor, the output is the plain text:
// the same characters as on the screen, one row a line, with the exit code the same outcome
// gives on a terminal. Places, colours and modes have nothing to act on, and there are no keys.
int RunPlain(const WriteSettings& settings) {
  if (settings.help) {
    for (const HelpLine& line : kHelp) {
      if (line.text == kPressAnyKey) continue;  // there is no key to wait for
      PutStandard(line.text);
      PutStandard(line.emptyLineAfter ? "\n\n" : "\n");
    }
    for (const std::string_view line : kBanner) {
      PutStandard(line);
      PutStandard("\n");
    }
    return kExitHelp;
  }
  if (settings.fileMode) {
    std::ifstream file(settings.fileName, std::ios::binary);
    LineReader reader(file.is_open() ? &file : nullptr);
    while (const std::optional<ListingLine> line = reader.Next()) PutCells(line->cells);
    // Every listing on a terminal ends with Esc.
    return kExitListingEnded;
  }
  PutCells(PcCharacters(settings.text));
  return kExitWritten;
}

int ShowHelp(Terminal& terminal) {
  terminal.ClearNormal();
  for (const HelpLine& line : kHelp) {
    terminal.WriteLine(line.text);
    if (line.emptyLineAfter) terminal.WriteLine("");
  }
  terminal.ReadKey();
  for (const std::string_view line : kBanner) terminal.WriteLine(line);
  terminal.ShowCursor();
  return kExitHelp;
}

int WriteOneText(const WriteSettings& settings, Terminal& terminal) {
  const std::u32string cells = PcCharacters(settings.text);
  const int row = settings.row ? *settings.row : terminal.CursorRow();
  int column = 0;
  if (settings.column) {
    column = *settings.column;
  } else if (settings.centre) {
    // An 80-character text would start at column -1.
    column = std::max(0, 39 - static_cast<int>(cells.size() / 2));
  } else {
    column = terminal.CursorColumn();
  }
  terminal.WriteText(row, column, cells, settings.colour, settings.biosWrites);
  terminal.ShowCursor();
  return kExitWritten;
}

class Lister {
 public:
  Lister(const WriteSettings& settings, Terminal& terminal)
      : settings_(settings),
        terminal_(terminal),
        promptAttribute_(settings.colour == 15 ? 0x70 : 0x0F),
        clearAttribute_((settings.colour / 16) * 16 + 7) {}

  int Run() {
    std::ifstream file(settings_.fileName, std::ios::binary);
    LineReader reader(file.is_open() ? &file : nullptr);
    const int lastRow = terminal_.LastRow();
    terminal_.ClearWhenInterrupted();
    terminal_.Clear(clearAttribute_);
    int lineCounter = 0;
    while (const std::optional<ListingLine> line = reader.Next()) {
      page_.push_back(line->raw);
      terminal_.WriteText(lineCounter, 0, line->cells, settings_.colour, settings_.biosWrites);
      ++lineCounter;
      if (lineCounter < lastRow) continue;
      Prompt(lastRow, kNextPrompt);
      if (!WaitForKey(true)) return End();
      terminal_.Clear(clearAttribute_);
      lineCounter = 0;
      page_.clear();
    }
    Prompt(lastRow, kEndPrompt);
    WaitForKey(false);
    return End();
  }

 private:
  void Prompt(int row, std::string_view text) {
    terminal_.WriteText(row, 0, PcCharacters(text), promptAttribute_, settings_.biosWrites);
  }

  // True for N where a next screen is offered, false for Esc. P prints this screen; any other
  // key is refused.
  bool WaitForKey(bool nextOffered) {
    while (true) {
      const int key = terminal_.ReadKey();
      if (nextOffered && (key == 'N' || key == 'n')) return true;
      if (key == kKeyEscape || key == kKeyClosed) return false;
      if (key == 'P' || key == 'p') {
        Print();
      } else {
        Refuse();
      }
    }
  }

  void Print() {
    if (!PrintLines(page_, PrinterFromEnvironment(), std::filesystem::current_path())) Refuse();
  }

  void Refuse() { terminal_.PlayTones(tones_.Next()); }

  int End() {
    terminal_.ClearNormal();
    terminal_.ShowCursor();
    return kExitListingEnded;
  }

  const WriteSettings& settings_;
  Terminal& terminal_;
  const int promptAttribute_;
  const int clearAttribute_;
  std::vector<std::string> page_;
  ErrorTones tones_;
};

}  // namespace

int RunWrite(int argc, const char* const* argv) {
  const std::vector<std::string> arguments = ArgumentsFromArgv(argc, argv);
  const std::unique_ptr<Terminal> terminal = Terminal::Open();
  if (!terminal) {
    PlainHost host;
    return RunPlain(ParseArguments(arguments, host));
  }
  const WriteSettings settings = ParseArguments(arguments, *terminal);
  if (settings.help) return ShowHelp(*terminal);
  if (settings.fileMode) return Lister(settings, *terminal).Run();
  return WriteOneText(settings, *terminal);
}

}  // namespace write_tool
