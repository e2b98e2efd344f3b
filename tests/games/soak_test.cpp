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

int SoakUpdates() {
  const char* env = std::getenv("ZX_SOAK_UPDATES");
  if (env == nullptr) return 6000;
  const int n = std::atoi(env);
  return n > 0 ? n : 6000;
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
      SoakReleaseAll();
      StartGame(plan.game);
      ASSERT_EQ(app->m_Mode, 10);
      if (plan.jump != nullptr) plan.jump(*app, s, starts);
      starts++;
      overSeen = false;
    }
    // Every 1000 updates: 700 steered (when the game has a helper), then 300 of random input. A
    // steered stretch begins with everything let go, so no random key or stick leaks into it.
    const bool steered = plan.steer != nullptr && update % 1000 < 700;
    if (steered && update % 1000 == 0) SoakReleaseAll();
    if (steered) {
      plan.steer(*app, s);
    } else if (update % 3 == 0) {
      SoakRandomInput(s);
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
