/*
 * Turns the command line and the current directory into the settings the editor begins with.
 * StartUp checks the display first, since a refusal ends the program, then stores the arguments in
 * the form OptionText gives them. The option readers search that text for their own marker, so
 * options may come in any order, but the markers must be upper case and without blanks. A model
 * file is only noted here; the title sequence loads it later.
 */
#include "kubrant/shell/startup.h"

#include <cmath>

#include "kubrant/toolkit/platform/ascii.h"
#include "kubrant/toolkit/platform/errors.h"

namespace kubrant::shell {

std::string OptionText(std::string_view arguments) {
  std::string text;
  text.reserve(arguments.size());
  for (char c : arguments) {
    // Options run together once the blanks are gone: "m=5 f=cube.kbr" becomes "M=5F=CUBE.KBR", so
    // each reader must find its own end.
    if (c == ' ') continue;
    text += platform::AsciiUpper(c);
  }
  return text;
}

double ReadLeadingNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  // The increment steps over either sign, while only '-' sets the flag.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  double scale = 1;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else if (c >= '0' && c <= '9') {
      if (seenPoint) {
        // Each digit after the point weighs a tenth of the one before: "2.75" goes 2, 2.7, 2.75. A
        // second point ends the number.
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else {
      break;
    }
  }
  return negative ? -value : value;
}

std::int16_t MouseThresholdOption(std::string_view optionText) {
  const std::size_t at = optionText.find("M=");
  if (at == std::string_view::npos) return 10;
  const double rounded = std::nearbyint(ReadLeadingNumber(optionText.substr(at + 2)));
  if (!(rounded > 0)) return 0;  // negative, zero, or no number at all
  // Must come before the cast, because converting a double outside the 16-bit range is undefined;
  // "M=99999" ends here.
  if (rounded > INT16_MAX) return INT16_MAX;
  return static_cast<std::int16_t>(rounded);
}

std::optional<std::string> ModelFileOption(std::string_view optionText) {
  const std::size_t f = optionText.find("F=");
  const std::size_t k = optionText.find(".KBR");
  if (f == std::string_view::npos || k == std::string_view::npos) return std::nullopt;
  // In 1-based positions p = f + 1 and q = k + 1 the rule is p + 1 < q; the name runs from
  // p + 2 for q - p + 2 characters, through the end of ".KBR".
  if (!(f + 2 < k + 1)) return std::nullopt;
  // The test above keeps k beyond f, so the unsigned length cannot wrap. "F=CUBE.KBR" has f = 0
  // and k = 6, giving 8 characters from position 2: "CUBE.KBR".
  return std::string(optionText.substr(f + 2, k - f + 2));
}

PrinterType PrinterTypeOption(std::string_view optionText) {
  PrinterType type = PrinterType::Ibm;
  if (optionText.find("P=EPSON") != std::string_view::npos) type = PrinterType::Epson;
  // Tested last, so NONE wins when both printers are named.
  if (optionText.find("P=NONE") != std::string_view::npos) type = PrinterType::None;
  return type;
}

namespace {

std::string WithoutKbr(std::string name) {
  for (std::size_t at; (at = name.find(".KBR")) != std::string::npos;) name.erase(at, 4);
  return name;
}

// Whether the current directory holds a file of exactly this name. A name with a drive or a
// directory, or one the file system refuses, simply does not count.
bool FileInCurrentDirectory(platform::Platform& platform, const std::string& name) {
  try {
    return platform.FindFirst(name) == name;
  } catch (const platform::PlatformError&) {
    return false;
  }
}

}  // namespace

void CheckDisplayClass(platform::Platform& platform, std::string_view displayClass) {
  if (displayClass == "EGA" || displayClass == "VGA") return;
  platform.ClearScreen();
  platform.WriteLine("Sorry,  This version of KUBRANT requires EGA or VGA graphics!");
  if (displayClass == "CGA") platform.WriteLine("Try the CGA version.");
  platform.EndProgram(kExitRefused);
}

void StartUp(ProgramState& state, platform::Platform& platform) {
  Settings& s = state.settings;
  s.displayClass = platform.QueryDisplayClass();
  CheckDisplayClass(platform, s.displayClass);

  s.optionText = OptionText(platform.CommandLineArguments());

  s.mouseThreshold = MouseThresholdOption(s.optionText);
  // ReadCommand compares leftward and upward motion with this value. The threshold lies in
  // 0..32767, so its negative always fits 16 bits.
  s.negativeMouseThreshold = static_cast<std::int16_t>(-s.mouseThreshold);

  s.currentModelName = "NONAME";
  s.loadAtStart = 0;

  // A name whose file is not found is dropped without a message, leaving NONAME and no load.
  if (std::optional<std::string> name = ModelFileOption(s.optionText)) {
    if (FileInCurrentDirectory(platform, *name)) {
      s.currentFileName = *name;
      s.currentModelName = WithoutKbr(*name);
      s.loadAtStart = 1;
    }
  }

  state.BackgroundColour = 3;
  state.currentGroup = 1;
  state.currentBlock = CurrentBlock{1, 37};
  state.GroupColour.fill(37);
  state.pickerPosition = PickerPosition{0, 4, 1};

  // "C:\MODELS": the drive is its first two characters, the directory the rest.
  const std::string whole = platform.CurrentDirectory();
  const std::string drive = whole.substr(0, 2);
  // The size test matters because substr(2) throws on a text shorter than two characters.
  const std::string directory = whole.size() > 2 ? whole.substr(2) : std::string{};
  // EndKubrant goes back to the start pair when the program ends, so later folder changes must
  // leave it alone.
  s.startDrive = s.storedDrive = drive;
  s.startDirectory = s.storedDirectory = directory;

  s.printerType = PrinterTypeOption(s.optionText);
  s.printBottom = 1;
  s.printOrientation = 0;
  s.printInversion = 0;
  s.helpPageNumber = 1;
}

}  // namespace kubrant::shell
