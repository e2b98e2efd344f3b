// Game C, rolling path, played on the headless backend: the path the walker carves, the ball's
// start and its weighty steering, painting tiles, the exit, the circling guards, rolling off the
// edge and the fade-out after the end.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameC = 3;
constexpr int kBallX = 1, kBallY = 2, kVelX = 3, kVelY = 4, kSteerX = 13, kSteerY = 14, kStartLatch = 15,
              kWalkLength = 26;
constexpr int kFloor = 0, kGuardAngle = 5, kGuardTurn = 6, kGuardSpin = 7, kGuardMarker = 8,
              kGuardSpinSpeed = 9;

float& Tile(c_MyApp& app, int x, int y, int slot) {
  return app.m_Store[5000 * y + 10 * x + slot];
}

class RollingPath : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    UseFakeSounds();
    StartGame(kGameC);
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& tile(int x, int y, int slot) { return Tile(*app, x, y, slot); }
  // An empty grid with a painted, guard-free square of floor over columns and rows lo..hi.
  void flatField(int lo, int hi) {
    app->m_Store.fill(0.0f);
    for (int x = lo; x <= hi; x++)
      for (int y = lo; y <= hi; y++) tile(x, y, kFloor) = 3;
  }
  void putBall(float x, float y) {
    var(kBallX) = x;
    var(kBallY) = y;
    var(kVelX) = var(kVelY) = var(kSteerX) = var(kSteerY) = 0;
    var(kStartLatch) = 0;
  }
  int drawsOf(int n) {
    int count = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) >= 0 && static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6)) == n)
        count++;
    return count;
  }
  // Alpha of the ball's own green disc in the latest picture, -1 when it is not there.
  float ballAlpha() {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == kDrawOval && entry(k, 4) == 8 && entry(k, 10) == 100 && entry(k, 11) == 255)
        return entry(k, 7);
    return -1;
  }
};

// ---------------------------------------------------------------------------------------------
// The path
// ---------------------------------------------------------------------------------------------

// Whatever the dice say: floors 1, 2 or 4 only, inside the border band, the exit on the path, the
// ball on a tile outside the square around the exit, and no guard near the ball.
TEST_F(RollingPath, EveryPathStartsTheBallFarFromTheExitAndClearOfGuards) {
  for (int seed : {1, 77, 4242, 90001, 123456}) {
    SetSeed(seed);
    SCOPED_TRACE(seed);
    const float lengthBefore = var(kWalkLength);
    app->p_Q_Builder();
    EXPECT_EQ(var(kWalkLength), lengthBefore + 50);
    const int bx = static_cast<int>(var(kBallX)) / 32, by = static_cast<int>(var(kBallY)) / 32;
    EXPECT_EQ(var(kBallX), 32.0f * bx);
    EXPECT_EQ(var(kBallY), 32.0f * by);
    // Two steps from the end the walker is outside the square of 30 around the exit; the ball
    // rests one step further on, so at worst one tile back inside it.
    EXPECT_GE(std::max(std::abs(bx - 200), std::abs(by - 200)), 29) << bx << "," << by;
    EXPECT_NE(tile(bx, by, kFloor), 0);
    EXPECT_NE(tile(200, 200, kFloor), 0);
    EXPECT_EQ(var(kStartLatch), 1);
    EXPECT_EQ(var(kVelX), 0);
    EXPECT_EQ(var(kSteerY), 0);
    int floors = 0, guards = 0;
    for (int y = 0; y <= 450; y++)
      for (int x = 0; x <= 450; x++) {
        const float f = tile(x, y, kFloor), m = tile(x, y, kGuardMarker);
        if (f == 0) continue;
        floors++;
        ASSERT_TRUE(f == 1 || f == 2 || f == 4) << f;
        ASSERT_TRUE(x >= 4 && x <= 446 && y >= 4 && y <= 446) << x << "," << y;
        ASSERT_TRUE(m >= 0 && m <= 50 && m == std::floor(m)) << m;
        const float turn = std::fabs(tile(x, y, kGuardTurn));
        ASSERT_TRUE(turn >= 0.5f && turn <= 2.5f) << turn;
        if (m == 1) {
          guards++;
          EXPECT_TRUE(std::abs(x - bx) > 7 || std::abs(y - by) > 7) << "guard at " << x << "," << y;
        }
      }
    EXPECT_GT(floors, 100);
    EXPECT_GT(guards, 0);
  }
}

// A walk too short to leave the square around the exit repeats its third-last step until the
// walker is 30 tiles out on one axis; the ball then rests one step on: 31 out when the walker
// keeps going, 30 when it turns aside, 29 when it turns back, never nearer or further.
TEST_F(RollingPath, AShortWalkIsStretchedJustOutOfTheSquareAroundTheExit) {
  int nearest = 1000, furthest = 0, straightOn = 0;
  for (int seed = 1; seed <= 40; seed++) {
    SetSeed(seed);
    var(kWalkLength) = 4;
    app->p_Q_Builder();
    const int bx = static_cast<int>(var(kBallX)) / 32, by = static_cast<int>(var(kBallY)) / 32;
    const int out = std::max(std::abs(bx - 200), std::abs(by - 200));
    nearest = std::min(nearest, out);
    furthest = std::max(furthest, out);
    straightOn += out == 31;
  }
  EXPECT_GE(nearest, 29);
  EXPECT_LE(furthest, 31);
  EXPECT_GT(straightOn, 20);
}

TEST_F(RollingPath, AWalkIntoTheBorderBandStopsFillingThere) {
  SetSeed(5);
  var(kWalkLength) = 4000;  // far longer than the grid is wide
  app->p_Q_Builder();
  int floors = 0;
  for (int y = 0; y <= 450; y++)
    for (int x = 0; x <= 450; x++)
      if (tile(x, y, kFloor) != 0) {
        floors++;
        ASSERT_TRUE(x >= 4 && x <= 446 && y >= 4 && y <= 446);
      }
  EXPECT_GT(floors, 1000);
  Step(5);  // and the game plays on at the far end
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// The ball
// ---------------------------------------------------------------------------------------------

TEST_F(RollingPath, AKeyHeldFromTheMenuDoesNotRollTheBallUntilTheStickIsCentredOnce) {
  const float x0 = var(kBallX), y0 = var(kBallY);
  headless::SetJoy(0, 0, 1, 0);
  Step(60);
  EXPECT_EQ(var(kBallX), x0);
  EXPECT_EQ(var(kBallY), y0);
  EXPECT_EQ(var(kStartLatch), 1);
  headless::SetJoy(0, 0, 0.24f, 0);  // off-centre but inside the dead band: counts as centred
  Step();
  EXPECT_EQ(var(kStartLatch), 0);
  headless::SetJoy(0, 0, 0, -1);  // down
  Step(30);
  EXPECT_EQ(var(kBallX), x0);
  EXPECT_GT(var(kBallY), y0);
}

TEST_F(RollingPath, FullSteeringReachesSpeedFourAndLettingGoGlidesToAStop) {
  flatField(220, 350);
  putBall(345 * 32, 300 * 32);
  headless::SetJoy(0, 0, -1, 0);  // left
  Step(300);
  EXPECT_EQ(var(kSteerX), -4);
  EXPECT_NEAR(var(kVelX), -4, 0.01f);
  EXPECT_EQ(var(kVelY), 0);
  const float x = var(kBallX);
  Step();
  EXPECT_NEAR(var(kBallX) - x, -4, 0.01f);

  headless::SetJoy(0, 0, 0, 0);
  Step(60);
  EXPECT_LT(var(kVelX), -0.5f) << "the ball glides on for a while";
  Step(300);
  EXPECT_EQ(var(kVelX), 0);
  EXPECT_EQ(var(kSteerX), 0);
  const float stop = var(kBallX);
  Step(10);
  EXPECT_EQ(var(kBallX), stop);
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(app->m_Score, 0) << "painted tiles score nothing";
}

// ---------------------------------------------------------------------------------------------
// Painting and the edge
// ---------------------------------------------------------------------------------------------

// A tile counts when the ball is less than 25 from its centre on both axes.
TEST_F(RollingPath, TilesUnderTheBallArePaintedOnceAndTheEdgeEndsTheGame) {
  const struct {
    float dx, dy;
    bool onTile;
  } cases[] = {{0, 0, true}, {24.9f, -24.9f, true}, {-24.9f, 10, true}, {25, 0, false}, {0, -25, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    app->m_Store.fill(0.0f);
    tile(300, 300, kFloor) = 2;
    putBall(300 * 32 + c.dx, 300 * 32 + c.dy);
    app->m_GameOver = 0;
    app->m_Score = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(tile(300, 300, kFloor), c.onTile ? 3 : 2);
    EXPECT_EQ(app->m_Score, c.onTile ? 1 : 0);
    EXPECT_EQ(app->m_GameOver >= 1, !c.onTile);
    EXPECT_EQ(played(12), c.onTile ? 0 : 1);
    if (c.onTile) {
      Step(3);
      EXPECT_EQ(app->m_Score, 1) << "a painted tile scores once";
      EXPECT_EQ(app->m_GameOver, 0);
    }
  }
}

TEST_F(RollingPath, RollingOffThePathEndsTheGameOnceAndTheBallFadesWhereItStopped) {
  app->m_Store.fill(0.0f);
  for (int x = 300; x <= 302; x++) tile(x, 300, kFloor) = 1;
  putBall(300 * 32, 300 * 32);
  headless::SetJoy(0, 0, 1, 0);
  int steps = 0;
  while (app->m_GameOver == 0 && steps < 300) {
    Step();
    steps++;
  }
  ASSERT_GE(app->m_GameOver, 1);
  EXPECT_GE(var(kBallX), 302 * 32 + 25);
  EXPECT_EQ(app->m_Score, 3);
  EXPECT_EQ(played(12), 1);
  const int counter = app->m_GameOver;
  const float x = var(kBallX);
  const float firstAlpha = ballAlpha();
  Step(20);
  EXPECT_EQ(app->m_GameOver, counter + 20);
  EXPECT_EQ(var(kBallX), x) << "the ball stops where it fell";
  EXPECT_LT(ballAlpha(), firstAlpha);
  EXPECT_EQ(played(12), 1);
  Step(40);
  EXPECT_EQ(ballAlpha(), 0);
}

// The window of tiles drawn around the ball stays inside the grid at both of its edges.
TEST_F(RollingPath, TheWindowOfTilesStaysInsideTheGrid) {
  const struct {
    float tileX, tileY;
    int drawn;
  } cases[] = {{300, 300, 33 * 33}, {3, 3, 33 * 33}, {0.5f, 440, 33 * 32}, {448, 448, 32 * 32}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tileX << "," << c.tileY);
    flatField(0, 450);
    putBall(32 * c.tileX, 32 * c.tileY);
    Step();
    EXPECT_EQ(drawsOf(122), c.drawn);
    EXPECT_EQ(app->m_GameOver, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The exit
// ---------------------------------------------------------------------------------------------

TEST_F(RollingPath, ReachingTheExitScores500AndBuildsALongerPathAtOnce) {
  const struct {
    float dx, dy;
    bool reached;
  } cases[] = {{39.9f, -39.9f, true}, {-39.9f, 0, true}, {40, 0, false}, {0, 40, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    app->m_Store.fill(0.0f);
    for (int x = 195; x <= 205; x++)
      for (int y = 195; y <= 205; y++) tile(x, y, kFloor) = 3;
    var(kWalkLength) = 100;
    putBall(200 * 32 + c.dx, 200 * 32 + c.dy);
    app->m_Score = 7;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_Score, c.reached ? 507 : 7);
    EXPECT_EQ(played(95), c.reached ? 1 : 0);
    EXPECT_EQ(var(kWalkLength), c.reached ? 150 : 100);
    EXPECT_EQ(app->m_GameOver, 0);
    if (c.reached) {
      EXPECT_TRUE(std::fabs(var(kBallX) - 6400) > 27 * 32 || std::fabs(var(kBallY) - 6400) > 27 * 32);
      EXPECT_EQ(var(kStartLatch), 1);
      EXPECT_EQ(tile(200, 200, kFloor) == 3, false) << "a fresh path is unpainted";
    }
  }
}

TEST_F(RollingPath, TheExitSpinsAtTripleSize) {
  app->m_Store.fill(0.0f);
  for (int x = 200; x <= 204; x++) tile(x, 200, kFloor) = 3;
  putBall(204 * 32, 200 * 32);
  // It turns clockwise a degree every four milliseconds: at 14640 it has turned ten whole turns
  // and 60 degrees more (stored negated, -3660).
  headless::SetMillisecs(14640 - 16);
  Step();
  ASSERT_EQ(Millisecs(), 14640);
  int found = 0;
  for (int k = 0; k < entries(); k++) {
    const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
    if (entry(k, 0) == 0 && n >= 8 && n <= 10) {
      found++;
      EXPECT_EQ(entry(k, 4), 3);
      EXPECT_EQ(n, 8 + (Millisecs() / 300) % 3);
      EXPECT_FLOAT_EQ(entry(k, 3), -static_cast<float>(Millisecs()) / 4);
    }
  }
  EXPECT_EQ(found, 1);
}

// ---------------------------------------------------------------------------------------------
// Guards
// ---------------------------------------------------------------------------------------------

// A guard stands 96 from its tile in the direction of its angle (0 straight up, 90 right) and
// catches the ball within 16 of it on both axes. It is drawn there over its shadow, turned by its
// own drawing angle: a growing angle turns it clockwise (the draw state stores turns negated).
TEST_F(RollingPath, AGuardCatchesTheBallWithin16OfItOnce) {
  const struct {
    float angle, dx, dy;  // the ball from the guard
    bool caught;
  } cases[] = {
      {90, 15.9f, -15.9f, true},  {90, -15.9f, 15.9f, true},  {90, 16, 0, false},    {90, 0, -16, false},
      {30, 15.9f, 15.9f, true},   {30, -15.9f, -15.9f, true}, {30, 0, 16.1f, false}, {30, -16.1f, 0, false},
      {225, 15.9f, -15.9f, true}, {225, 0, -16.1f, false},    {0, 0, 15.9f, true},   {180, 0, -15.9f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << ": " << c.dx << "," << c.dy);
    flatField(280, 320);
    tile(300, 300, kGuardMarker) = 1;
    tile(300, 300, kGuardAngle) = c.angle;
    tile(300, 300, kGuardTurn) = 0;
    tile(300, 300, kGuardSpin) = 55;
    tile(300, 300, kGuardSpinSpeed) = 5;
    const float a = c.angle * static_cast<float>(M_PI / 180);
    const float gx = 300 * 32 + 96 * std::sin(a), gy = 300 * 32 - 96 * std::cos(a);
    putBall(gx + c.dx, gy + c.dy);
    app->m_GameOver = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver >= 1, c.caught);
    int guards = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 1 && entry(k, 6) == 47) {  // graphic 111
        guards++;
        EXPECT_NEAR(entry(k, 1), gx - app->m_CamX, 1e-2);
        EXPECT_NEAR(entry(k, 2), gy - app->m_CamY, 1e-2);
        EXPECT_FLOAT_EQ(entry(k, 3), -60);  // drawing angle 55 + 5
        EXPECT_FLOAT_EQ(entry(k, 4), 1.5f);
      }
    EXPECT_EQ(guards, 1);
    Step(5);
    EXPECT_EQ(played(12), c.caught ? 1 : 0);
  }
}

TEST_F(RollingPath, OnlyAMarkerOfExactlyOneMakesAGuard) {
  flatField(280, 320);
  for (float marker : {0.0f, 2.0f, 50.0f}) {
    tile(300, 300, kGuardMarker) = marker;
    tile(300, 300, kGuardAngle) = 90;
    tile(300, 300, kGuardTurn) = 0;
    putBall(300 * 32 + 96, 300 * 32);
    Step();
    EXPECT_EQ(drawsOf(111), 0);
    EXPECT_EQ(app->m_GameOver, 0);
  }
}

TEST_F(RollingPath, GuardsCircleTheirTileEitherWayAndStayWithinAFullTurn) {
  flatField(280, 320);
  tile(300, 300, kGuardAngle) = 1;
  tile(300, 300, kGuardTurn) = -2.5f;
  tile(301, 300, kGuardAngle) = 359;
  tile(301, 300, kGuardTurn) = 2.5f;
  putBall(290 * 32, 290 * 32);
  Step();
  EXPECT_FLOAT_EQ(tile(300, 300, kGuardAngle), 358.5f);
  EXPECT_FLOAT_EQ(tile(301, 300, kGuardAngle), 1.5f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

namespace {

// Rolls gently toward floor that lies a few tiles ahead, picking a new heading now and then.
void SteerC(c_MyApp& app, uint32_t& rng) {
  static int heading = 0;
  if (SoakNext(rng) % 40 == 0 || heading == 0) {
    const int bx = static_cast<int>(app.m_GameVar[kBallX] / 32),
              by = static_cast<int>(app.m_GameVar[kBallY] / 32);
    const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    const int first = static_cast<int>(SoakNext(rng) % 4);
    heading = 0;
    for (int i = 0; i < 4 && heading == 0; i++) {
      const int d = (first + i) % 4;
      const int x = std::clamp(bx + 3 * dx[d], 0, 450), y = std::clamp(by + 3 * dy[d], 0, 450);
      if (Tile(app, x, y, kFloor) != 0) heading = d + 1;
    }
    if (heading == 0) heading = first + 1;
  }
  const float push = 0.3f + static_cast<float>(SoakNext(rng) % 40) / 100;
  const float jx[] = {0, push, 0, -push}, jy[] = {push, 0, -push, 0};
  headless::SetJoy(0, 0, jx[heading - 1], jy[heading - 1]);
}

// Some runs begin on a long path of a later level; others with the ball rolling into the exit.
void JumpC(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 3 == 1) {
    app.m_GameVar[kWalkLength] = 50.0f + 50.0f * static_cast<float>(2 + SoakNext(rng) % 20);
    app.m_Score = 1500;
    app.p_Q_Builder();
  } else if (start % 3 == 2) {
    app.m_GameVar[kBallX] = 200 * 32 + 20;
    app.m_GameVar[kBallY] = 200 * 32;
  }
}

}  // namespace

ZX_SOAK_PLAN({"C_RollingPath", kGameC, SteerC, JumpC});
