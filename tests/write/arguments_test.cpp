/*
 * Checks the road from a command line to the text tool's settings. SplitCommandTail cuts one raw
 * string and ArgumentsFromArgv takes words the shell has already cut, and both stop at nineteen
 * arguments. ParseArguments then reads such a list from left to right, with numbers following the
 * rules that the ReadNumber and ColourNumber tests pin down. It asks its host for the last row and
 * the cursor as it goes, and /X and /N change that host, so the order of options matters and cases
 * that depend on 25 rows need a fresh FakeHost.
 */
#include "write/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/write/fake_host.h"

namespace write_tool {
namespace {

TEST(SplitCommandTail, QuotesBlanksAndEscapedQuotes) {
  struct Case {
    std::string tail;
    std::vector<std::string> expected;
  };
  // A quote opens a quoted argument just at the argument's start, and a backslash is dropped just
  // before a quote: \"hi\" loses its backslashes while back\slash keeps its own.
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {"Hello 30 /R10", {"Hello", "30", "/R10"}},
      {"  a\t b  ", {"a", "b"}},
      {"\"Hello world\" 14", {"Hello world", "14"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      {"\"back\\slash\"", {"back\\slash"}},
      {"ab\"cd ef\"", {"ab\"cd", "ef\""}},  // a quote inside a plain argument is ordinary
      {"\"\" x", {"", "x"}},
      {"\"unclosed text", {"unclosed text"}},
      {"\"ab\"cd", {"ab", "cd"}},  // the quoted argument ends at its closing quote
      {"\"ends with\\\"", {"ends with\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandTail(c.tail), c.expected) << c.tail;
}

TEST(SplitCommandTail, TakesAtMostNineteenArguments) {
  std::string tail;
  // Makes "0 1 2 ... 24 ", so an argument's value is also its index, and the nineteenth is "18".
  for (int i = 0; i < 25; ++i) tail += std::to_string(i) + " ";
  const std::vector<std::string> arguments = SplitCommandTail(tail);
  // ASSERT, because back() on an empty vector is undefined.
  ASSERT_EQ(arguments.size(), 19u);
  EXPECT_EQ(arguments.back(), "18");
}

TEST(ArgumentsFromArgv, ShellWordsStayWholeAndQuotedWordsAreUnquoted) {
  const char* argv[] = {"kubrant-write", "Hello world", "\"a \\\"b\\\" c\"",
                        "x\"y",          "\"p q\" r",   nullptr};
  // Four shell words give five arguments: the bare Hello world stays whole despite its blank,
  // while the word that begins with a quote is split after its closing quote into p q and r.
  const std::vector<std::string> expected = {"Hello world", "a \"b\" c", "x\"y", "p q", "r"};
  EXPECT_EQ(ArgumentsFromArgv(5, argv), expected);

  // The program's name comes first and is not counted among the nineteen.
  std::vector<const char*> many = {"kubrant-write"};
  for (int i = 0; i < 30; ++i) many.push_back("w");
  EXPECT_EQ(ArgumentsFromArgv(static_cast<int>(many.size()), many.data()).size(), 19u);
}

TEST(ReadNumber, ShortFields) {
  // Reading stops at the first character that does not fit, and 0 also stands for no number at
  // all: "1x" gives 1, "x1" gives 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0}, {"10", 10}, {"5", 5}, {"1x", 1}, {"x1", 0}, {"-1", -1}, {" 7", 7}, {"+4", 4}, {"07", 7}};
  for (const auto& [field, value] : cases) EXPECT_EQ(ReadNumber(field), value) << field;
}

TEST(ColourNumber, OneTo255AtTheStart) {
  // An empty optional means the argument is not a colour. Leading blanks are not skipped, unlike
  // in ReadNumber, and the twenty nines must not wrap round into the range.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"30", 30},          {"1", 1},          {"255", 255},           {"14abc", 14},
      {"007", 7},          {"0", std::nullopt}, {"256", std::nullopt}, {"abc", std::nullopt},
      {"", std::nullopt},  {" 14", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"00", std::nullopt}};
  for (const auto& [argument, colour] : cases) EXPECT_EQ(ColourNumber(argument), colour) << argument;
}

// An empty row or column means the option was not given, which differs from an option that gave 0.
struct ParseCase {
  std::vector<std::string> arguments;
  std::optional<int> row;
  std::optional<int> column;
  int colour;
  std::string text;
};

TEST(ParseArguments, RowsColumnsColoursAndTexts) {
  const std::vector<ParseCase> cases = {
      {{"Hello", "30", "/R10", "/L5"}, 10, 5, 30, "Hello"},
      {{"Hello"}, std::nullopt, std::nullopt, 7, "Hello"},
      {{"/R", "/L"}, 0, 0, 7, ""},              // an empty field reads as 0
      {{"/R123", "/L795"}, 12, 79, 7, ""},     // only two characters are read
      {{"/R25", "/L80"}, 7, 33, 7, ""},        // out of range: the cursor's place
      {{"/R-1", "/L-5"}, 7, 33, 7, ""},
      {{"/r24", "-l0", "-R3"}, 3, 0, 7, ""},   // either case, either sign; later wins
      {{"0"}, std::nullopt, std::nullopt, 7, "0"},
      {{"256"}, std::nullopt, std::nullopt, 7, "256"},
      {{"14abc", "Hi"}, std::nullopt, std::nullopt, 14, "Hi"},
      {{"First", "Second"}, std::nullopt, std::nullopt, 7, "Second"},
      {{"30", "255", "1"}, std::nullopt, std::nullopt, 1, ""},
      {{"/R40", "/X"}, 7, std::nullopt, 7, ""},  // checked before /X makes 50 rows
      {{"/X", "/R40"}, 40, std::nullopt, 7, ""},
      {{"/X", "/N", "/R40"}, 7, std::nullopt, 7, ""},
      {{"/Q", "/", "-", "/9"}, std::nullopt, std::nullopt, 7, ""},  // ignored options
  };
  for (const ParseCase& c : cases) {
    // A new host for each case, since /X leaves lastRow at 49 and /R25 would then be in range.
    FakeHost host;
    const WriteSettings settings = ParseArguments(c.arguments, host);
    const std::string name = c.arguments.empty() ? "" : c.arguments.front();
    EXPECT_EQ(settings.row, c.row) << name;
    EXPECT_EQ(settings.column, c.column) << name;
    EXPECT_EQ(settings.colour, c.colour) << name;
    EXPECT_EQ(settings.text, c.text) << name;
    EXPECT_FALSE(settings.help) << name;
  }
}

TEST(ParseArguments, FlagsFileModeAndHelp) {
  FakeHost host;
  WriteSettings s = ParseArguments({"/c", "/S", "@notes.txt", "Text"}, host);
  EXPECT_TRUE(s.centre);
  EXPECT_TRUE(s.biosWrites);
  EXPECT_TRUE(s.fileMode);
  EXPECT_EQ(s.fileName, "notes.txt");
  EXPECT_EQ(s.text, "Text");

  s = ParseArguments({"@"}, host);
  EXPECT_TRUE(s.fileMode);
  EXPECT_EQ(s.fileName, "");

  for (const char* help : {"/H", "/h", "-h", "/?", "-?", "/Help"}) {
    FakeHost h;
    // The /X after the help option must not run, which the host's unchanged last row of 24 proves.
    s = ParseArguments({"Before", help, "/X", "After"}, h);
    EXPECT_TRUE(s.help) << help;
    EXPECT_EQ(s.text, "Before") << help;  // nothing after /H is read
    EXPECT_EQ(h.lastRow, 24) << help;
  }
}

TEST(ParseArguments, TextIsCutToEightyCharacters) {
  FakeHost host;
  EXPECT_EQ(ParseArguments({std::string(100, 'a')}, host).text, std::string(80, 'a'));
  // Each byte is one PC character, whatever it would be in UTF-8.
  std::string accents;
  // 90 characters of two bytes make 180 bytes; the cut at 80 bytes keeps 40 of them.
  for (int i = 0; i < 90; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(ParseArguments({accents}, host).text, accents.substr(0, 80));
}

}  // namespace
}  // namespace write_tool
