// Game W, brick breaker, played on the headless backend: the wall and how it grows and closes up,
// balls bouncing off bricks, walls and the paddle, armour, exploding and extra-ball bricks, the ball
// multiplier, serving spare balls and the end of the game.
#include <cmath>
#include <set>
#include <utility>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameW = 23;
constexpr int kPaddleX = 1, kPaddleY = 2, kPaddleVel = 3, kLaunchLatch = 5, kRowTimer = 51, kRowInterval = 52,
              kMultiplier = 57, kBallCount = 58, kSpareBalls = 99;
constexpr int kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4;
constexpr float kFlying = 1, kResting = 2;
constexpr int kKeySpace = 32, kKeyRight = 39;
constexpr int kSoundBase = 1000;  // fake sound handles: sound n plays as handle 1000 + n

class WallTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    headless::SetDate(2016, 7, 14);
    Boot();
    for (int n : {2, 7, 8, 9, 12, 14, 16}) app->m_Sounds[n] = kSoundBase + n;
    StartGame(kGameW);
    SetSeed(99);
    headless::SoundTrace().clear();
  }

  float& Type(int row, int col) { return app->m_Store[row * 500 + col * 10]; }
  float& OffX(int row, int col) { return app->m_Store[row * 500 + col * 10 + 1]; }
  float& OffY(int row, int col) { return app->m_Store[row * 500 + col * 10 + 2]; }
  float& Ball(int b, int slot) { return app->m_Obj[10 * b + slot]; }
  float& Var(int i) { return app->m_GameVar[i]; }
  float Left() const { return bb_Zandrolux_jscrw * 0.5f - 248; }
  float BrickX(int col) const { return Left() + 32.0f * col; }
  static float BrickY(int row) { return 64 + 16.0f * row; }

  // An empty wall with four full rows parked below the screen, out of every ball's way, so the
  // wall is never topped up early and no row is short enough to be closed up.
  void ClearWall() {
    for (int r = 0; r < 33; r++)
      for (int c = 0; c < 16; c++) Type(r, c) = OffX(r, c) = OffY(r, c) = 0;
    for (int r = 26; r <= 29; r++)
      for (int c = 0; c < 16; c++) Type(r, c) = 10;
  }
  void SetBall(int b, float state, float x, float y, float vx, float vy) {
    Ball(b, kState) = state;
    Ball(b, kX) = x;
    Ball(b, kY) = y;
    Ball(b, kVX) = vx;
    Ball(b, kVY) = vy;
  }
  // A single flying ball, no resting ball, and the multiplier the next update will use.
  void OnlyBall(float x, float y, float vx, float vy, float multiplier = 1) {
    for (int b = 0; b <= 40; b++) Ball(b, kState) = 0;
    SetBall(0, kFlying, x, y, vx, vy);
    Var(kBallCount) = multiplier;
  }
  // A ball just below brick (row, col), rising into its bottom edge this update.
  void BallUnder(int row, int col, float vx = 0, float multiplier = 1) {
    OnlyBall(BrickX(col), BrickY(row) + 18, vx, -4, multiplier);
  }
  int Plays(int n) const {
    int count = 0;
    for (const headless::Call& c : headless::SoundTrace())
      count += c.op == "play" && c.a[0] == kSoundBase + n;
    return count;
  }
};

TEST_F(WallTest, SetupHangsFiveRowsAndRestsABallOnThePaddle) {
  for (int r = 0; r < 33; r++) {
    int bricks = 0;
    for (int c = 0; c < 16; c++) bricks += Type(r, c) != 0;
    if (r < 5)
      EXPECT_GT(bricks, 0) << "row " << r;
    else
      EXPECT_EQ(bricks, 0) << "row " << r;
  }
  EXPECT_EQ(Var(kPaddleX), bb_Zandrolux_jscrw / 2);
  EXPECT_EQ(Var(kSpareBalls), 3);
  EXPECT_EQ(Var(kRowTimer), 900);
  EXPECT_EQ(Var(kLaunchLatch), 1);
  EXPECT_EQ(Ball(0, kState), kResting);
  EXPECT_EQ(app->m_Mode, 10);

  Step();
  EXPECT_EQ(Ball(0, kX), Var(kPaddleX));
  EXPECT_EQ(Ball(0, kY), bb_Zandrolux_jscrh - 28);
  EXPECT_EQ(Var(kBallCount), 1);
  // Every brick is drawn as graphic 167 + its type: sheet 2, frames 40 to 55.
  int bricks = 0, drawn = 0;
  for (int r = 0; r < 33; r++)
    for (int c = 0; c < 16; c++) bricks += Type(r, c) != 0;
  for (int k = 0; k < entries(); k++) drawn += entry(k, 0) == 2 && entry(k, 6) >= 40 && entry(k, 6) <= 55;
  EXPECT_EQ(drawn, bricks);
}

TEST_F(WallTest, NewRowsMixGapsPlainAndArmouredBricks) {
  int empty = 0, plain = 0, armoured = 0, cells = 0;
  std::set<int> types;
  for (int i = 0; i < 1000; i++) {
    app->p_More_Wall();
    for (int c = 0; c < 16; c++) {
      const float t = Type(0, c);
      ASSERT_EQ(t, std::floor(t));
      ASSERT_GE(t, 0);
      ASSERT_LE(t, 16);
      ASSERT_EQ(OffY(0, c), -16);
      types.insert(static_cast<int>(t));
      empty += t == 0;
      armoured += t >= 1 && t <= 8;
      plain += t >= 9;
      cells++;
    }
  }
  EXPECT_EQ(types.size(), 17u);  // every type turns up
  EXPECT_NEAR(empty / static_cast<double>(cells), 7.0 / 16, 0.02);
  EXPECT_NEAR(plain / static_cast<double>(cells), 7.0 / 16, 0.02);
  EXPECT_NEAR(armoured / static_cast<double>(cells), 1.0 / 8, 0.02);
}

// Pushing a row in moves every row down one place (the bottom row is lost); closing a gap at row n
// moves only the rows above it. Bricks keep their screen place (16 units up) and slide down; the
// shake stays with the grid cell.
TEST_F(WallTest, RowsMoveDownKeepingTheirScreenPlace) {
  struct Case {
    int gap;  // -1: a push at the top
  } cases[] = {{-1}, {0}, {7}, {11}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gap);
    for (int r = 0; r < 33; r++)
      for (int c = 0; c < 16; c++) {
        Type(r, c) = 1 + (r + c) % 16;
        OffX(r, c) = r;
        OffY(r, c) = -r;
      }
    if (k.gap < 0)
      app->p_More_Wall();
    else
      app->p_Fall_Wall(k.gap);
    const int last = k.gap < 0 ? 32 : k.gap;
    for (int r = 0; r < 33; r++)
      for (int c = 0; c < 16; c++) {
        const bool moved = r >= 1 && r <= last;
        EXPECT_EQ(Type(r, c), moved ? 1 + (r - 1 + c) % 16 : (r == 0 ? Type(r, c) : 1 + (r + c) % 16));
        EXPECT_EQ(OffX(r, c), r);
        EXPECT_EQ(OffY(r, c), moved ? -(r - 1) - 16 : (r == 0 ? -16 : -r));
      }
  }
}

TEST_F(WallTest, BounceKeepsSpeedWithinLimitsAndTakesTheNewSign) {
  struct Case {
    float sign, v, lo, hi;
  } cases[] = {{1, 5, 4.5f, 5.5f},       {-1, 5, -5.5f, -4.5f},   {1, -5, 4.5f, 5.5f},
               {1, 0.1f, 0.75f, 0.75f},  {-1, 0, -0.75f, -0.75f}, {1, 30, 12, 12},
               {-1, -11.8f, -12, -11.3f}};
  for (const Case& k : cases)
    for (int i = 0; i < 200; i++) {
      const float m = app->p_Wall_Bounce(k.sign, k.v);
      ASSERT_GE(m, k.lo) << k.sign << " " << k.v;
      ASSERT_LE(m, k.hi) << k.sign << " " << k.v;
    }
}

// One hit: 5 points, armour comes off (type + 8) and a plain brick breaks for 10 more. The brick
// shakes away from the ball and one crunch plays.
TEST_F(WallTest, HitBricksLoseArmourOrBreak) {
  struct Case {
    float type, after;
    int points;
  } cases[] = {{10, 0, 2 * 15}, {16, 0, 2 * 15}, {1, 9, 2 * 5}, {4, 12, 2 * 5}, {8, 16, 2 * 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    ClearWall();
    Type(20, 7) = k.type;
    BallUnder(20, 7, 0, 2);
    const int score = app->m_Score;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(Type(20, 7), k.after);
    EXPECT_EQ(app->m_Score - score, k.points);
    EXPECT_GT(Ball(0, kVY), 0);  // sent back down
    EXPECT_EQ(Plays(7) + Plays(8), 1);
    if (k.after != 0) {
      EXPECT_EQ(OffX(20, 7), -4);  // ball had no sideways speed
      EXPECT_EQ(OffY(20, 7), -4);  // ball was rising
    }
  }
}

TEST_F(WallTest, BallsBounceOffBrickSidesAndShakeThemAway) {
  ClearWall();
  Type(20, 7) = 2;
  // Coming in from the left, falling slightly. Another ball flies up and left far away; it is
  // looked at after the hitter and must not decide which way the brick shakes.
  OnlyBall(BrickX(7) - 33, BrickY(20), 3, 0.5f, 2);
  SetBall(1, kFlying, BrickX(1), BrickY(10), -3, -2);
  Step();
  EXPECT_LT(Ball(0, kVX), 0);
  EXPECT_EQ(Ball(1, kVX), -3);
  EXPECT_EQ(Type(20, 7), 10);
  EXPECT_EQ(OffX(20, 7), 4);
  EXPECT_EQ(OffY(20, 7), 4);
  // The shake eases back by 2 every update.
  Step();
  EXPECT_EQ(OffX(20, 7), 2);
  Step();
  EXPECT_EQ(OffX(20, 7), 0);
}

// Caught between a brick below and a brick above, the ball is turned back twice in one update.
TEST_F(WallTest, BallBetweenTwoBricksBouncesOffBoth) {
  ClearWall();
  Type(20, 7) = 2;
  Type(22, 7) = 3;
  OnlyBall(BrickX(7), BrickY(21), 0, 4);
  Step();
  EXPECT_EQ(Type(22, 7), 11);
  EXPECT_EQ(Type(20, 7), 10);
  EXPECT_GT(Ball(0, kVY), 0);
}

TEST_F(WallTest, TwoBallsOnOneBrickTakeOneHit) {
  ClearWall();
  Type(20, 7) = 5;
  OnlyBall(BrickX(7) - 5, BrickY(20) + 18, 0, -4, 2);
  SetBall(1, kFlying, BrickX(7) + 5, BrickY(20) + 18, 0, -4);
  const int score = app->m_Score;
  Step();
  EXPECT_EQ(Type(20, 7), 13);
  EXPECT_EQ(app->m_Score - score, 10);
  EXPECT_GT(Ball(0, kVY), 0);
  EXPECT_GT(Ball(1, kVY), 0);
}

TEST_F(WallTest, NothingScoresBeforeTheBallsHaveBeenCounted) {
  ClearWall();
  Type(20, 7) = 10;
  BallUnder(20, 7, 0, 0);  // as in the very first update of a game
  Step();
  EXPECT_EQ(Type(20, 7), 0);
  EXPECT_EQ(app->m_Score, 0);
  EXPECT_EQ(Var(kMultiplier), 0);
  EXPECT_EQ(Var(kBallCount), 1);
}

// The exploding brick clears up to two columns either side and one row above and below, but never
// the bottom row and never past the edges; each cleared cell scores 25.
TEST_F(WallTest, ExplodingBrickClearsItsNeighbourhood) {
  struct Case {
    int row, col, cleared;
  } cases[] = {{5, 7, 15}, {20, 0, 9}, {20, 15, 9}, {31, 0, 6}, {32, 15, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.row << "," << k.col);
    ClearWall();
    for (int r = 0; r < 33; r++)
      for (int c = 0; c < 16; c++)
        if (std::abs(r - k.row) <= 2 && std::abs(c - k.col) <= 3) Type(r, c) = 10;
    Type(k.row, k.col) = 9;
    BallUnder(k.row, k.col);
    const int score = app->m_Score;
    headless::SoundTrace().clear();
    Step();
    int cleared = 0;
    for (int r = 0; r < 33; r++)
      for (int c = 0; c < 16; c++) {
        const bool blast = std::abs(r - k.row) <= 1 && std::abs(c - k.col) <= 2 && r <= 31;
        if (blast) cleared++;
        if (std::abs(r - k.row) <= 2 && std::abs(c - k.col) <= 3 && !(r == k.row && c == k.col)) {
          EXPECT_EQ(Type(r, c), blast ? 0 : 10) << r << "," << c;
        }
      }
    EXPECT_EQ(Type(k.row, k.col), 0);
    EXPECT_EQ(cleared, k.cleared);
    EXPECT_EQ(app->m_Score - score, 15 + 25 * k.cleared);
    EXPECT_EQ(Plays(9), 1);
  }
}

TEST_F(WallTest, ExtraBallBrickReleasesABallWhileARecordIsFree) {
  ClearWall();
  Type(20, 7) = 12;
  BallUnder(20, 7);
  Step();
  EXPECT_EQ(Ball(1, kState), kFlying);
  EXPECT_GE(std::fabs(Ball(1, kVX)), 1);
  EXPECT_LT(std::fabs(Ball(1, kVX)), 4);
  EXPECT_GE(std::fabs(Ball(1, kVY)), 1);
  EXPECT_LT(std::fabs(Ball(1, kVY)), 4);
  EXPECT_EQ(Plays(14), 1);
  EXPECT_EQ(Var(kBallCount), 2);

  // With all 41 records in play nothing more comes out.
  ClearWall();
  Type(20, 7) = 12;
  BallUnder(20, 7, 0, 41);
  for (int b = 1; b <= 40; b++) SetBall(b, kResting, 0, 0, 0, 0);
  headless::SoundTrace().clear();
  const int score = app->m_Score;
  Step();
  EXPECT_EQ(Type(20, 7), 0);
  EXPECT_EQ(app->m_Score - score, 41 * 15);
  EXPECT_EQ(Plays(14), 0);
  EXPECT_EQ(Var(kBallCount), 41);
}

// Clearing the last brick of a row high on the screen pulls the rows above it down and hangs a new
// row at the top; lower down the row just stays empty.
TEST_F(WallTest, ClearedRowCloseUpOnlyNearTheTop) {
  for (int row : {11, 12}) {
    SCOPED_TRACE(row);
    ClearWall();
    for (int r = 0; r < row; r++) Type(r, 0) = 1 + r % 8;
    Type(row, 7) = 10;
    BallUnder(row, 7);
    Step();
    if (row == 11) {
      for (int r = 1; r <= 11; r++) EXPECT_EQ(Type(r, 0), 1 + (r - 1) % 8) << r;
      EXPECT_EQ(Type(11, 7), 0);
    } else {
      for (int r = 0; r < 12; r++) EXPECT_EQ(Type(r, 0), 1 + r % 8) << r;
      for (int c = 0; c < 16; c++) EXPECT_EQ(Type(12, c), 0);
    }
  }
}

TEST_F(WallTest, PaddleSendsTheBallBackByWhereItLanded) {
  struct Case {
    float offset, vx;
  } cases[] = {{0, 2}, {3, 2}, {-3, -2}, {20, 6}, {-20, -6}, {28, 8.4f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.offset);
    ClearWall();
    const float px = Var(kPaddleX), py = bb_Zandrolux_jscrh - 16;
    OnlyBall(px + k.offset, py - 8, 0, 4, 3);
    const int score = app->m_Score;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(Ball(0, kY), py - 12);
    EXPECT_NEAR(Ball(0, kVX), k.vx, 1e-4);
    EXPECT_LE(Ball(0, kVY), -3);
    EXPECT_GT(Ball(0, kVY), -5);
    EXPECT_EQ(app->m_Score - score, 3);
    EXPECT_EQ(Plays(16), 1);
  }
  // Past the paddle's end the ball falls by.
  OnlyBall(Var(kPaddleX) + 30, bb_Zandrolux_jscrh - 24, 0, 4);
  Step();
  EXPECT_GT(Ball(0, kVY), 0);
}

TEST_F(WallTest, BallsBounceOffTheSidesAndTop) {
  struct Case {
    float x, y, vx, vy;
    bool vxFlips, vyFlips;
    float wantX, wantY;
  } cases[] = {
      {-14, 200, -5, 1, true, false, -16, 201},  // x relative to the playfield's left edge
      {494, 200, 5, 1, true, false, 496, 201},
      {200, 2, 1, -5, false, true, 201, 0},
  };
  for (const Case& k : cases) {
    ClearWall();
    OnlyBall(Left() + k.x, k.y, k.vx, k.vy);
    Step();
    EXPECT_FLOAT_EQ(Ball(0, kX), Left() + k.wantX);
    EXPECT_FLOAT_EQ(Ball(0, kY), k.wantY);
    EXPECT_EQ(Ball(0, kVX) * k.vx < 0, k.vxFlips);
    EXPECT_EQ(Ball(0, kVY) * k.vy < 0, k.vyFlips);
  }
}

TEST_F(WallTest, PaddleSteersStopsAndStaysOnThePlayfield) {
  headless::SetKey(kKeyRight, true);
  Step(120);
  EXPECT_EQ(Var(kPaddleX), Left() + 480);
  EXPECT_GT(Var(kPaddleVel), 0);
  headless::SetKey(kKeyRight, false);
  Step(10);
  EXPECT_EQ(Var(kPaddleVel), 0);
  EXPECT_EQ(Var(kPaddleX), Left() + 480);
  EXPECT_EQ(Ball(0, kX), Var(kPaddleX));  // the resting ball rides along
}

// Fire held from the start does not launch; a fresh press does, upward at a slant.
TEST_F(WallTest, FireLaunchesTheRestingBallOncePerPress) {
  headless::SetKey(kKeySpace, true);
  Step(5);
  EXPECT_EQ(Ball(0, kState), kResting);
  headless::SetKey(kKeySpace, false);
  Step();
  headless::SetKey(kKeySpace, true);
  Step();
  EXPECT_EQ(Ball(0, kState), kFlying);
  EXPECT_EQ(Ball(0, kVY), -4);
  EXPECT_GE(std::fabs(Ball(0, kVX)), 1);
  EXPECT_LT(std::fabs(Ball(0, kVX)), 4);
}

// A lost ball is replaced from the spares with a fanfare; with none left the game ends once.
TEST_F(WallTest, LostBallsAreServedFromSparesUntilNoneAreLeft) {
  ClearWall();
  OnlyBall(300, bb_Zandrolux_jscrh + 62, 0, 4);
  Step();
  EXPECT_EQ(Ball(0, kState), 0);
  EXPECT_EQ(Var(kBallCount), 1);  // counted in the update it fell out
  EXPECT_EQ(Var(kSpareBalls), 3);
  Step();
  EXPECT_EQ(Ball(0, kState), kResting);
  EXPECT_EQ(Var(kSpareBalls), 2);
  EXPECT_EQ(Plays(16), 1);
  EXPECT_EQ(Plays(14), 1);
  EXPECT_EQ(app->m_GameOver, 0);

  Var(kSpareBalls) = 0;
  OnlyBall(300, bb_Zandrolux_jscrh + 62, 0, 4);
  headless::SoundTrace().clear();
  Step(60);
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(Plays(12), 1);
  EXPECT_EQ(Var(kSpareBalls), 0);
  for (int b = 0; b <= 40; b++) EXPECT_EQ(Ball(b, kState), 0);
}

TEST_F(WallTest, WallGrowsOnAShrinkingTimer) {
  const float top = Type(0, 0) + 100 * Type(0, 1) + 10000 * Type(0, 2);
  Step(900);
  EXPECT_EQ(Plays(2), 0);
  EXPECT_EQ(Type(5, 0) + 100 * Type(5, 1) + 10000 * Type(5, 2), 0);
  Step();
  EXPECT_EQ(Plays(2), 1);
  EXPECT_EQ(Type(1, 0) + 100 * Type(1, 1) + 10000 * Type(1, 2), top);
  EXPECT_EQ(Var(kRowTimer), 900);
  EXPECT_EQ(Var(kRowInterval), 890);

  // The interval bottoms out at six seconds.
  Var(kRowTimer) = 0;
  Var(kRowInterval) = 365;
  Step();
  EXPECT_EQ(Var(kRowTimer), 365);
  EXPECT_EQ(Var(kRowInterval), 360);
}

TEST_F(WallTest, ThinWallIsToppedUpEarly) {
  for (int rows : {4, 3}) {
    SCOPED_TRACE(rows);
    ClearWall();
    for (int r = 26; r < 26 + 4 - rows; r++)
      for (int c = 0; c < 16; c++) Type(r, c) = 0;
    headless::SoundTrace().clear();
    Step(60);
    EXPECT_EQ(Plays(2) > 0, rows == 3);
  }
}

}  // namespace

namespace {

// Soak steering: keep the paddle near the lowest flying ball and launch now and then.
void SteerBrickBreaker(c_MyApp& app, uint32_t& rng) {
  float target = app.m_GameVar[kPaddleX], lowest = -1;
  for (int r = 0; r <= 40; r++)
    if (app.m_Obj[10 * r] == 1 && app.m_Obj[10 * r + 2] > lowest) {
      lowest = app.m_Obj[10 * r + 2];
      target = app.m_Obj[10 * r + 1];
    }
  // A little off now and then, so some balls are missed.
  static float aimOff = 0;
  if (SoakNext(rng) % 120 == 0) aimOff = static_cast<float>(SoakNext(rng) % 121) - 60;
  const float x = app.m_GameVar[kPaddleX];
  headless::SetKey(37, x > target + aimOff + 8);
  headless::SetKey(39, x < target + aimOff - 8);
  headless::SetKey(32, SoakNext(rng) % 6 == 0);
}

// Every other run has no spare ball left.
void JumpBrickBreaker(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) app.m_GameVar[99] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"W_BrickBreaker", 23, SteerBrickBreaker, JumpBrickBreaker});
