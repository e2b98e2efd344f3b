// Every built game played for thousands of updates with random keys, pads and pointer presses:
// under the sanitizer build this finds out-of-range indices and undefined arithmetic. Whatever
// happens, the draw list stays within its capacity and the game keeps running or ends cleanly.
#include "app_fixture.h"

namespace {

struct SoakCase {
  const char* name;
  int game;
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

// One row per built game; a letter whose game is not built yet plays the plain screen.
const SoakCase kGames[] = {
    {"A_FieldRaid", 1},
    {"B_SwingingPlatforms", 2},
    {"W_BrickBreaker", 23},
    {"Fallback", 99},
};

// Keys a player might press: arrows, Space, Enter, Z/X/C, Escape (the back action), pad 0's
// face buttons and d-pad, and the left mouse button.
const int kKeys[] = {37, 38, 39, 40, 32, 13, 'Z', 'X', 'C', 27, 256, 257, 258, 259, 264, 265, 266, 267, 1};

uint32_t next(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

class Soak : public AppTest, public ::testing::WithParamInterface<SoakCase> {};

TEST_P(Soak, RandomInputNeverBreaksTheGame) {
  Boot();
  uint32_t s = 20161216u + static_cast<uint32_t>(GetParam().game);
  SetSeed(static_cast<int>(s));
  int starts = 0;
  for (int update = 0; update < 6000; update++) {
    if (app->m_Mode == 1) {
      // Back at the menu after a game over: start the same game again.
      StartGame(GetParam().game);
      starts++;
      ASSERT_EQ(app->m_Mode, 10);
    }
    if (update % 3 == 0) {
      const int key = kKeys[next(s) % (sizeof kKeys / sizeof kKeys[0])];
      headless::SetKey(key, next(s) % 2 == 0);
      headless::SetMouse(static_cast<float>(next(s) % 640), static_cast<float>(next(s) % 480));
      headless::SetJoy(0, 0, (next(s) % 201) / 100.0f - 1, (next(s) % 201) / 100.0f - 1);
    }
    if (app->m_Paused == 1 && next(s) % 30 == 0) app->m_Paused = 0;  // let play go on
    Step();
    ASSERT_LE(app->m_DrawCount, 37485);
    ASSERT_FALSE(headless::Ended());
  }
  EXPECT_GE(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<SoakCase>& i) { return std::string(i.param.name); });

}  // namespace
