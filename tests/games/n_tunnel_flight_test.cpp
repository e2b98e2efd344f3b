// Game N, tunnel flight, played on the headless backend: the tunnels it digs, the bird's speed and
// fire boost, quarter turns with the stick, the sampling square that decides a crash, the goal's
// celebration and the next level.
#include <cmath>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameN = 14;
constexpr int kBirdX = 1, kBirdY = 2, kHeading = 5, kTarget = 6, kSpeed = 7, kTurnLatch = 9, kTopSpeed = 11,
              kGoalTimer = 95;
constexpr int kKeySpace = 32;

class TunnelFlight : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameN);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int x, int y) { return app->m_Store[x + 100 * y]; }
  int sparks() {
    int n = 0;
    for (int p = 0; p <= 250; p++) n += app->m_Particles[10 * p] == 1;
    return n;
  }
  // The whole grid one value, for flying about freely (0) or for a single open cell (1).
  void fillGrid(float value) {
    for (int y = 0; y < 65; y++)
      for (int x = 0; x < 65; x++) cell(x, y) = value;
  }
  // The bird hovering at (x, y): no speed at all this level.
  void hover(float x, float y, float heading = 0) {
    var(kBirdX) = x;
    var(kBirdY) = y;
    var(kHeading) = var(kTarget) = heading;
    var(kSpeed) = 0;
    var(kTopSpeed) = 0;
  }
  int drawsOf(int gfx) {
    int n = 0;
    for (int k = 0; k < entries(); k++) n += entry(k, 0) == gfx / 64 && entry(k, 6) == gfx % 64;
    return n;
  }
};

// ---------------------------------------------------------------------------------------------
// Digging
// ---------------------------------------------------------------------------------------------

// Whatever the dice say: one goal, reached along the tunnel from its start at (0, 32), and
// every tunnel cell inside the margins except the first two.
TEST_F(TunnelFlight, EveryTunnelLeadsFromTheStartToOneGoal) {
  for (int seed : {1, 42, 777, 2015, 31337, 99991}) {
    SCOPED_TRACE(seed);
    SetSeed(seed);
    app->p_Nuke_Build();
    int goals = 0, open = 0;
    for (int y = 0; y < 65; y++)
      for (int x = 0; x < 65; x++) {
        const float c = cell(x, y);
        ASSERT_TRUE(c == 0 || c == 1 || c == 2) << c;
        if (c == 1) continue;
        open++;
        goals += c == 2;
        if (x < 2)
          EXPECT_EQ(y, 32) << x;
        else
          EXPECT_TRUE(x <= 62 && y >= 2 && y <= 62) << x << "," << y;
      }
    EXPECT_EQ(goals, 1);
    EXPECT_EQ(cell(0, 32), 0);
    EXPECT_EQ(cell(1, 32), 0);
    EXPECT_GT(open, 17);

    std::vector<std::pair<int, int>> todo{{0, 32}};
    std::vector<bool> seen(65 * 65, false);
    seen[32 * 65] = true;
    bool reached = false;
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      reached = reached || cell(x, y) == 2;
      for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
        if (nx < 0 || ny < 0 || nx > 64 || ny > 64 || seen[ny * 65 + nx] || cell(nx, ny) == 1) continue;
        seen[ny * 65 + nx] = true;
        todo.emplace_back(nx, ny);
      }
    }
    EXPECT_TRUE(reached);
  }
}

TEST_F(TunnelFlight, TheBirdStartsAtTheTunnelMouthHeadingRight) {
  EXPECT_EQ(var(kBirdX), 0);
  EXPECT_EQ(var(kBirdY), 2048);
  EXPECT_EQ(var(kHeading), 90);
  EXPECT_EQ(var(kTarget), 90);
  EXPECT_EQ(var(kSpeed), 0);
  EXPECT_EQ(var(kGoalTimer), 0);
  EXPECT_EQ(var(kTopSpeed), 4.75f);
  EXPECT_EQ(app->m_CamX, -W / 2);
  EXPECT_EQ(app->m_CamY, 2048 - H / 2);
}

// ---------------------------------------------------------------------------------------------
// Flying
// ---------------------------------------------------------------------------------------------

// The bird points where it flies: halfway through a turn its sprite is turned clockwise by the
// heading (the draw state keeps the turn negated), whichever way the turn goes.
TEST_F(TunnelFlight, TheBirdIsDrawnTurnedAlongItsHeading) {
  fillGrid(0);
  for (float heading : {30.0f, 120.0f, -60.0f}) {
    SCOPED_TRACE(heading);
    hover(2048, 2048, heading);
    var(kTopSpeed) = 4;
    var(kSpeed) = 4;
    Step();
    int birds = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 0 && entry(k, 6) == 13) {
        birds++;
        EXPECT_FLOAT_EQ(entry(k, 3), -heading);
      }
    EXPECT_EQ(birds, 1);
    const float rad = heading * static_cast<float>(M_PI) / 180;
    EXPECT_NEAR(var(kBirdX) - 2048, 4 * std::sin(rad), 1e-3);
    EXPECT_NEAR(var(kBirdY) - 2048, -4 * std::cos(rad), 1e-3);
  }
}

TEST_F(TunnelFlight, TheBirdSpeedsUpToTheTopSpeedAndFireDoublesItsFlightAndPoints) {
  fillGrid(0);
  Step();
  EXPECT_FLOAT_EQ(var(kSpeed), 0.1f);
  EXPECT_FLOAT_EQ(var(kBirdX), 0.1f);
  EXPECT_EQ(app->m_Score, 1);
  Step(60);
  EXPECT_FLOAT_EQ(var(kSpeed), 4.75f);

  const struct {
    bool fire;
    float step;
    int points;
  } cases[] = {{false, 4.75f, 1}, {true, 9.5f, 6}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.fire);
    headless::SetKey(kKeySpace, k.fire);
    Step();  // the fire key takes hold
    const float x = var(kBirdX), y = var(kBirdY);
    const int score = app->m_Score;
    Step();
    EXPECT_NEAR(var(kBirdX) - x, k.step, 1e-3f);
    EXPECT_NEAR(var(kBirdY) - y, 0, 1e-3f);
    EXPECT_EQ(app->m_Score - score, k.points);
  }
  // The view leads the bird by a cell along its heading.
  EXPECT_NEAR(app->m_CamTargetX, var(kBirdX) - W / 2 + 64, 1e-3f);
  EXPECT_NEAR(app->m_CamTargetY, var(kBirdY) - H / 2, 1e-3f);
}

// The stick gives one quarter turn per push; the bird eases round 30 degrees an update.
TEST_F(TunnelFlight, APushOfTheStickTurnsAQuarterOnce) {
  fillGrid(0);
  hover(2000, 2000, 90);
  headless::SetJoy(0, 0, 1, 0);
  std::vector<float> headings;
  for (int i = 0; i < 10; i++) {
    Step();
    headings.push_back(var(kHeading));
  }
  EXPECT_EQ(var(kTarget), 180) << "held, it turns only once";
  EXPECT_EQ(headings[0], 120);
  EXPECT_EQ(headings[1], 150);
  EXPECT_EQ(headings[2], 180);
  EXPECT_EQ(var(kTurnLatch), 1);

  // A stick still past the half-way mark keeps the latch.
  headless::SetJoy(0, 0, 0.55f, 0);
  Step();
  EXPECT_EQ(var(kTurnLatch), 1);
  headless::SetJoy(0, 0, 0.45f, 0);
  Step();
  EXPECT_EQ(var(kTurnLatch), 0);
  EXPECT_EQ(var(kTarget), 180);

  // Two quick opposite pushes cancel out.
  headless::SetJoy(0, 0, -1, 0);
  Step();
  EXPECT_EQ(var(kTarget), 90);
  headless::SetJoy(0, 0, 0, 0);
  Step();
  headless::SetJoy(0, 0, 1, 0);
  Step();
  EXPECT_EQ(var(kTarget), 180);
  headless::SetJoy(0, 0, 0, 0);
  Step(5);
  EXPECT_EQ(var(kHeading), 180);
}

TEST_F(TunnelFlight, TheHeadingSnapsToTheTargetWithinTwentyDegrees) {
  fillGrid(0);
  const struct {
    float heading, target, after;
  } cases[] = {{100.5f, 90, 90}, {109.5f, 90, 90}, {135.5f, 90, 105.5f}, {0, 90, 30}, {-10.5f, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.heading);
    hover(2000, 2000);
    var(kHeading) = k.heading;
    var(kTarget) = k.target;
    Step();
    EXPECT_FLOAT_EQ(var(kHeading), k.after);
  }
}

// ---------------------------------------------------------------------------------------------
// Crashing
// ---------------------------------------------------------------------------------------------

// Only cell (10, 10) is open: the bird's centre may stray 12 beyond it on any side.
TEST_F(TunnelFlight, TheBirdCrashesOnlyWhenItsWholeSampleSquareLeavesTheTunnel) {
  const struct {
    float dx, dy;
    bool crash;
  } cases[] = {{43.9f, 0, false},   {44.1f, 0, true},    {-44, 0, false}, {-44.1f, 0, true},
               {0, 43.9f, false},   {0, 44.1f, true},    {0, -44, false}, {0, -44.1f, true},
               {43.9f, -44, false}, {44.1f, 43.9f, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    app->m_GameOver = 0;
    fillGrid(1);
    cell(10, 10) = 0;
    hover(640 + k.dx, 640 + k.dy);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, k.crash ? 1 : 0);
    EXPECT_EQ(played(8), k.crash ? 1 : 0);
  }
}

TEST_F(TunnelFlight, ACrashEndsTheGameAndFreezesAndHidesTheBird) {
  fillGrid(1);
  cell(10, 10) = 0;
  hover(640, 640, 90);
  var(kSpeed) = var(kTopSpeed) = 30;
  Step();
  ASSERT_EQ(app->m_GameOver, 0);
  Step();
  ASSERT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(played(8), 1);
  EXPECT_GE(sparks(), 51);
  const float x = var(kBirdX);
  const int score = app->m_Score;
  headless::SetJoy(0, 0, 1, 0);
  Step(5);
  EXPECT_EQ(var(kBirdX), x);
  EXPECT_EQ(var(kHeading), 90) << "no more turning";
  EXPECT_EQ(app->m_Score, score);
  EXPECT_EQ(played(8), 1);
  EXPECT_EQ(drawsOf(13), 0);
}

// Flying back out of the mouth, the bird leaves the grid and crashes: the rock goes on for ever.
TEST_F(TunnelFlight, FlyingOutOfTheMouthCrashes) {
  var(kHeading) = var(kTarget) = 270;
  int updates = 0;
  while (app->m_GameOver == 0 && updates < 200) {
    Step();
    updates++;
  }
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_LE(var(kBirdX), -108);
  EXPECT_GE(var(kBirdX), -108 - 4.75f);
}

// ---------------------------------------------------------------------------------------------
// The goal
// ---------------------------------------------------------------------------------------------

TEST_F(TunnelFlight, ReachingTheGoalCelebratesThenDigsAFasterLevel) {
  fillGrid(1);
  cell(20, 20) = 2;
  hover(1280 + 40, 1280);  // only the edge of the square touches the goal cell
  var(kTopSpeed) = 4.75f;
  app->m_Score = 1000;
  Step();
  EXPECT_EQ(var(kGoalTimer), 1);
  EXPECT_EQ(app->m_Score, 1000) << "no flying points at the goal";
  EXPECT_EQ(sparks(), 3);
  const float x = var(kBirdX);
  Step(99);
  EXPECT_EQ(var(kGoalTimer), 100);
  EXPECT_EQ(var(kBirdX), x) << "frozen while celebrating";
  EXPECT_EQ(drawsOf(13), 0) << "and hidden";
  EXPECT_EQ(played(7), 4);   // at 25, 50, 75 and 100
  EXPECT_EQ(played(9), 6);   // at 2, 21, 40, 59, 78 and 97
  EXPECT_EQ(played(95), 1);  // at 100
  Step(20);
  EXPECT_EQ(var(kGoalTimer), 120);
  EXPECT_EQ(app->m_Score, 1000);
  Step();
  EXPECT_EQ(app->m_Score, 1250 + 1) << "the bonus, and the first point of the new flight";
  EXPECT_EQ(var(kGoalTimer), 0);
  EXPECT_EQ(var(kBirdX), 0);
  EXPECT_EQ(var(kBirdY), 2048);
  EXPECT_EQ(var(kTopSpeed), 5.5f);
  EXPECT_EQ(cell(0, 32), 0);
  EXPECT_EQ(app->m_GameOver, 0);
  Step(3);
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_GT(var(kBirdX), 0);
}

}  // namespace

namespace {

// Steer: near the middle of a cell whose next cell ahead is rock, push toward an open side; let
// the stick go otherwise so the next push counts. Now and then a random push.
void SteerN(c_MyApp& app, uint32_t& rng) {
  const auto& v = app.m_GameVar;
  auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x > 64 || y > 64) return 1.0f;
    return app.m_Store[x + 100 * y];
  };
  float push = 0;
  const int cx = static_cast<int>(std::lround(v[kBirdX] / 64)),
            cy = static_cast<int>(std::lround(v[kBirdY] / 64));
  const int dir = (static_cast<int>(std::lround(v[kTarget] / 90)) % 4 + 4) % 4;  // 0 up, 1 right ...
  const int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  const float along = (v[kBirdX] - 64.0f * cx) * dx[dir] + (v[kBirdY] - 64.0f * cy) * dy[dir];
  if (v[kTurnLatch] == 0 && along > -8 && at(cx + dx[dir], cy + dy[dir]) == 1) {
    const int r = (dir + 1) % 4, l = (dir + 3) % 4;
    push = at(cx + dx[r], cy + dy[r]) != 1 ? 1.0f : at(cx + dx[l], cy + dy[l]) != 1 ? -1.0f : 0.0f;
  }
  if (SoakNext(rng) % 40 == 0) push = (SoakNext(rng) % 3) - 1.0f;
  headless::SetJoy(0, 0, push, 0);
  headless::SetKey(kKeySpace, SoakNext(rng) % 3 == 0);
}

// Some starts begin a few levels on, with the top speed those levels would have given.
void JumpN(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 0) return;
  const int levels = 1 + static_cast<int>(SoakNext(rng) % 12);
  app.m_GameVar[kTopSpeed] = 4 + 0.75f * static_cast<float>(levels);
  app.p_Nuke_Build();
}

}  // namespace

ZX_SOAK_PLAN({"N_TunnelFlight", kGameN, SteerN, JumpN});
