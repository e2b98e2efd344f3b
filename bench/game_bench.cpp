// Update cost of every built game, measured on the headless backend (no drawing, no sound
// device): one benchmark per game, each iteration one update of play with a little input.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "app/boot.h"
#include "platform/headless/headless.h"

namespace {

void runGame(benchmark::State& state, int game) {
  headless::Reset();
  SetSeed(1234);
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);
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
BENCHMARK_CAPTURE(runGame, C_RollingPath, 3);
BENCHMARK_CAPTURE(runGame, D_StealthSabotage, 4);
BENCHMARK_CAPTURE(runGame, E_PlatformErrands, 5);
BENCHMARK_CAPTURE(runGame, F_DodgingSwimmer, 6);
BENCHMARK_CAPTURE(runGame, G_Golf, 7);
BENCHMARK_CAPTURE(runGame, H_SheepPen, 8);
BENCHMARK_CAPTURE(runGame, I_ChainExplosions, 9);
BENCHMARK_CAPTURE(runGame, J_RobotWrestling, 10);
BENCHMARK_CAPTURE(runGame, K_TetheredHook, 11);
BENCHMARK_CAPTURE(runGame, L_DelayedSteering, 12);
BENCHMARK_CAPTURE(runGame, M_DungeonCrawl, 13);
BENCHMARK_CAPTURE(runGame, N_TunnelFlight, 14);
BENCHMARK_CAPTURE(runGame, O_RoomShooter, 15);
BENCHMARK_CAPTURE(runGame, P_CrumblingTiles, 16);
BENCHMARK_CAPTURE(runGame, Q_FloorMelting, 17);
BENCHMARK_CAPTURE(runGame, R_BallSmashing, 18);
BENCHMARK_CAPTURE(runGame, S_CaveShooter, 19);
BENCHMARK_CAPTURE(runGame, T_CaveFlyer, 20);
BENCHMARK_CAPTURE(runGame, U_PlanetShield, 21);
BENCHMARK_CAPTURE(runGame, V_SwirlShooter, 22);
BENCHMARK_CAPTURE(runGame, W_BrickBreaker, 23);
BENCHMARK_CAPTURE(runGame, X_MissileDefence, 24);
BENCHMARK_CAPTURE(runGame, Y_MatchThree, 25);
BENCHMARK_CAPTURE(runGame, Z_ParcelSorting, 26);
BENCHMARK_CAPTURE(runGame, Fallback, 99);


