// Every built game played for thousands of updates with random keys, pads and pointer presses,
// steered toward its objective part of the time and started in later phases now and then: under
// the sanitizer build this finds out-of-range indices and undefined arithmetic. Whatever happens,
// the draw list stays within its capacity, and every game reaches its game over within the run.
// ZX_SOAK_UPDATES sets the number of updates per game (default 6000).
#include "games/soak.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app_fixture.h"

namespace {

// Keys a player might press: arrows, Space, Enter, Z/X/C, Escape (the back action), pad 0's
// face buttons and d-pad, and the left mouse button.
const int kKeys[] = {37, 38, 39, 40, 32, 13, 'Z', 'X', 'C', 27, 256, 257, 258, 259, 264, 265, 266, 267, 1};

int SoakUpdates() {
  const char* env = std::getenv("ZX_SOAK_UPDATES");
  if (env == nullptr) return 6000;
  const int n = std::atoi(env);
  return n > 0 ? n : 6000;
}

void ReleaseAll() {
  for (int key : kKeys) headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
  headless::SetMouse(320, 240);
}

class Soak : public AppTest, public ::testing::WithParamInterface<SoakPlan> {};

TEST_P(Soak, ReachesGameOverAndNeverBreaks) {
  const SoakPlan& plan = GetParam();
  Boot();
  uint32_t s = 20161216u + static_cast<uint32_t>(plan.game);
  SetSeed(static_cast<int>(s));
  const int updates = SoakUpdates();
  int starts = 0, gameOvers = 0, best = 0;
  bool overSeen = false;
  for (int update = 0; update < updates; update++) {
    if (app->m_Mode == 1) {
      // Back at the menu after a game over: start the same game again.
      ReleaseAll();
      StartGame(plan.game);
      ASSERT_EQ(app->m_Mode, 10);
      if (plan.jump != nullptr) plan.jump(*app, s, starts);
      starts++;
      overSeen = false;
    }
    // Every 1000 updates: 700 steered (when the game has a helper), then 300 of random input. A
    // steered stretch begins with everything let go, so no random key or stick leaks into it.
    const bool steered = plan.steer != nullptr && update % 1000 < 700;
    if (steered && update % 1000 == 0) ReleaseAll();
    if (steered) {
      plan.steer(*app, s);
    } else if (update % 3 == 0) {
      const int key = kKeys[SoakNext(s) % (sizeof kKeys / sizeof kKeys[0])];
      // Escape only rarely: a pause menu on every other key would keep the game from playing.
      if (key != 27 || SoakNext(s) % 8 == 0) headless::SetKey(key, SoakNext(s) % 2 == 0);
      headless::SetMouse(static_cast<float>(SoakNext(s) % 640), static_cast<float>(SoakNext(s) % 480));
      headless::SetJoy(0, 0, (SoakNext(s) % 201) / 100.0f - 1, (SoakNext(s) % 201) / 100.0f - 1);
    }
    if (app->m_Paused == 1 && SoakNext(s) % 30 == 0) app->m_Paused = 0;  // let play go on
    Step();
    ASSERT_LE(app->m_DrawCount, 37485);
    ASSERT_FALSE(headless::Ended());
    if (app->m_Mode == 10) best = std::max(best, app->m_Score);
    if (app->m_Mode == 10 && app->m_GameOver >= 1 && !overSeen) {
      overSeen = true;
      gameOvers++;
    }
  }
  std::cout << "[ soak     ] " << plan.name << ": " << updates << " updates, " << starts << " starts, "
            << gameOvers << " game overs, best score " << best << "\n";
  EXPECT_GE(starts, 1);
  EXPECT_GE(gameOvers, 1) << plan.name << " never reached its game over in " << updates << " updates";
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::ValuesIn(SoakPlans()),
                         [](const ::testing::TestParamInfo<SoakPlan>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
