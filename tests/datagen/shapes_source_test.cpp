// Faults in the shape source are reported with their line, never crash the generator.

#include <gtest/gtest.h>

#include <string>

#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {
namespace {

// Feeds small faulty sources to BuildLibrary and expects each to be refused with a SourceError
// whose text contains the given fragment. Each case pairs a source with its fragment, and one loop
// runs them all.
struct Case {
  const char* source;
  const char* message;  // part of the report
};

TEST(ShapeSource, FaultsAreReportedWithTheirLine) {
  const Case cases[] = {
      {"solid a\n  blob 0 0 0\n", "line 2: unknown part: blob"},
      {"solid a\n  box 0 0 0 1 1\n", "line 2: box takes"},
      {"solid a\n  box 0 0 0 1 one 1\n", "line 2: not a number: one"},
      {"solid a\n  box 0 0 0 1 1 1\nsolid a\n", "line 3: solid named twice"},
      {"  box 0 0 0 1 1 1\n", "line 1: expected solid"},
      {"solid a\n  box 0 0 0 1 1 0\n", "line 2: the part is flat"},
      {"solid a\n  prism w 0 1  0 0  0 1  1 0\n", "line 2: axis must be x, y or z"},
      {"solid a\n  box 0 0 0 1 1 1\n  alt sideways\n", "line 3: alt complement"},
      {"solid a\n  box 0 0 0 1 1 1\ngroup b 0 : a\n", "line 3: no solid named b"},
      {"solid a\n  box 0 0 0 1 1 1\ngroup a 0 : a:0-5\n", "line 3: no such orientations of a"},
      {"solid a\n  box 0 0 0 0.5 1 1\ngroup a 0 : a:0-1\n", "orientation 2 is in no group"},
      {"solid a\n  box 0 0 0 1 1 1\ngroup a 0 : a\n", "the library has 1 shapes, not 332"},
      {"solid a\n  box 0 0 0 1 1 1\nfixed 400 a 0\n",
       "line 3: shape number used twice or out of range"},
      {"solid a\n  box 0 0 0 1 1 0.5\nfixed 1 a 0\nfixed 40 a 1\ngroup a 0 : a\n",
       "line 1: shape 1 carries glyphs but turns into shape 40, above 32"},
  };
  for (const Case& c : cases) {
    try {
      BuildLibrary(c.source);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run; an exception of another type would end the loop.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "for " << c.source << " got " << e.what();
    }
  }
}

}  // namespace
}  // namespace kubrant::datagen::shapes
