// Game Q, floor melting, played on the headless backend: the board and its ladders, melting and
// filling holes, enemies walking into holes and being crushed, touching an enemy, falling through
// the floors, and the next level.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameQ = 17;
constexpr int kPlayerX = 1, kPlayerRow = 2, kPlayerOffX = 3, kPlayerOffY = 4, kPlayerMove = 5, kDigLatch = 7,
              kPlayerScreenX = 18, kPlayerScreenY = 19, kStartLatch = 70, kLevel = 100, kEnemyCount = 101;
constexpr int kKind = 0, kClosing = 7, kHoleTimer = 9;
constexpr int kAlive = 0, kCellX = 1, kCellRow = 2, kOffX = 3, kOffY = 4, kMove = 5, kDir = 6, kClimbCool = 7,
              kTurnCool = 8;

class FloorMelting : public AppTest {
 protected:
  float H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameQ);
    app->m_SfxLoadStep = 0;
    UseFakeSounds();
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int x, int y, int slot) { return app->m_Store[1000 * y + 10 * x + slot]; }
  float& enemy(int k, int slot) { return app->m_Obj[10 * k + slot]; }
  // No enemies but those a test places, and the player free to act.
  void quietBoard() {
    for (int k = 1; k <= 8; k++) enemy(k, kAlive) = 0;
    var(kEnemyCount) = 8;
    var(kDigLatch) = 0;
    var(kStartLatch) = 0;
  }
  // An enemy far off in a corner keeps the level from ending while a test runs.
  void keepLevelGoing(int k = 8) { placeEnemy(k, 19, -1, 0); }
  void placeEnemy(int k, int x, int row, float dir) {
    enemy(k, kAlive) = 1;
    enemy(k, kCellX) = static_cast<float>(x);
    enemy(k, kCellRow) = static_cast<float>(row);
    enemy(k, kOffX) = enemy(k, kOffY) = enemy(k, kMove) = 0;
    enemy(k, kDir) = dir;
    enemy(k, kClimbCool) = enemy(k, kTurnCool) = 10000;  // no turns, no climbs
  }
  void openHole(int x, int y, float timer = 240) {
    cell(x, y, kKind) = 8;
    cell(x, y, kClosing) = 0;
    cell(x, y, kHoleTimer) = timer;
  }
  void putPlayer(int x, int row) {
    var(kPlayerX) = static_cast<float>(x);
    var(kPlayerRow) = static_cast<float>(row);
    var(kPlayerOffX) = var(kPlayerOffY) = var(kPlayerMove) = 0;
  }
  void hold(float x, float y, bool fire) {
    headless::SetJoy(0, 0, x, -y);  // the pad's stick reads upward positive
    headless::SetKey(32, fire);
  }
  int popUps(float points) {
    int n = 0;
    for (int p = 0; p <= 250; p++)
      if (app->m_Particles[10 * p] == 99 && app->m_Particles[10 * p + 9] == points) n++;
    return n;
  }
  float popUpY(float points) {
    for (int p = 0; p <= 250; p++)
      if (app->m_Particles[10 * p] == 99 && app->m_Particles[10 * p + 9] == points)
        return app->m_Particles[10 * p + 2];
    return -9999;
  }
};

// ---------------------------------------------------------------------------------------------
// The board
// ---------------------------------------------------------------------------------------------

// Whatever the dice say: floors on the even rows, two ladders up from each of floors 2 to 8 (one
// in each half, never in the same column as the one below), enemies on cells of their own above
// floors 0 to 6, waiting 90 to 150 updates.
TEST_F(FloorMelting, EveryLevelHasFloorsLaddersAndEnemiesInPlace) {
  for (int seed : {1, 42, 777, 31337, 900001}) {
    SetSeed(seed);
    var(kLevel) = static_cast<float>(seed % 9);
    app->p_Alarming_Level();
    SCOPED_TRACE(seed);
    const int n = std::min(seed % 9 + 3, 8);
    EXPECT_EQ(var(kEnemyCount), n);
    EXPECT_EQ(var(kPlayerX), 4);
    EXPECT_EQ(var(kPlayerRow), 7);
    EXPECT_EQ(var(kDigLatch), 1);
    EXPECT_EQ(var(kStartLatch), 1);

    int lastA = -1, lastB = -1;
    for (int y = 0; y < 9; y++) {
      std::set<int> feet;
      for (int x = 0; x < 20; x++) {
        const float k = cell(x, y, kKind);
        if (y % 2 == 1) {
          EXPECT_TRUE(k == 0 || k == 3) << x << "," << y;
          if (k == 3) {
            EXPECT_EQ(cell(x, y + 1, kKind), 4);
            EXPECT_EQ(cell(x, y - 1, kKind), 2);
          }
        } else {
          EXPECT_TRUE(k == 1 || k == 2 || k == 4) << x << "," << y << " kind " << k;
          if (k == 4) feet.insert(x);
        }
      }
      if (y % 2 == 0 && y >= 2) {
        ASSERT_EQ(feet.size(), 2u) << "floor " << y;
        const int a = *feet.begin(), b = *feet.rbegin();
        EXPECT_TRUE(a >= 1 && a <= 9 && b >= 10 && b <= 18) << a << " " << b;
        EXPECT_NE(a, lastA);
        EXPECT_NE(b, lastB);
        lastA = a;
        lastB = b;
      }
    }
    EXPECT_EQ(cell(0, 0, kKind) + cell(19, 8, kKind), 2);

    std::set<std::pair<int, int>> cells;
    for (int k = 1; k <= n; k++) {
      EXPECT_EQ(enemy(k, kAlive), 1);
      const int x = static_cast<int>(enemy(k, kCellX)), row = static_cast<int>(enemy(k, kCellRow));
      EXPECT_TRUE(x >= 2 && x <= 17) << x;
      EXPECT_TRUE(row == -1 || row == 1 || row == 3 || row == 5) << row;
      cells.insert({x, row});
      const float cool = enemy(k, kTurnCool);
      EXPECT_EQ(enemy(k, kClimbCool), cool);
      EXPECT_TRUE(cool >= 90 && cool <= 150 && std::fmod(cool, 10.0f) == 0) << cool;
      EXPECT_EQ(enemy(k, kDir), 0);
    }
    EXPECT_EQ(cells.size(), static_cast<size_t>(n));
  }
}

// Standing still until the first random turn, then on the move for good: 2 units an update
// along the floor or up and down the ladders, hardly ever resting on an open board.
TEST_F(FloorMelting, EnemiesWaitUntilTheirFirstTurnThenWalk) {
  for (int k = 1; k <= 3; k++) enemy(k, kClimbCool) = enemy(k, kTurnCool) = 90;
  Step(89);
  for (int k = 1; k <= 3; k++) {
    EXPECT_EQ(enemy(k, kMove), 0);
    EXPECT_EQ(enemy(k, kOffX), 0);
  }
  const auto where = [&](int k) {
    return std::make_pair(32 * enemy(k, kCellX) + enemy(k, kOffX), 32 * enemy(k, kCellRow) + enemy(k, kOffY));
  };
  int turnedAt[4] = {0, 0, 0, 0};
  float travelled[4] = {0, 0, 0, 0};
  for (int u = 90; u <= 2000; u++) {
    std::pair<float, float> before[4];
    for (int k = 1; k <= 3; k++) before[k] = where(k);
    Step();
    for (int k = 1; k <= 3; k++) {
      const auto [x, y] = where(k);
      const float step = std::fabs(x - before[k].first) + std::fabs(y - before[k].second);
      if (turnedAt[k] != 0) travelled[k] += step;
      if (turnedAt[k] == 0 && enemy(k, kDir) != 0) turnedAt[k] = u;
    }
  }
  int walkers = 0;
  for (int k = 1; k <= 3; k++) {
    if (turnedAt[k] == 0 || turnedAt[k] > 1900) continue;
    walkers++;
    // 2 units an update, less a few idle updates at each cell to decide the next step.
    EXPECT_GT(travelled[k], 1.5f * static_cast<float>(2000 - turnedAt[k])) << "enemy " << k;
  }
  EXPECT_GE(walkers, 2);
}

// Walking enemies take one of three stride frames; the clock wrapping back to 0 (after 24.8
// days) must not throw the frame out of that range.
TEST_F(FloorMelting, EnemyStridesStayInTheirThreeFramesRightUpToTheClocksWrap) {
  quietBoard();
  putPlayer(1, -1);
  for (int k = 1; k <= 8; k++) placeEnemy(k, 2 * k, k % 2 == 0 ? 1 : 5, k % 2 == 0 ? 1.0f : -1.0f);
  Step();  // all walking now
  for (int ms : {0x7fffffff - 399, 0x7fffffff - 100, 0x7fffffff - 16, 5}) {
    SCOPED_TRACE(ms);
    headless::SetMillisecs(ms);
    headless::Update(*app);
    int strides = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 4) {
        EXPECT_GE(entry(k, 6), 1);
        EXPECT_LE(entry(k, 6), 3);
        strides++;
      }
    EXPECT_EQ(strides, 8);
  }
}

// ---------------------------------------------------------------------------------------------
// Holes
// ---------------------------------------------------------------------------------------------

// A hole melts open over four updates, stays open about 320 and closes over three.
TEST_F(FloorMelting, AHoleMeltsOpenStaysAWhileAndClosesByItself) {
  quietBoard();
  keepLevelGoing();
  int px = 4;
  while (cell(px + 1, 8, kKind) != 1) px++;
  putPlayer(px, 7);
  hold(1, 0, true);
  Step();
  EXPECT_EQ(var(kPlayerMove), 4);
  EXPECT_EQ(cell(px + 1, 8, kKind), 5);
  EXPECT_EQ(var(kDigLatch), 1);
  EXPECT_EQ(played(13), 1);
  hold(0, 0, false);
  const float expected[] = {6, 7, 8, 8};
  for (float k : expected) {
    Step();
    EXPECT_EQ(cell(px + 1, 8, kKind), k);
  }
  EXPECT_EQ(var(kPlayerMove), 0);
  EXPECT_EQ(cell(px + 1, 8, kHoleTimer), 240);
  Step();
  EXPECT_FLOAT_EQ(cell(px + 1, 8, kHoleTimer), 240 - 0.75f);

  cell(px + 1, 8, kHoleTimer) = 1.75f;  // one more update and it is still just open
  Step();
  EXPECT_EQ(cell(px + 1, 8, kKind), 8);
  Step();
  EXPECT_EQ(cell(px + 1, 8, kKind), 7);
  EXPECT_EQ(cell(px + 1, 8, kClosing), -1);
  Step();
  EXPECT_EQ(cell(px + 1, 8, kKind), 6);
  Step();
  EXPECT_EQ(cell(px + 1, 8, kKind), 5);
  Step();
  EXPECT_EQ(cell(px + 1, 8, kKind), 1);
  EXPECT_EQ(cell(px + 1, 8, kClosing), 0);
}

// Fire and a push to one side: floor melts, an open hole fills, anything else (a ladder, a hole
// still opening, the board's edge) does nothing. Held fire digs once until the stick is centred.
TEST_F(FloorMelting, FireActsOnTheFloorCellBelowLeftOrRight) {
  const struct {
    int px;
    float stick;
    float before;
    float move;
    float after;
  } cases[] = {
      {6, -1, 1, -4, 5}, {6, 1, 1, 4, 5},  {6, -1, 8, -6, 8},   {6, 1, 8, 6, 8},
      {6, 1, 4, 0, 4},   {6, -1, 6, 0, 6}, {6, 0.25f, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stick);
    SCOPED_TRACE(c.before);
    quietBoard();
    keepLevelGoing();
    putPlayer(c.px, 5);
    const int target = c.px + (c.stick < 0 ? -1 : 1);
    cell(target, 6, kKind) = c.before;
    cell(target, 6, kHoleTimer) = 240;
    hold(c.stick, 0, true);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(var(kPlayerMove), c.move);
    EXPECT_EQ(cell(target, 6, kKind), c.after);
    EXPECT_EQ(played(13), c.move != 0 ? 1 : 0);
    EXPECT_EQ(var(kPlayerOffX), 0) << "fire never walks";
    hold(0, 0, false);
    Step(10);
  }

  // At the board's edges there is nothing further out to dig.
  quietBoard();
  keepLevelGoing();
  putPlayer(0, 5);
  hold(-1, 0, true);
  Step();
  EXPECT_EQ(var(kPlayerMove), 0);
  putPlayer(19, 3);
  var(kDigLatch) = 0;
  hold(1, 0, true);
  Step();
  EXPECT_EQ(var(kPlayerMove), 0);
}

TEST_F(FloorMelting, FillingAHoleTurnsItBackToFloorInFourUpdates) {
  quietBoard();
  keepLevelGoing();
  putPlayer(10, 5);
  openHole(9, 6);
  hold(-1, 0, true);
  Step();
  EXPECT_EQ(var(kPlayerMove), -6);
  for (float k : {7.0f, 6.0f, 5.0f, 1.0f}) {
    Step();
    EXPECT_EQ(cell(9, 6, kKind), k);
  }
  EXPECT_EQ(var(kPlayerMove), 0);
  Step(5);
  EXPECT_EQ(var(kPlayerMove), 0) << "the dig latch holds until the stick is centred";
  hold(0, 0, true);
  Step();
  EXPECT_EQ(var(kDigLatch), 0);
  hold(-1, 0, true);
  Step();
  EXPECT_EQ(var(kPlayerMove), -4);
}

// ---------------------------------------------------------------------------------------------
// Enemies and holes
// ---------------------------------------------------------------------------------------------

TEST_F(FloorMelting, AnEnemyWalkingOntoAnOpenHoleFallsInAndIsStuck) {
  quietBoard();
  keepLevelGoing();
  putPlayer(1, -1);
  placeEnemy(1, 10, 3, 1);
  openHole(11, 4, 10000);
  Step(17);
  EXPECT_EQ(enemy(1, kCellX), 11);
  EXPECT_EQ(enemy(1, kCellRow), 4);
  EXPECT_EQ(enemy(1, kMove), 10);
  EXPECT_EQ(enemy(1, kOffY), -32);
  EXPECT_EQ(played(2), 1);
  Step(4);
  EXPECT_EQ(enemy(1, kMove), 14);
  EXPECT_EQ(enemy(1, kOffY), 0);
  Step(100);
  EXPECT_EQ(enemy(1, kCellX), 11);
  EXPECT_EQ(enemy(1, kMove), 14);
  EXPECT_EQ(enemy(1, kAlive), 1);
}

// Enemies closed in by holes in one update score 100, 200, 300, each number 16 units higher.
TEST_F(FloorMelting, HolesClosingOnSeveralEnemiesScoreMoreForEach) {
  quietBoard();
  keepLevelGoing();
  putPlayer(1, -1);
  for (int k = 1; k <= 3; k++) {
    const int x = 4 + 3 * k;
    placeEnemy(k, x, 6, 0);
    enemy(k, kMove) = 14;
    openHole(x, 6, 1.5f);  // starts closing in the next update
  }
  Step();
  EXPECT_EQ(app->m_Score, 600);
  EXPECT_EQ(played(11), 3);
  for (int k = 1; k <= 3; k++) EXPECT_EQ(enemy(k, kAlive), 0);
  ASSERT_EQ(popUps(100) + popUps(200) + popUps(300), 3);
  EXPECT_NEAR(popUpY(100) - popUpY(200), 16, 0.01f);
  EXPECT_NEAR(popUpY(200) - popUpY(300), 16, 0.01f);
  EXPECT_NEAR(popUpY(100), 32 * 6 - 16 - 0.25f, 0.01f);
}

// Any hole that is not fully open holds an enemy caught in it for good: opening, closing or being
// filled, it crushes it at once; a fully open hole or plain floor does not.
TEST_F(FloorMelting, AnEnemyInAHoleThatIsNotFullyOpenIsCrushed) {
  for (float kind : {1.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f}) {
    SCOPED_TRACE(kind);
    quietBoard();
    keepLevelGoing();
    putPlayer(1, -1);
    app->m_Score = 0;
    placeEnemy(1, 12, 4, 0);
    enemy(1, kMove) = 14;
    cell(12, 4, kKind) = kind;
    cell(12, 4, kClosing) = 0;
    cell(12, 4, kHoleTimer) = 500;
    Step();
    const bool crushed = kind >= 5 && kind <= 7;
    EXPECT_EQ(enemy(1, kAlive), crushed ? 0 : 1);
    EXPECT_EQ(app->m_Score, crushed ? 100 : 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Walking, climbing and falling
// ---------------------------------------------------------------------------------------------

TEST_F(FloorMelting, ThePlayerWaitsForARestingStickThenWalksAndClimbs) {
  quietBoard();
  keepLevelGoing();
  var(kStartLatch) = 1;
  hold(1, 0, false);
  Step(20);
  EXPECT_EQ(var(kPlayerX), 4) << "a stick held from the start does nothing";
  hold(0, 0, false);
  Step();
  EXPECT_EQ(var(kStartLatch), 0);
  hold(1, 0, false);
  Step(11);
  EXPECT_EQ(var(kPlayerX), 4);
  Step();
  EXPECT_EQ(var(kPlayerX), 5);
  EXPECT_EQ(var(kPlayerOffX), 0);
  hold(0, 0, false);
  Step(12);
  EXPECT_EQ(var(kPlayerX), 6);

  // A ladder foot under the player: up goes two rows up in 22 updates, down comes back.
  int foot = -1;
  for (int x = 0; x < 20; x++)
    if (cell(x, 8, kKind) == 4) foot = x;
  ASSERT_GE(foot, 0);
  putPlayer(foot, 7);
  hold(0, -1, false);
  Step(22);
  EXPECT_EQ(var(kPlayerRow), 7);
  Step();
  EXPECT_EQ(var(kPlayerRow), 5);
  hold(0, 1, false);
  Step(23);
  EXPECT_EQ(var(kPlayerRow), 7);
  hold(0, -0.25f, false);
  Step(30);
  EXPECT_EQ(var(kPlayerRow), 7) << "a light push does not climb";
}

// Through a hole in a higher floor the player drops to the floor below; through the bottom
// floor it drops off the board and the game ends.
TEST_F(FloorMelting, FallingThroughAHole) {
  const struct {
    int row;
    float endRow;
    int over;
  } cases[] = {{3, 5, 0}, {-1, 1, 0}, {7, 9, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    quietBoard();
    keepLevelGoing();
    app->m_GameOver = 0;
    headless::SoundTrace().clear();
    putPlayer(9, c.row);
    openHole(9, c.row + 1, 10000);
    Step();
    EXPECT_EQ(var(kPlayerMove), 12);
    Step(11);
    EXPECT_EQ(var(kPlayerRow), c.endRow);
    EXPECT_EQ(app->m_GameOver, c.over);
    EXPECT_EQ(played(12), c.over);
  }
}

// ---------------------------------------------------------------------------------------------
// Contact and the end
// ---------------------------------------------------------------------------------------------

TEST_F(FloorMelting, TouchingAnEnemyEndsTheGame) {
  const struct {
    float dx, dy;
    int over;
  } cases[] = {{11.5f, 0, 1}, {-11.5f, 11.5f, 1}, {0, -11.5f, 1}, {12.5f, 0, 0}, {0, 12.5f, 0}, {-13, -3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    SCOPED_TRACE(c.dy);
    quietBoard();
    keepLevelGoing();
    app->m_GameOver = 0;
    putPlayer(15, 1);
    Step();  // the player's screen position is known from here on
    const float sx = var(kPlayerScreenX), sy = var(kPlayerScreenY);
    EXPECT_FLOAT_EQ(sx, 32 * 15 + 16);
    EXPECT_FLOAT_EQ(sy, 32 * 1 + H - 256);
    placeEnemy(1, 10, 1, 0);
    enemy(1, kOffX) = sx + c.dx - (32 * 10 + 16);
    enemy(1, kOffY) = c.dy;
    enemy(1, kMove) = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, c.over);
    EXPECT_EQ(played(12), c.over);
    EXPECT_EQ(played(3), c.over);
  }
}

TEST_F(FloorMelting, AfterTheEndTheEnemiesGoOnAndThePlayerBurstsIntoSparks) {
  quietBoard();
  keepLevelGoing();
  placeEnemy(1, 5, 3, 1);
  app->m_GameOver = 1;
  hold(1, 0, true);
  Step(20);
  EXPECT_EQ(var(kPlayerMove), 0);
  EXPECT_EQ(var(kPlayerX), 4);
  EXPECT_GT(enemy(1, kCellX), 5);
  int sparks = 0;
  for (int p = 0; p <= 250; p++)
    if (app->m_Particles[10 * p] == 1 || app->m_Particles[10 * p] == 2) sparks++;
  EXPECT_GE(sparks, 70);
  for (int k = 0; k < entries(); k++) {
    const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
    EXPECT_FALSE(entry(k, 0) == 3 && n >= 224 && n <= 234) << "player drawn after the end";
  }
}

TEST_F(FloorMelting, CrushingTheLastEnemyStartsTheNextLevelWithOneMore) {
  quietBoard();
  var(kEnemyCount) = 3;
  app->m_Score = 0;
  putPlayer(12, 3);
  placeEnemy(2, 6, 6, 0);
  enemy(2, kMove) = 14;
  cell(6, 6, kKind) = 6;
  Step();
  EXPECT_EQ(app->m_Score, 100);
  EXPECT_EQ(played(95), 1);
  EXPECT_EQ(var(kLevel), 2);
  EXPECT_EQ(var(kEnemyCount), 4);
  EXPECT_EQ(var(kPlayerX), 4);
  EXPECT_EQ(var(kPlayerRow), 7);
  EXPECT_LE(cell(6, 6, kKind), 4) << "the old holes are gone";
  for (int k = 1; k <= 4; k++) EXPECT_EQ(enemy(k, kAlive), 1);
  EXPECT_EQ(app->m_GameOver, 0);
}

// A mirrored enemy is one walking left or climbing down; the board is drawn one graphic per cell.
TEST_F(FloorMelting, DrawsTheBoardAndMirrorsEnemiesGoingLeftOrDown) {
  quietBoard();
  putPlayer(1, -1);
  placeEnemy(1, 10, 1, -1);
  placeEnemy(2, 14, 3, 1);
  Step(3);
  int cells = 0, left = 0, right = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == 3 && entry(k, 6) >= 48 && entry(k, 6) <= 55) cells++;
    if (entry(k, 0) == 4 && entry(k, 6) >= 1 && entry(k, 6) <= 3) (entry(k, 4) < 0 ? left : right)++;
  }
  EXPECT_EQ(cells, 5 * 20 + 8);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
}

// Steering, with the pad's stick so a push takes effect at once: with an enemy on the player's
// own row, melt a hole on its side and wait beside it; otherwise wander along the floors and up
// and down the ladders.
void SteerQ(c_MyApp& app, uint32_t& rng) {
  const auto& v = app.m_GameVar;
  float side = 0;
  for (int k = 1; k <= 8; k++) {
    const float* e = &app.m_Obj[10 * k];
    if (e[kAlive] == 1 && e[kCellRow] == v[kPlayerRow]) side = e[kCellX] < v[kPlayerX] ? -1.0f : 1.0f;
  }
  for (int key : {37, 38, 39, 40}) headless::SetKey(key, false);
  const uint32_t r = SoakNext(rng) % 100;
  if (side != 0 && r < 90) {
    const int hx = static_cast<int>(v[kPlayerX] + side), hy = static_cast<int>(v[kPlayerRow]) + 1;
    const bool open = hx >= 0 && hx < 20 && hy >= 0 && hy < 9 && app.m_Store[1000 * hy + 10 * hx] == 8;
    headless::SetKey(32, !open);
    headless::SetJoy(0, 0, open || r < 30 ? 0.0f : side, 0);
    return;
  }
  headless::SetKey(32, false);
  const float dir = (SoakNext(rng) % 2 == 0) ? -1.0f : 1.0f;
  headless::SetJoy(0, 0, r < 60 ? dir : 0.0f, r >= 60 ? dir : 0.0f);
}

// Some starts begin on a later level, with the full eight enemies.
void JumpQ(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 1) {
    app.m_GameVar[kLevel] = static_cast<float>(4 + SoakNext(rng) % 4);
    app.p_Alarming_Level();
  }
}

}  // namespace

ZX_SOAK_PLAN({"Q_FloorMelting", kGameQ, SteerQ, JumpQ});
