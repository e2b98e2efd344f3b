// Game P, crumbling tiles, played on the headless backend: the paths it grows, rising tiles,
// hopping and the tiles crumbling behind, falling, the clock and the next path.
#include <cmath>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

// Indices into app->m_GameVar for the creature's cell, its sliding offsets, hop phase, fall, path
// number, clock and hop latch, the rising flag and the eye direction.
constexpr int kCreatureX = 1, kCreatureY = 2, kHopX = 3, kHopY = 4, kHopPhase = 5, kFall = 6, kPathNumber = 8,
              kTime = 9, kHopLatch = 10, kRising = 55, kEyeX = 56, kEyeY = 57;
// Slot indices within each cell's record of ten floats: tile kind, vertical offset and its speed,
// spin angle and spin speed.
constexpr int kKind = 0, kOffset = 2, kOffsetSpeed = 4, kSpinAngle = 7, kSpinSpeed = 8;

// Runs game 16 with fake sounds, and gives the tests direct access to the game variables and the
// tile grid.
class CrumblingTiles : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(16);
    UseFakeSounds();
    // The trace is cleared after start-up so that played() counts only the sounds of the test
    // itself.
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  // Each cell owns ten consecutive floats and rows are 400 floats apart, so slot 4 of cell (3, 2)
  // is element 30 + 800 + 4 = 834.
  float& cell(int x, int y, int slot) { return app->m_Store[10 * x + 400 * y + slot]; }
  // Counts the cells of the 32 by 24 grid whose kind slot equals the given kind.
  int tiles(float kind) {
    int n = 0;
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 32; x++)
        if (cell(x, y, kKind) == kind) n++;
    return n;
  }
  // A hand-laid path of landed tiles, the creature on the first, ready to hop.
  void layPath(const std::vector<std::pair<int, int>>& cells) {
    // Every slot is zeroed, so each laid tile starts landed, with offset and speed 0, and nothing
    // is left from the previous path.
    for (int y = 0; y < 24; y++)
      for (int x = 0; x < 32; x++)
        for (int s = 0; s < 10; s++) cell(x, y, s) = 0;
    for (auto [x, y] : cells) cell(x, y, kKind) = 1;
    var(kCreatureX) = static_cast<float>(cells[0].first);
    var(kCreatureY) = static_cast<float>(cells[0].second);
    // Rising off and latch released, so the very next Step can take a hop; the clock is set full.
    var(kRising) = 0;
    var(kHopLatch) = 0;
    var(kTime) = 640;
  }
  // The y value is negated before SetJoy, so a positive y here means a hop to a higher row, as the
  // cases below show.
  void stick(float x, float y) { headless::SetJoy(0, 0, x, -y); }
};

// ---------------------------------------------------------------------------------------------
// Paths
// ---------------------------------------------------------------------------------------------

// Every path, whatever the dice: the creature's cell at rest, the new tiles one connected chain
// below row 4 rising from -640, never more of them than attempts.
TEST_F(CrumblingTiles, EveryPathGrowsFromTheCreatureAsOneChainOfRisingTiles) {
  // The state just after StartGame: the first path, a full clock and the hop latch set.
  EXPECT_EQ(var(kPathNumber), 1);
  EXPECT_EQ(var(kTime), 640);
  EXPECT_EQ(var(kHopLatch), 1);
  for (int seed : {5, 77, 1001, 424242}) {
    SetSeed(seed);
    // Paths 1, 6 and 11.
    for (int path = 1; path <= 12; path += 5) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " path " << path);
      // Set one below the target path, because p_Path_Make raises the number by one, as checked
      // further down.
      var(kPathNumber) = static_cast<float>(path - 1);
      // Places the creature from the seed, for example seed 77 gives cell (13, 21).
      var(kCreatureX) = static_cast<float>(seed % 32);
      var(kCreatureY) = static_cast<float>(4 + seed % 20);
      app->p_Path_Make();
      const int cx = static_cast<int>(var(kCreatureX)), cy = static_cast<int>(var(kCreatureY));
      EXPECT_EQ(var(kPathNumber), path);
      EXPECT_EQ(var(kRising), 1);
      EXPECT_EQ(cell(cx, cy, kKind), 1);
      EXPECT_EQ(cell(cx, cy, kOffset), 0);
      EXPECT_EQ(cell(cx, cy, kOffsetSpeed), 0);
      const int n = tiles(1);
      EXPECT_GE(n, 1);
      // The upper bound grows with the path, for example 53 tiles on path 11.
      EXPECT_LE(n, 2 * path + 31);
      int reached = 0;
      for (int y = 0; y < 24; y++)
        for (int x = 0; x < 32; x++) {
          if (cell(x, y, kKind) != 1 || (x == cx && y == cy)) continue;
          EXPECT_GE(y, 4);
          EXPECT_EQ(cell(x, y, kOffset), -640);
          EXPECT_EQ(cell(x, y, kOffsetSpeed), 16);
          EXPECT_TRUE(cell(x, y, kSpinSpeed) >= 0.5f && cell(x, y, kSpinSpeed) < 0.81f);
          // Each comparison adds 0 or 1, so this counts the orthogonal neighbours of kind 1, the
          // creature's cell included.
          const int neighbours =
              (x > 0 && cell(x - 1, y, kKind) == 1) + (x < 31 && cell(x + 1, y, kKind) == 1) +
              (y > 0 && cell(x, y - 1, kKind) == 1) + (y < 23 && cell(x, y + 1, kKind) == 1);
          if (neighbours > 0) reached++;
        }
      // Every tile other than the creature's has at least one neighbouring tile.
      EXPECT_EQ(reached, n - 1) << "every tile touches the chain";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Rising and the clock
// ---------------------------------------------------------------------------------------------

TEST_F(CrumblingTiles, WhileTilesRiseTheClockWaitsAndNoHopIsAllowed) {
  // A centred stick for one update clears the latch, so only the rising tiles can block the hop
  // pushed next.
  stick(0, 0);
  Step();
  EXPECT_EQ(var(kHopLatch), 0);
  stick(1, 0);
  int updates = 1;
  // The 200-update cap keeps the loop finite if rising never ends.
  while (var(kRising) == 1 && updates < 200) {
    EXPECT_EQ(var(kTime), 640);
    EXPECT_EQ(var(kCreatureX), 15) << "no hop while tiles rise";
    Step();
    updates++;
  }
  ASSERT_EQ(var(kRising), 0);
  EXPECT_GT(updates, 30);  // 640 units at 16 x 0.7..1.4 an update
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 32; x++)
      if (cell(x, y, kKind) == 1) {
        EXPECT_EQ(cell(x, y, kOffset), 0);
        EXPECT_EQ(cell(x, y, kOffsetSpeed), 0);
      }
  // Once rising ends the clock loses one per update, so 10 updates take 640 to 630.
  Step(10);
  EXPECT_EQ(var(kTime), 630);
}

TEST_F(CrumblingTiles, TheTimeBarShrinksAndRunningOutEndsTheGameWithOneSound) {
  layPath({{10, 10}, {11, 10}, {12, 10}});
  var(kTime) = 3;
  Step();
  EXPECT_EQ(var(kTime), 2);
  int bars = 0;
  // Counts the rectangle draws whose field 1 is 0 and whose field 4 equals the remaining time, 2.
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == kDrawRect && entry(k, 1) == 0 && entry(k, 4) == 2) bars++;
  EXPECT_EQ(bars, 4);
  // The clock goes 2 to 1 without ending the game, then 1 to 0, which ends it.
  Step();
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  // Five more updates still leave exactly one play of sound 12.
  Step(5);
  EXPECT_EQ(played(12), 1);
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kCreatureX), 10) << "no hops after the end";
}

// ---------------------------------------------------------------------------------------------
// Hopping
// ---------------------------------------------------------------------------------------------

TEST_F(CrumblingTiles, AHopCrumblesTheTileLeftBehindAndScoresOne) {
  layPath({{10, 10}, {11, 10}, {12, 10}});
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kCreatureX), 11);
  EXPECT_EQ(app->m_Score, 1);
  // The left tile becomes kind 3 and sinks at a speed between -8 and -16.
  EXPECT_EQ(cell(10, 10, kKind), 3);
  EXPECT_TRUE(cell(10, 10, kOffsetSpeed) <= -8 && cell(10, 10, kOffsetSpeed) > -16);
  EXPECT_EQ(var(kHopPhase), 1);
  // The creature is drawn one cell back towards where it came from and slides towards 0.
  EXPECT_EQ(var(kHopX), -1);
  EXPECT_EQ(var(kEyeX), 2);
  EXPECT_EQ(var(kEyeY), 0);
  EXPECT_EQ(played(3), 1);
  // Ten updates with the stick held finish the slide and the hop phase, but they make no second
  // hop.
  Step(10);
  EXPECT_EQ(var(kCreatureX), 11) << "held, the stick hops once";
  EXPECT_EQ(var(kHopX), 0);
  EXPECT_EQ(var(kHopPhase), 0);
  // 0.3 counts as centred and releases the latch.
  stick(0.3f, -0.3f);  // within the centre on both axes
  Step();
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kCreatureX), 12);
}

// A hop right and then, two updates later, one down: the creature finishes sliding across while
// it starts sliding down, instead of jumping the rest of the way across.
TEST_F(CrumblingTiles, AQuickHopAfterAnotherKeepsTheFirstSlideGoing) {
  const struct {
    float sx1, sy1, sx2, sy2;
    int offsetAcross, offsetAlong;  // the first hop's axis, the second's
  } cases[] = {
      {1, 0, 0, 1, kHopX, kHopY},
      {0, -1, -1, 0, kHopY, kHopX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx1 << "," << c.sy1);
    layPath({{10, 10}, {11, 10}, {11, 11}, {10, 9}, {9, 9}});
    // Offsets and score are reset so that a case does not inherit anything from the one before it.
    var(kHopX) = var(kHopY) = 0;
    app->m_Score = 0;
    stick(c.sx1, c.sy1);
    Step();
    stick(0, 0);
    Step();
    stick(c.sx2, c.sy2);
    Step();
    EXPECT_EQ(app->m_Score, 2) << "two hops";
    // Two updates after the first hop its offset has gone from 1 to 0.6 in size, 0.2 per update,
    // and the sign points back along the first hop.
    EXPECT_NEAR(var(c.offsetAcross), c.sx1 + c.sy1 > 0 ? -0.6f : 0.6f, 1e-4) << "still sliding";
    EXPECT_EQ(var(c.offsetAlong), c.sx2 + c.sy2 > 0 ? -1 : 1);
    stick(0, 0);
    // Six centred updates let both slides finish before the next case lays its path.
    Step(6);
  }
}

// Right is tried first, then left, down and up, and only one hop is made. A value must pass 0.3 to
// count, so (0.3, 1) goes down, (0.31, -1) goes right and (0.3, 0.3) stays put.
TEST_F(CrumblingTiles, OneHopAtMostTriedRightLeftDownUp) {
  const struct {
    float sx, sy;
    int toX, toY;
  } cases[] = {
      {1, 1, 11, 10}, {-1, 1, 9, 10},        {0.3f, 1, 10, 11},    {0.31f, -1, 11, 10},
      {0, -1, 10, 9}, {0.2f, 0.31f, 10, 11}, {0.3f, 0.3f, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
    // The creature has a tile on all four sides, so each case shows only which direction wins.
    layPath({{10, 10}, {11, 10}, {9, 10}, {10, 11}, {10, 9}, {12, 10}});
    stick(c.sx, c.sy);
    Step();
    EXPECT_EQ(var(kCreatureX), c.toX);
    EXPECT_EQ(var(kCreatureY), c.toY);
    EXPECT_EQ(var(kFall), 0);
    stick(0, 0);
    Step();
  }
}

TEST_F(CrumblingTiles, HoppingOntoNothingOrBackOntoACrumblingTileFalls) {
  const struct {
    std::vector<std::pair<int, int>> path;
    std::vector<std::pair<float, float>> hops;
  } cases[] = {
      {{{10, 10}, {11, 10}, {12, 10}}, {{0, 1}}},           // an empty cell
      {{{10, 10}, {11, 10}, {12, 10}}, {{1, 0}, {-1, 0}}},  // back where it came from
      {{{31, 10}, {30, 10}, {29, 10}}, {{1, 0}}},           // off the grid
  };
  for (const auto& c : cases) {
    layPath(c.path);
    // Cleared per case so that played(12) counts only this fall.
    headless::SoundTrace().clear();
    for (auto [sx, sy] : c.hops) {
      stick(sx, sy);
      Step();
      stick(0, 0);
      Step();
    }
    EXPECT_GT(var(kFall), 0);
    EXPECT_EQ(played(12), 1);
    // The game ends more than two and at most five updates after the loop's last step.
    Step(2);
    EXPECT_EQ(app->m_GameOver, 0);
    Step(3);
    EXPECT_EQ(app->m_GameOver, 1);
    EXPECT_EQ(played(12), 1);
    // Clears the end and the fall so that the next case plays on.
    app->m_GameOver = 0;
    app->m_GameOverTimer = 0;
    var(kFall) = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// The next path
// ---------------------------------------------------------------------------------------------

TEST_F(CrumblingTiles, WithOnlyTheCreaturesTileLeftALongerPathGrowsFromIt) {
  // One hop right leaves only the creature's tile standing.
  layPath({{10, 10}, {11, 10}});
  var(kPathNumber) = 3;
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kPathNumber), 3)
      << "the crumbling tile still counts for nothing, but completion waits a turn";
  Step();
  EXPECT_EQ(var(kPathNumber), 4);
  // The hop's one point plus 25 more for completing the path.
  EXPECT_EQ(app->m_Score, 26);
  EXPECT_EQ(played(13), 1);
  EXPECT_EQ(var(kTime), 640);
  EXPECT_EQ(var(kHopLatch), 1);
  // The new path grows from the creature's cell, with that tile at rest.
  EXPECT_EQ(cell(11, 10, kKind), 1);
  EXPECT_EQ(cell(11, 10, kOffset), 0);
  EXPECT_EQ(cell(10, 10, kKind) == 3, false) << "the old path is gone";
  EXPECT_GT(tiles(1), 1);
}

TEST_F(CrumblingTiles, RisingTilesStillCountAsStandingSoAPathIsNotDoneEarly) {
  layPath({{10, 10}, {11, 10}});
  // This tile is still rising, 300 below its rest, yet it counts as standing.
  cell(11, 10, kOffset) = -300;
  cell(11, 10, kOffsetSpeed) = 16;
  var(kRising) = 1;
  Step();
  EXPECT_EQ(var(kPathNumber), 1);
  EXPECT_EQ(var(kRising), 1);
}

TEST_F(CrumblingTiles, CrumblingTilesSinkOutOfSightAndStayThere) {
  layPath({{10, 10}, {11, 10}, {12, 10}});
  stick(1, 0);
  Step();
  for (int i = 0; i < 200; i++) Step();
  // After 200 updates the crumbled tile rests at exactly twice bb_Zandrolux_jscrh below and stays
  // kind 3.
  EXPECT_FLOAT_EQ(cell(10, 10, kOffset), -2 * bb_Zandrolux_jscrh);
  EXPECT_EQ(cell(10, 10, kKind), 3);
}

}  // namespace

namespace {

// Hops to the next landed tile with the fewest onward tiles, so a whole path is often walked;
// centres the stick between hops.
void SteerP(c_MyApp& app, uint32_t& rng) {
  const auto& v = app.m_GameVar;
  const auto kind = [&](int x, int y) {
    if (x < 0 || x >= 32 || y < 0 || y >= 24) return 0.0f;
    return app.m_Store[10 * x + 400 * y];
  };
  // The stick is centred while the latch is set, and at random a third of the time, so the latch
  // gets released.
  if (v[kHopLatch] != 0 || SoakNext(rng) % 3 == 0) {
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  const int x = static_cast<int>(v[kCreatureX]), y = static_cast<int>(v[kCreatureY]);
  const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // 99 is above the most onward tiles a neighbour can have, which is 3.
  int best = -1, fewest = 99;
  for (int d = 0; d < 4; d++) {
    const int nx = x + dirs[d][0], ny = y + dirs[d][1];
    if (kind(nx, ny) != 1) continue;
    int onward = 0;
    for (const auto& e : dirs)
      if (kind(nx + e[0], ny + e[1]) == 1 && (nx + e[0] != x || ny + e[1] != y)) onward++;
    if (onward < fewest) {
      fewest = onward;
      best = d;
    }
  }
  // With no landed neighbour, or at random once in 50, a random direction is taken, which may hop
  // onto nothing and fall.
  if (best < 0 || SoakNext(rng) % 50 == 0) best = static_cast<int>(SoakNext(rng) % 4);
  // The y value is negated as in stick().
  headless::SetJoy(0, 0, static_cast<float>(dirs[best][0]), static_cast<float>(-dirs[best][1]));
}

// Some runs start on a long later path.
void JumpP(c_MyApp& app, uint32_t& rng, int start) {
  // Even starts play from the first path; odd starts set paths 10 to 39, which p_Path_Make then
  // raises to 11 to 40.
  if (start % 2 == 0) return;
  app.m_GameVar[kPathNumber] = static_cast<float>(10 + SoakNext(rng) % 30);
  app.p_Path_Make();
}

}  // namespace

// Registers the soak plan for game 16, the same game the fixture starts, steered by SteerP and
// started by JumpP.
ZX_SOAK_PLAN({"P_CrumblingTiles", 16, SteerP, JumpP});
