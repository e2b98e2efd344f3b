// Update cost of every built game, measured on the headless backend (no drawing, no sound
// device): one benchmark per game, each iteration one update of play with a little input.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace {

void runGame(benchmark::State& state, int game) {
  headless::Reset();
  SetSeed(1234);
  auto app = std::make_unique<c_MyApp>();
  app->p_OnCreate();
  app->p_OnRender();
  for (int i = 0; i < 100 && app->m_Reload != 0; i++) headless::Update(*app);
  app->m_Game = game;
  app->m_Mode = 11;
  headless::Update(*app);
  int n = 0;
  for (auto _ : state) {
    if (app->m_Mode != 10) {
      app->m_Game = game;
      app->m_Mode = 11;
    }
    // Left for a second, then right: the other arrow is let go, not held along with it.
    headless::SetKey(37, n % 120 < 60);
    headless::SetKey(39, n % 120 >= 60);
    headless::SetKey(32, n % 20 == 0);
    headless::AdvanceMillisecs(16);
    headless::Update(*app);
    n++;
  }
  state.counters["entries"] = static_cast<double>(app->m_DrawCount / 15);
}

}  // namespace

BENCHMARK_CAPTURE(runGame, A_FieldRaid, 1);
BENCHMARK_CAPTURE(runGame, B_SwingingPlatforms, 2);
BENCHMARK_CAPTURE(runGame, W_BrickBreaker, 23);
BENCHMARK_CAPTURE(runGame, Fallback, 99);


