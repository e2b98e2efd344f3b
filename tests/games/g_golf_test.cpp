// Game G, golf, played on the headless backend: the holes it builds, aiming and striking, the
// cup's pull, the obstacles' push, the score per hole, rolling off the green and running out of
// strokes.
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kKind = 0, kX = 1, kY = 2, kHeading = 3, kSpeed = 4, kAngle = 5, kSpin = 6;
constexpr int kAim = 7, kPower = 8, kStrokesLeft = 9, kFireLatch = 200, kStrokeX = 201, kStrokeY = 202,
              kMessage = 209, kMessageTimer = 210, kHolesPlayed = 350;
constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kFire = 32;
constexpr float kDeg = 57.29577951308232f;

class Golf : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(7);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& rec(int r, int slot) { return app->m_GameVar[10 * r + slot]; }
  // A quiet course: the ball at rest at (x, y), the cup far away, no obstacles, fire released.
  void layOut(float x, float y, float cupX = 560, float cupY = 420) {
    for (int r = 2; r <= 10; r++) {
      rec(r, kX) = -500;
      rec(r, kY) = -500;
    }
    rec(0, kX) = x;
    rec(0, kY) = y;
    rec(0, kSpeed) = 0;
    rec(0, kHeading) = 0;
    rec(1, kX) = cupX;
    rec(1, kY) = cupY;
    var(kFireLatch) = 0;
    var(kMessageTimer) = 0;
  }
  void roll(float heading, float speed) {
    rec(0, kHeading) = heading;
    rec(0, kSpeed) = speed;
  }
};

// ---------------------------------------------------------------------------------------------
// Holes
// ---------------------------------------------------------------------------------------------

TEST_F(Golf, TheFirstHoleHasNoObstaclesAndTheBallAndCupWellApart) {
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(var(kHolesPlayed), 1);
  EXPECT_EQ(var(kStrokesLeft), 4);
  EXPECT_EQ(var(kPower), 20);
  EXPECT_EQ(var(kAim), 0);
  EXPECT_EQ(var(kFireLatch), 1);
  EXPECT_EQ(rec(0, kKind), 1);
  EXPECT_EQ(rec(1, kKind), 2);
  for (int r = 2; r <= 10; r++) {
    EXPECT_EQ(rec(r, kKind), 3);
    EXPECT_EQ(rec(r, kX), -500);
    EXPECT_EQ(rec(r, kY), -500);
  }
}

// Every hole, whatever the dice say: the ball within 100 of the edges, the cup within 50, at least
// 120 apart on both axes; one more obstacle per hole up to nine, none crowding the ball or the cup.
TEST_F(Golf, EachHoleAddsAnObstacleUpToNineClearOfBallAndCup) {
  for (int seed : {3, 99, 2024, 77777}) {
    SetSeed(seed);
    var(kHolesPlayed) = 0;
    for (int hole = 1; hole <= 12; hole++) {
      app->p_Golf_MakeCourse();
      SCOPED_TRACE(testing::Message() << "seed " << seed << " hole " << hole);
      const float bx = rec(0, kX), by = rec(0, kY), cx = rec(1, kX), cy = rec(1, kY);
      EXPECT_TRUE(bx >= 100 && bx < W - 100 && by >= 100 && by < H - 100);
      EXPECT_TRUE(cx >= 50 && cx < W - 50 && cy >= 50 && cy < H - 50);
      EXPECT_GE(std::fabs(cx - bx), 120);
      EXPECT_GE(std::fabs(cy - by), 120);
      EXPECT_TRUE(rec(1, kSpin) >= -6 && rec(1, kSpin) < 6);
      int placed = 0;
      for (int r = 2; r <= 10; r++) {
        if (rec(r, kX) == -500) continue;
        placed++;
        const float x = rec(r, kX), y = rec(r, kY);
        EXPECT_FALSE(std::fabs(x - bx) < 120 && std::fabs(y - by) < 120) << "obstacle on the ball";
        EXPECT_FALSE(std::fabs(x - cx) < 120 && std::fabs(y - cy) < 120) << "obstacle on the cup";
        EXPECT_EQ(rec(r, kSpeed), 0);
      }
      EXPECT_EQ(placed, std::min(hole, 10) - 1);
      EXPECT_EQ(var(kStrokesLeft), 4);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Aiming and striking
// ---------------------------------------------------------------------------------------------

TEST_F(Golf, FireHeldFromTheLastHoleDoesNotStrikeAndAFreshPressDoes) {
  layOut(200, 200);
  var(kFireLatch) = 1;
  headless::SetKey(kFire, true);
  Step(10);
  EXPECT_EQ(rec(0, kSpeed), 0);
  EXPECT_EQ(var(kStrokesLeft), 4);

  headless::SetKey(kFire, false);
  Step();
  EXPECT_EQ(var(kFireLatch), 0);
  var(kAim) = 30;
  var(kPower) = 12;
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kStrokesLeft), 3);
  EXPECT_EQ(var(kStrokeX), 200);
  EXPECT_EQ(var(kStrokeY), 200);
  EXPECT_FLOAT_EQ(rec(0, kHeading), 210) << "the ball leaves away from the dot";
  EXPECT_FLOAT_EQ(rec(0, kSpeed), 12 * 0.97f);
  EXPECT_NEAR(rec(0, kX), 200 + std::sin(210 / kDeg) * 12 * 0.45f, 1e-3);
  EXPECT_NEAR(rec(0, kY), 200 - std::cos(210 / kDeg) * 12 * 0.45f, 1e-3);
  EXPECT_EQ(played(3), 1);

  Step(30);  // still rolling, fire still held: no second stroke
  EXPECT_EQ(var(kStrokesLeft), 3);
  EXPECT_EQ(played(3), 1);
}

TEST_F(Golf, AimAndPowerMoveOnlyWhileTheBallRestsAndNoMessageShows) {
  layOut(300, 240);
  headless::SetKey(kUp, true);
  Step(60);
  EXPECT_EQ(var(kPower), 24);
  headless::SetKey(kUp, false);
  headless::SetKey(kDown, true);
  Step(60);
  EXPECT_EQ(var(kPower), 8);
  headless::SetKey(kDown, false);
  headless::SetKey(kRight, true);
  Step(30);
  EXPECT_GT(var(kAim), 100);
  headless::SetKey(kRight, false);
  Step(10);

  const float aim = var(kAim), power = var(kPower);
  // Rolling: the controls do nothing.
  roll(90, 5);
  headless::SetKey(kLeft, true);
  headless::SetKey(kUp, true);
  Step(5);
  EXPECT_EQ(var(kAim), aim);
  EXPECT_EQ(var(kPower), power);
  // At rest under a message: still nothing.
  rec(0, kSpeed) = 0;
  var(kMessage) = 1;
  var(kMessageTimer) = 50;
  Step(5);
  EXPECT_EQ(var(kAim), aim);
  EXPECT_EQ(var(kPower), power);
}

// ---------------------------------------------------------------------------------------------
// The cup and the obstacles
// ---------------------------------------------------------------------------------------------

TEST_F(Golf, TheCupPullsFromJustInside32AndSinksOnlyWithin4) {
  // Just outside the pull: the ball rests where it is.
  layOut(300 + 32.2f, 240, 300, 240);
  Step();
  EXPECT_FLOAT_EQ(rec(0, kX), 332.2f);
  // Just inside, off to one side on both axes: a quarter of the way, every update.
  layOut(300 + 22, 240 - 22, 300, 240);  // 31.1 away
  Step();
  EXPECT_FLOAT_EQ(rec(0, kX), 316.5f);
  EXPECT_FLOAT_EQ(rec(0, kY), 223.5f);
  EXPECT_EQ(var(kMessageTimer), 0);

  // 4.2 away does not sink yet; pulled to 3.15 it sinks on the next update.
  layOut(300, 240 + 4.2f, 300, 240);
  Step();
  EXPECT_EQ(var(kMessageTimer), 0);
  EXPECT_NEAR(rec(0, kY), 243.15f, 1e-3);
  Step();
  EXPECT_EQ(var(kMessage), 2);
  EXPECT_EQ(var(kMessageTimer), 119);
  EXPECT_EQ(played(11), 1);
}

TEST_F(Golf, AnObstacleBendsTheHeadingButNeverTheSpeed) {
  layOut(300, 300);
  rec(2, kX) = 300;
  rec(2, kY) = 260;  // 40 straight ahead of a ball rolling up
  rec(2, kSpin) = 0;
  roll(0, 10);
  Step();
  // vx gains -3.5 * (1 - 40/120) * dy/d = -2.333, vy stays -10.
  EXPECT_NEAR(rec(0, kHeading), std::atan2(-3.5f * 2 / 3, 10.0f) * kDeg, 1e-3);
  EXPECT_FLOAT_EQ(rec(0, kSpeed), 10 * 0.97f);

  // Beyond 120 the push is gone: the heading stays put.
  layOut(300, 300);
  rec(2, kX) = 300 + 85;
  rec(2, kY) = 300 - 86;  // 120.9 away, inside the 128 where the heading is worked out again
  roll(45, 10);
  Step();
  EXPECT_NEAR(rec(0, kHeading), 45, 1e-3);

  // A ball at rest beside an obstacle stays at rest.
  layOut(300, 300);
  rec(2, kX) = 310;
  rec(2, kY) = 300;
  Step(20);
  EXPECT_EQ(rec(0, kSpeed), 0);
  EXPECT_EQ(rec(0, kX), 300);
  EXPECT_EQ(rec(0, kY), 300);
}

// Off to the side the push works on both axes, crossed: vx gains -3.5 L dy/d and vy gains
// -3.5 L dx/d, with (dx, dy) from the obstacle to the ball and L = 1 - d/120.
TEST_F(Golf, AnObstacleToTheSidePushesOnBothAxesCrossed) {
  const struct {
    const char* what;
    float heading, ox, oy;
  } cases[] = {
      {"rolling up, obstacle ahead and to the right", 0, 330, 280},
      {"rolling right, obstacle behind and below", 90, 280, 330},
      {"rolling down and left, obstacle up and left", 200, 260, 250},
      {"rolling left, obstacle below and to the right", 270, 340, 310},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    layOut(300, 300);
    rec(2, kX) = c.ox;
    rec(2, kY) = c.oy;
    rec(2, kSpin) = 0;
    roll(c.heading, 10);
    Step();
    const float dx = 300 - c.ox, dy = 300 - c.oy, d = std::sqrt(dx * dx + dy * dy);
    const float push = 3.5f * (1 - d / 120);
    const float vx = 10 * std::sin(c.heading / kDeg) - push * dy / d;
    const float vy = -10 * std::cos(c.heading / kDeg) - push * dx / d;
    const float want = std::atan2(vx, -vy) * kDeg;
    EXPECT_NEAR(std::remainder(rec(0, kHeading) - want, 360.0f), 0, 1e-3) << rec(0, kHeading);
    EXPECT_GT(std::fabs(std::remainder(rec(0, kHeading) - c.heading, 360.0f)), 1) << "it did bend";
    EXPECT_FLOAT_EQ(rec(0, kSpeed), 10 * 0.97f);
  }
}

TEST_F(Golf, AnObstacleRightOnTheBallDoesNotBreakTheHeading) {
  layOut(300, 300);
  rec(2, kX) = 300;
  rec(2, kY) = 300;
  roll(90, 6);
  Step();
  EXPECT_TRUE(std::isfinite(rec(0, kHeading)));
  EXPECT_TRUE(std::isfinite(rec(0, kX)));
}

// The base of an obstacle or the cup turns against its angle, the top with it at twice the pace:
// the drawing keeps turns negated, so the base stores -angle and the top 2 x angle.
TEST_F(Golf, SpinnersTurnTheirBaseAndTopOppositeWays) {
  layOut(300, 300);
  rec(2, kX) = 150;
  rec(2, kY) = 120;
  rec(2, kAngle) = 25;
  rec(2, kSpin) = 5;  // 30 once this update has turned it
  rec(1, kAngle) = 100;
  rec(1, kSpin) = -40;  // the cup, at 60
  Step();
  const struct { float x, y, angle; } spinners[] = {{150, 120, 30}, {560, 420, 60}};
  for (const auto& s : spinners) {
    SCOPED_TRACE(s.angle);
    int base = 0, top = 0;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != 0 || entry(k, 1) != s.x || entry(k, 2) != s.y) continue;
      if (entry(k, 6) == 26) {
        base++;
        EXPECT_FLOAT_EQ(entry(k, 3), -s.angle);
      }
      if (entry(k, 6) == 25) {
        top++;
        EXPECT_FLOAT_EQ(entry(k, 3), 2 * s.angle);
      }
    }
    EXPECT_EQ(base, 1);
    EXPECT_EQ(top, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Scoring
// ---------------------------------------------------------------------------------------------

TEST_F(Golf, SinkingScoresByTheStrokesUsedAndTheNextHoleFollows) {
  const struct {
    float strokesLeft;
    int points;
  } cases[] = {{3, 100}, {2, 50}, {1, 25}, {0, 10}, {-1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strokesLeft);
    const float holes = var(kHolesPlayed);
    const int before = app->m_Score;
    layOut(300, 240, 302, 240);
    var(kStrokesLeft) = c.strokesLeft;
    roll(90, 0.5f);
    Step();
    EXPECT_EQ(var(kMessage), 2);
    EXPECT_EQ(app->m_Score - before, c.points);
    Step(118);
    EXPECT_EQ(var(kHolesPlayed), holes);
    EXPECT_EQ(app->m_Score - before, c.points) << "scored once";
    Step();
    EXPECT_EQ(var(kHolesPlayed), holes + 1);
    EXPECT_EQ(var(kStrokesLeft), 4);
    EXPECT_EQ(app->m_GameOver, 0);
  }
}

TEST_F(Golf, FiveStrokesAreAllowedAndAMissedFifthEndsTheGameOnceTheBallStops) {
  layOut(300, 240);
  for (int stroke = 0; stroke < 5; stroke++) {
    ASSERT_GE(var(kStrokesLeft), 0);
    var(kPower) = 8;
    var(kAim) = 90 * stroke;  // back and forth, never off the green
    headless::SetKey(kFire, true);
    Step();
    headless::SetKey(kFire, false);
    while (rec(0, kSpeed) > 0) Step();
    Step();
  }
  EXPECT_EQ(var(kStrokesLeft), -1);
  EXPECT_EQ(var(kMessage), 3);
  // Out of strokes: the flag goes up once the message timer drops below 20.
  var(kMessageTimer) = 20;
  Step();
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(app->m_Score, 0);
}

TEST_F(Golf, AFifthStrokeStillRollingDoesNotEndTheGame) {
  layOut(300, 240);
  var(kStrokesLeft) = -1;
  roll(90, 3);
  Step(20);
  EXPECT_EQ(var(kMessageTimer), 0);
  while (rec(0, kSpeed) > 0) Step();
  Step();
  EXPECT_EQ(var(kMessage), 3);
  Step(101);
  EXPECT_EQ(app->m_GameOver, 1);
}

// ---------------------------------------------------------------------------------------------
// Off the green
// ---------------------------------------------------------------------------------------------

TEST_F(Golf, TheGreenEndsEightUnitsFromEachEdge) {
  const struct {
    float x, y;
    bool out;
  } cases[] = {{8.2f, 200, false}, {7.8f, 200, true}, {631.8f, 200, false}, {632.2f, 200, true},
               {300, 8.2f, false}, {300, 7.8f, true}, {300, 471.8f, false}, {300, 472.2f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    layOut(c.x, c.y);
    var(kMessage) = 0;
    Step();
    EXPECT_EQ(var(kMessage) == 1 && var(kMessageTimer) == 119, c.out);
  }
}

TEST_F(Golf, OutOfBoundsCostsTheStrokeAndPutsTheBallBackForTheLastTenUpdates) {
  layOut(40, 240);
  var(kPower) = 24;
  var(kAim) = 90;  // the dot to the right: the ball leaves to the left
  headless::SetKey(kFire, true);
  Step();
  headless::SetKey(kFire, false);
  int steps = 0;
  while (var(kMessageTimer) == 0 && steps < 100) {
    Step();
    steps++;
  }
  ASSERT_EQ(var(kMessage), 1);
  EXPECT_EQ(var(kStrokesLeft), 3);
  EXPECT_EQ(var(kStrokeX), 40);
  while (var(kMessageTimer) >= 11) Step();
  EXPECT_LT(rec(0, kX), 8);
  Step();  // the timer drops to 9: back on the stroke position
  EXPECT_EQ(var(kMessageTimer), 9);
  EXPECT_EQ(rec(0, kX), 40);
  EXPECT_EQ(rec(0, kY), 240);
  Step(9);
  EXPECT_EQ(var(kMessageTimer), 0);
  EXPECT_EQ(var(kStrokesLeft), 3) << "no refund";
  EXPECT_EQ(app->m_Score, 0);
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// Soak: strike toward the cup now and then, so holes are sunk and strokes run out.
// ---------------------------------------------------------------------------------------------

// The soak's random stretches may leave pad buttons, the stick or the mouse held.
void ReleaseAllButArrowsAndFire() {
  for (int key : {13, int{'Z'}, int{'X'}, int{'C'}, 256, 257, 258, 259, 264, 265, 266, 267, 1})
    headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
}

void SteerG(c_MyApp& app, uint32_t& rng) {
  auto& v = app.m_GameVar;
  const float toCup = std::atan2(v[11] - v[1], -(v[12] - v[2])) * kDeg;
  const float wanted = toCup + 180;  // the dot sits opposite the way the ball should go
  const float turn = std::remainder(wanted - v[kAim], 360.0f);
  ReleaseAllButArrowsAndFire();
  headless::SetKey(kLeft, turn < -10);
  headless::SetKey(kRight, turn > 10);
  headless::SetKey(kUp, SoakNext(rng) % 3 == 0);
  headless::SetKey(kDown, SoakNext(rng) % 4 == 0);
  headless::SetKey(kFire, std::fabs(turn) < 25 && SoakNext(rng) % 2 == 0);
}

// Later holes, and now and then a hole with a single stroke left.
void JumpG(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 3 == 1) {
    app.m_GameVar[kHolesPlayed] = 8 + SoakNext(rng) % 4;
    app.p_Golf_MakeCourse();
  }
  if (start % 3 != 2) app.m_GameVar[kStrokesLeft] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"G_Golf", 7, SteerG, JumpG});
