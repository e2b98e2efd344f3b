// Game Y, match three, played on the headless backend: the fresh board, swaps that match and swaps
// that slide back, lines of five, chains, the cursor's repeat timing and the time bar.
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameY = 25;
constexpr int kCursorCol = 1, kCursorRow = 2, kFireLatch = 7, kRepeatInterval = 9, kSwapState = 11,
              kSettled = 12, kChain = 20, kTimeBar = 28, kDrain = 29;
constexpr int kKind = 0, kOffX = 1, kOffY = 2, kClearing = 9;
constexpr int kLeft = 37, kRight = 39, kFire = 32;

class MatchThree : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameY);
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int c, int r, int slot) { return app->m_Store[100 * r + 10 * c + slot]; }
  // A still board with no line anywhere: neighbours across differ by 1, down by 2.
  void linelessBoard() {
    for (int c = 0; c < 10; c++)
      for (int r = 0; r < 8; r++) {
        cell(c, r, kKind) = static_cast<float>(1 + (c + 2 * r) % 6);
        cell(c, r, kOffX) = cell(c, r, kOffY) = cell(c, r, kClearing) = 0;
      }
  }
  bool anyLine() {
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 8; c++)
        if (cell(c, r, kKind) == cell(c + 1, r, kKind) && cell(c, r, kKind) == cell(c + 2, r, kKind))
          return true;
    for (int c = 0; c < 10; c++)
      for (int r = 0; r < 6; r++)
        if (cell(c, r, kKind) == cell(c, r + 1, kKind) && cell(c, r, kKind) == cell(c, r + 2, kKind))
          return true;
    return false;
  }
  void settle() {
    for (int i = 0; i < 300 && var(kSettled) != 1; i++) Step();
    ASSERT_EQ(var(kSettled), 1);
  }
};

TEST_F(MatchThree, AFreshBoardFallsInAndSettlesWithoutALine) {
  EXPECT_EQ(var(kCursorCol), 4);
  EXPECT_EQ(var(kCursorRow), 3);
  EXPECT_EQ(var(kTimeBar), 600);
  EXPECT_EQ(var(kDrain), 1);
  EXPECT_EQ(var(kFireLatch), 1);
  EXPECT_FLOAT_EQ(cell(0, 0, kOffY), -bb_Zandrolux_jscrh);
  for (int seed : {3, 99, 2024}) {
    SetSeed(seed);
    app->p_Y_NewBatch();
    Step();
    EXPECT_EQ(var(kSettled), 0) << "still falling";
    settle();
    EXPECT_FALSE(anyLine()) << seed;
    for (int c = 0; c < 10; c++)
      for (int r = 0; r < 8; r++) {
        EXPECT_GE(cell(c, r, kKind), 1);
        EXPECT_LE(cell(c, r, kKind), 6);
      }
  }
  EXPECT_EQ(app->m_Score, 0);
}

TEST_F(MatchThree, ASwapThatLinesNothingUpSlidesBack) {
  settle();
  linelessBoard();
  cell(4, 3, kKind) = cell(5, 3, kKind) = 2;  // two equal tiles: no new line either way
  cell(4, 2, kKind) = 5;
  cell(4, 4, kKind) = 6;
  ASSERT_FALSE(anyLine());
  const float left = cell(4, 3, kKind), right = cell(5, 3, kKind);
  Step();
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kSwapState), 1);
  EXPECT_EQ(cell(4, 3, kOffX), 32);
  headless::SetKey(kFire, false);
  Step();
  settle();
  EXPECT_EQ(var(kSwapState), 2);
  EXPECT_EQ(played(18), 2);
  Step();
  settle();
  EXPECT_EQ(var(kSwapState), 0);
  EXPECT_EQ(cell(4, 3, kKind), left);
  EXPECT_EQ(cell(5, 3, kKind), right);
  EXPECT_EQ(app->m_Score, 0);
}

// Lines overlap: a run of five is three lines of three, 9 tiles; the chain pays 5 a tile so far.
TEST_F(MatchThree, LinesPayForTheWholeChainSoFar) {
  struct Case {
    const char* what;
    int run;  // equal tiles across row 6 from column 2
    float chainBefore;
    int points;
  } const cases[] = {
      {"line of three", 3, 0, 15},
      {"run of four", 4, 0, 30},
      {"run of five", 5, 0, 45},
      {"cascade after a first line", 3, 3, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    linelessBoard();
    for (int k = 0; k < c.run; k++) cell(2 + k, 6, kKind) = 6;
    if (cell(2 + c.run, 6, kKind) == 6) cell(2 + c.run, 6, kKind) = 5;
    // Rows 5 and 7 must not extend the run downward.
    for (int k = 0; k < c.run; k++) {
      if (cell(2 + k, 5, kKind) == 6) cell(2 + k, 5, kKind) = 4;
      if (cell(2 + k, 7, kKind) == 6) cell(2 + k, 7, kKind) = 3;
    }
    var(kChain) = c.chainBefore;
    var(kSwapState) = 1;
    var(kDrain) = 6.95f;
    var(kTimeBar) = 100;
    app->m_Score = 0;
    Step();
    EXPECT_EQ(app->m_Score, c.points);
    EXPECT_EQ(var(kSwapState), 0);
    EXPECT_EQ(var(kTimeBar), 600 - 7);  // refilled, then this update's drain at the new rate
    EXPECT_FLOAT_EQ(var(kDrain), 7);
    for (int k = 0; k < c.run; k++) EXPECT_EQ(cell(2 + k, 6, kClearing), 16);
    EXPECT_EQ(cell(2 + c.run, 6, kClearing), 0);
    EXPECT_EQ(cell(1, 6, kClearing), 0);
    settle();
  }
}

TEST_F(MatchThree, AHeldDirectionRepeatsFasterAndStopsAtTheLastPair) {
  settle();
  linelessBoard();
  var(kCursorCol) = 0;
  Step();  // stick centred: the repeat interval is 25
  EXPECT_EQ(var(kRepeatInterval), 25);
  headless::SetKey(kRight, true);
  int moves[12] = {};
  int n = 0;
  for (int u = 1; u <= 140 && n < 12; u++) {
    const float before = var(kCursorCol);
    Step();
    if (var(kCursorCol) != before) moves[n++] = u;
    linelessBoard();  // the board stays still for the drain and the cursor
    var(kTimeBar) = 600;
  }
  headless::SetKey(kRight, false);
  // At once (as soon as the key reads as held), then after 25, 20, 15, 10 and every 5 updates.
  ASSERT_EQ(n, 8);
  EXPECT_LE(moves[0], 2);
  const int gaps[] = {25, 20, 15, 10, 5, 5, 5};
  for (int i = 0; i < 7; i++) EXPECT_EQ(moves[i + 1] - moves[i], gaps[i]) << i;
  EXPECT_EQ(var(kCursorCol), 8);  // the pair covers columns 8 and 9
}

TEST_F(MatchThree, NoMoveAndNoSwapWhileTilesFallOrClear) {
  Step();
  ASSERT_EQ(var(kSettled), 0);  // the fresh board is still dropping in
  var(kFireLatch) = 0;
  headless::SetKey(kRight, true);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kCursorCol), 4);
  EXPECT_EQ(var(kSwapState), 0);
  headless::SetKey(kRight, false);
  headless::SetKey(kFire, false);
  settle();
  cell(7, 7, kClearing) = 10;  // one tile still clearing
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kSwapState), 0);
}

TEST_F(MatchThree, TheBarDrainsOnlyOnAStillBoardAndItsEndIsGameOver) {
  settle();
  linelessBoard();
  var(kTimeBar) = 20;
  var(kDrain) = 7;
  cell(0, 7, kClearing) = 10;
  Step();
  EXPECT_EQ(var(kTimeBar), 20);
  linelessBoard();
  Step(3);
  EXPECT_EQ(var(kTimeBar), -1);
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(played(12), 1);
  // Over: the cursor no longer moves and no swap starts.
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  headless::SetKey(kLeft, true);
  Step();
  EXPECT_EQ(var(kSwapState), 0);
  EXPECT_EQ(var(kCursorCol), 4);
  EXPECT_EQ(played(12), 1);
}

TEST_F(MatchThree, AnIdlePlayerRunsOutOfTimeAndTheScoreIsRecorded) {
  app->m_Score = 345;  // as if earned earlier: an idle player scores nothing more
  int updates = 0;
  while (app->m_Mode != 1 && updates < 2000) {
    Step();
    updates++;
  }
  EXPECT_EQ(app->m_Mode, 1) << "back in the menu";
  EXPECT_GT(updates, 600);
  EXPECT_EQ(app->m_Records[(kGameY - 1) * 10], 345) << "best";
  EXPECT_EQ(app->m_Records[260 + (kGameY - 1) * 10], 345) << "most recent";
}

// Cleared tiles leave holes that the tiles above fall into, and new tiles drop in at the top.
TEST_F(MatchThree, ClearedCellsAreRefilledFromAbove) {
  settle();
  linelessBoard();
  for (int c = 2; c <= 4; c++) cell(c, 6, kKind) = 6;  // one line across row 6; nothing else lines up
  cell(5, 6, kKind) = 5;
  ASSERT_NE(cell(1, 6, kKind), 6);
  float above[5][6];
  for (int c = 2; c <= 4; c++)
    for (int r = 0; r < 6; r++) above[c][r] = cell(c, r, kKind);
  var(kSwapState) = 1;
  app->m_Score = 0;
  Step();
  ASSERT_EQ(app->m_Score, 15);
  Step(20);  // the line clears over 16 updates
  settle();
  EXPECT_EQ(app->m_Score, 15) << "no cascade: the shifted columns cannot line up";
  for (int c = 0; c < 10; c++)
    for (int r = 0; r < 8; r++) {
      EXPECT_GE(cell(c, r, kKind), 1) << c << "," << r;
      EXPECT_LE(cell(c, r, kKind), 6) << c << "," << r;
    }
  for (int c = 2; c <= 4; c++)
    for (int r = 0; r < 6; r++) EXPECT_EQ(cell(c, r + 1, kKind), above[c][r]) << c << "," << r;
  EXPECT_EQ(cell(1, 6, kKind), 2) << "untouched";
  EXPECT_EQ(cell(5, 6, kKind), 5) << "untouched";
}

// Soak steering: wander the cursor and swap often; a lucky swap refills the bar.
void SteerMatchThree(c_MyApp&, uint32_t& rng) {
  const uint32_t r = SoakNext(rng) % 12;
  for (int key = 37; key <= 40; key++) headless::SetKey(key, r == static_cast<uint32_t>(key - 37));
  headless::SetKey(kFire, SoakNext(rng) % 3 == 0);
}

// Some runs start at the fastest drain.
void JumpMatchThree(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) app.m_GameVar[kDrain] = 7;
}

}  // namespace

ZX_SOAK_PLAN({"Y_MatchThree", kGameY, SteerMatchThree, JumpMatchThree});
