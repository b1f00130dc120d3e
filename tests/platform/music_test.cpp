// The music string language, case by case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kubrant/toolkit/platform/errors.h"
#include "kubrant/toolkit/platform/speaker.h"
#include "tests/support/host_files.h"

namespace kubrant::platform {
namespace {

// What one note or rest must come out as. lengthMs is the whole time until the next event and
// soundMs the part of it that is heard: by default seven eighths, so 437.5 of 500 ms, all of it
// after ML and three quarters after MS.
struct Expected {
  double hz;  // 0 for a rest
  double soundMs;
  double lengthMs;
};

// One string and its events in order; an empty list means that the string only changes settings or
// holds nothing.
struct MusicCase {
  const char* music;
  std::vector<Expected> events;
};

// At the starting tempo of 120 a quarter note lasts 500 ms.
const std::vector<MusicCase> kCases = {
    {"T240L16N3PN1", {{73.416, 54.6875, 62.5}, {0, 0, 62.5}, {65.406, 54.6875, 62.5}}},
    {"t240 l16 n3 p n1", {{73.416, 54.6875, 62.5}, {0, 0, 62.5}, {65.406, 54.6875, 62.5}}},
    {"O2A", {{440, 437.5, 500}}},
    {"O2A#", {{466.164, 437.5, 500}}},
    {"O2A+", {{466.164, 437.5, 500}}},
    {"O2B-", {{466.164, 437.5, 500}}},
    {"O3C-", {{493.883, 437.5, 500}}},  // a flat C is the B below
    {"O2A8", {{440, 218.75, 250}}},     // a length after a note holds for that note only
    {"O2A8A", {{440, 218.75, 250}, {440, 437.5, 500}}},
    {"L2O2A.", {{440, 1312.5, 1500}}},  // a dot: half as long again
    {"O2A..", {{440, 984.375, 1125}}},  // each dot again
    {"ML O2A", {{440, 500, 500}}},
    {"MS O2A", {{440, 375, 500}}},
    {"MS MN O2A", {{440, 437.5, 500}}},
    {"O1>A", {{440, 437.5, 500}}},
    {"O3<A", {{440, 437.5, 500}}},
    {"O6>>C", {{4186.009, 437.5, 500}}},  // > stops at octave 6
    {"O0<C", {{65.406, 437.5, 500}}},
    {"N0", {{0, 0, 500}}},
    {"N84", {{7902.133, 437.5, 500}}},
    {"L8P", {{0, 0, 250}}},
    {"P2.", {{0, 0, 1500}}},
    {"T60 L1 N34", {{440, 3500, 4000}}},
    {"MB MF", {}},
    {"", {}},
};

TEST(Music, EventsFollowTheString) {
  for (const MusicCase& c : kCases) {
    // Each case gets a fresh state, because ParseMusic leaves tempo, octave, length and
    // articulation behind in it and one case would otherwise alter the next.
    MusicState state;
    const std::vector<MusicEvent> events = ParseMusic(c.music, state);
    ASSERT_EQ(events.size(), c.events.size()) << c.music;
    for (std::size_t i = 0; i < events.size(); ++i) {
      // The table gives frequencies rounded to three decimals, hence the wide tolerance; the times
      // are exact fractions and get a narrow one.
      EXPECT_NEAR(events[i].frequencyHz, c.events[i].hz, 0.01) << c.music << " #" << i;
      EXPECT_NEAR(events[i].soundMs, c.events[i].soundMs, 1e-6) << c.music << " #" << i;
      EXPECT_NEAR(events[i].lengthMs, c.events[i].lengthMs, 1e-6) << c.music << " #" << i;
    }
  }
}

TEST(Music, InvalidStringsAreErrorFiveAndChangeNothing) {
  // Besides bad letters and numbers out of range, the list has notes pushed off the scale by a
  // flat or sharp (O0C-, O6B#), strings that go wrong only after valid commands, and a note with
  // so many dots that it is refused.
  for (const char* music : {"O0C-",
                            "O6B#",
                            "N85",
                            "N",
                            "L0",
                            "L65",
                            "L",
                            "T31",
                            "T256",
                            "O7",
                            "O",
                            "X",
                            "MQ",
                            "M",
                            "A0",
                            "A65",
                            "P0",
                            "P65",
                            "C D ?",
                            "N3,N1",
                            "T240L16N3PN1 Z",
                            "L1C..........................................."}) {
    MusicState state;
    // A tempo other than the starting 120 makes a change visible. "T240L16N3PN1 Z" reads T240
    // before it fails at Z, so ParseMusic must not let settings reach the caller's state until the
    // whole string has proved valid.
    state.tempo = 200;
    EXPECT_EQ(support::ErrorOf([&] { ParseMusic(music, state); }), kErrorInvalidArgument) << music;
    EXPECT_EQ(state.tempo, 200) << music;
  }
}

TEST(Music, SettingsCarryOverToTheNextString) {
  MusicState state;
  ParseMusic("T240 L16 O3 MS MB", state);
  EXPECT_EQ(state.tempo, 240);
  EXPECT_EQ(state.length, 16);
  EXPECT_EQ(state.octave, 3);
  EXPECT_DOUBLE_EQ(state.articulation, 0.75);
  EXPECT_FALSE(state.foreground);
  const std::vector<MusicEvent> events = ParseMusic("C", state);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NEAR(events[0].frequencyHz, 523.251, 0.01);
  // At tempo 240 a quarter note lasts 60000 / 240 = 250 ms, so a sixteenth lasts 62.5 ms, of which
  // MS sounds three quarters, 46.875 ms.
  EXPECT_DOUBLE_EQ(events[0].lengthMs, 62.5);
  EXPECT_DOUBLE_EQ(events[0].soundMs, 62.5 * 0.75);
}

}  // namespace
}  // namespace kubrant::platform
