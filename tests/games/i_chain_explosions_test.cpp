// Game I, chain explosions, played on the headless backend: the squares of a stage, the one shot,
// shards bursting squares, slow motion, and the judgement when the last shard has gone.
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kCursorX = 1, kCursorY = 2, kStanding = 5, kInFlight = 6, kFireLatch = 50, kFired = 51,
              kTimeScale = 100, kColourPhase = 121;
constexpr int kUp = 0, kTargetX = 1, kTargetY = 2;
constexpr int kFrame = 0, kX = 1, kY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kSpin = 6;
constexpr int kFire = 32, kRight = 39, kDown = 40;

class ChainExplosions : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(9);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& target(int t, int slot) { return app->m_Store[10 * t + slot]; }
  float& shard(int s, int slot) { return app->m_Obj[10 * s + slot]; }
  int bursts() { return played(7) + played(8) + played(9); }
  int shards() {
    int n = 0;
    for (int s = 0; s < 250; s++)
      if (shard(s, kFrame) != 0) n++;
    return n;
  }
  int standing() {
    int n = 0;
    for (int t = 0; t < 10; t++)
      if (target(t, kUp) == 1) n++;
    return n;
  }
  // Squares parked in a row along the top, out of every shard's way unless moved.
  void parkTargets() {
    for (int t = 0; t < 10; t++) {
      target(t, kUp) = 1;
      target(t, kTargetX) = 40 + 60 * t;
      target(t, kTargetY) = 32;
    }
  }
  // One still shard at (x, y).
  void placeShard(int s, float x, float y) {
    shard(s, kFrame) = 1;
    shard(s, kX) = x;
    shard(s, kY) = y;
    shard(s, kVelX) = 0;
    shard(s, kVelY) = 0;
    shard(s, kSpin) = 0;
  }
  void fired() {
    var(kFired) = 1;
    var(kFireLatch) = 1;
  }
};

// ---------------------------------------------------------------------------------------------
// A stage
// ---------------------------------------------------------------------------------------------

TEST_F(ChainExplosions, EveryStageSpreadsTenWholeNumberedSquaresApart) {
  EXPECT_EQ(var(kCursorX), W / 2);
  EXPECT_EQ(var(kCursorY), H / 2);
  EXPECT_EQ(var(kFired), 0);
  EXPECT_EQ(var(kStanding), 10);
  for (int seed : {5, 321, 8080, 99999}) {
    SetSeed(seed);
    app->p_I_Prepare();
    SCOPED_TRACE(seed);
    for (int t = 0; t < 10; t++) {
      const float x = target(t, kTargetX), y = target(t, kTargetY);
      EXPECT_EQ(target(t, kUp), 1);
      EXPECT_EQ(x, std::floor(x));
      EXPECT_TRUE(x >= 32 && x <= W - 32 && y >= 32 && y <= H - 32) << x << "," << y;
      for (int e = 0; e < t; e++)
        EXPECT_FALSE(std::fabs(x - target(e, kTargetX)) < 64 && std::fabs(y - target(e, kTargetY)) < 64);
    }
  }
}

TEST_F(ChainExplosions, TheCursorStopsSixteenFromTheEdges) {
  headless::SetKey(kRight, true);
  headless::SetKey(kDown, true);
  Step(200);
  EXPECT_EQ(var(kCursorX), W - 16);
  EXPECT_EQ(var(kCursorY), H - 16);
  EXPECT_EQ(var(kFired), 0);
}

// ---------------------------------------------------------------------------------------------
// The shot
// ---------------------------------------------------------------------------------------------

TEST_F(ChainExplosions, FireHeldFromTheStartDoesNotShootAndAFreshPressFiresOneFan) {
  parkTargets();
  headless::SetKey(kFire, true);
  Step(10);
  EXPECT_EQ(var(kFired), 0);
  EXPECT_EQ(shards(), 0);
  headless::SetKey(kFire, false);
  Step();
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kFired), 1);
  ASSERT_EQ(shards(), 7);
  EXPECT_EQ(bursts(), 1);
  // A fan from -45 to 45 degrees, each shard moved once at the slowed pace.
  for (int i = 0; i < 7; i++) {
    const float a = (15.0f * i - 45) / 57.29578f;
    EXPECT_NEAR(shard(i, kX), W / 2 + 5 * std::sin(a) * 0.21f, 1e-3) << i;
    EXPECT_NEAR(shard(i, kY), H / 2 - 5 * std::cos(a) * 0.21f, 1e-3) << i;
    EXPECT_TRUE(shard(i, kFrame) >= 1 && shard(i, kFrame) <= 250);
  }
  EXPECT_FLOAT_EQ(var(kTimeScale), 0.21f);
  // Released and pressed again: no second shot.
  headless::SetKey(kFire, false);
  Step();
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(bursts(), 1);
}

TEST_F(ChainExplosions, SlowMotionWearsOffOverEightyUpdates) {
  parkTargets();
  fired();
  placeShard(0, 300, 300);
  shard(0, kVelY) = -20;  // keeps one shard in the air so the stage goes on
  var(kTimeScale) = 0.2f;
  Step(78);
  EXPECT_LT(var(kTimeScale), 0.995f);
  Step(2);
  EXPECT_NEAR(var(kTimeScale), 1, 1e-4);
  Step();
  EXPECT_EQ(var(kTimeScale), 1);
}

// ---------------------------------------------------------------------------------------------
// Shards and squares
// ---------------------------------------------------------------------------------------------

// A shard bursts a square within 14 on both axes, off-centre and at the edge of its reach.
TEST_F(ChainExplosions, AShardBurstsASquareWithinFourteenOnBothAxes) {
  const struct {
    float dx, dy;
    bool bursts;
  } cases[] = {{13.8f, 0, true},  {-13.8f, 9, true},       {5, -13.8f, true},    {14.2f, 0, false},
               {0, 14.2f, false}, {-14.2f, -14.2f, false}, {13.8f, 14.2f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    app->p_I_Prepare();
    parkTargets();
    fired();
    target(4, kTargetX) = 300;
    target(4, kTargetY) = 250;
    placeShard(0, 300 + c.dx, 250 + c.dy);
    const int score = app->m_Score;
    Step();
    EXPECT_EQ(target(4, kUp) == 0, c.bursts);
    EXPECT_EQ(app->m_Score - score, c.bursts ? 5 : 0);
    EXPECT_EQ(shards(), c.bursts ? 6 : 1);
  }
}

TEST_F(ChainExplosions, OneShardBurstsOverlappingSquaresTogetherAndSlowsTime) {
  parkTargets();
  fired();
  target(2, kTargetX) = 300;
  target(2, kTargetY) = 250;
  target(3, kTargetX) = 310;
  target(3, kTargetY) = 258;
  placeShard(0, 305, 254);
  Step();
  EXPECT_EQ(target(2, kUp), 0);
  EXPECT_EQ(target(3, kUp), 0);
  EXPECT_EQ(app->m_Score, 10);
  EXPECT_EQ(bursts(), 2);
  EXPECT_EQ(shards(), 11);
  EXPECT_LE(var(kTimeScale), 0.21f);
  // A burst later keeps time slow.
  var(kTimeScale) = 0.6f;
  target(5, kTargetX) = 100;
  target(5, kTargetY) = 400;
  placeShard(40, 100, 400);
  Step();
  EXPECT_EQ(target(5, kUp), 0);
  EXPECT_LE(var(kTimeScale), 0.21f);
}

TEST_F(ChainExplosions, ShardsFallAwayBelowTheBottomButFlyOnSidewaysAndUpward) {
  parkTargets();
  fired();
  placeShard(0, -300, 200);
  shard(0, kVelY) = 0;
  placeShard(1, 300, -400);
  shard(1, kVelY) = 0;
  placeShard(2, 300, H + 31);
  shard(2, kVelY) = 1.2f;
  Step();
  EXPECT_EQ(shard(0, kFrame), 1) << "off to the side, still falling";
  EXPECT_EQ(shard(1, kFrame), 1) << "above the screen, still falling";
  EXPECT_EQ(shard(2, kFrame), 0) << "below the bottom edge";
  EXPECT_EQ(var(kInFlight), 3);
}

// A shard is drawn turned by its angle the way the drawing keeps turns, negated: angle a stores -a,
// so one spinning with a positive spin turns clockwise on the screen.
TEST_F(ChainExplosions, ShardsAreDrawnTurnedByTheirAngle) {
  parkTargets();
  fired();
  placeShard(0, 200, 200);
  shard(0, kAngle) = 20;
  shard(0, kSpin) = 10;
  Step();
  int drawn = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 96) continue;
    drawn++;
    EXPECT_FLOAT_EQ(entry(k, 3), -30);
  }
  EXPECT_EQ(drawn, 1);
}

// ---------------------------------------------------------------------------------------------
// Judgement
// ---------------------------------------------------------------------------------------------

TEST_F(ChainExplosions, TheStageIsJudgedByTheSquaresLeftOnceTheLastShardHasGone) {
  const struct {
    int left;
    int bonus;
    int extraSound;
    bool over;
  } cases[] = {{3, 25, 0, false}, {2, 50, 0, false}, {1, 150, 3, false}, {0, 500, 4, false}, {4, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    app->m_GameOver = 0;
    app->p_I_Prepare();
    parkTargets();
    for (int t = c.left; t < 10; t++) target(t, kUp) = 0;
    fired();
    // The last shard falls away this update; the judgement follows on the next one.
    placeShard(0, 600, H + 40);
    headless::SoundTrace().clear();
    const int score = app->m_Score;
    Step();
    EXPECT_EQ(var(kFired), 1);
    Step();
    EXPECT_EQ(app->m_Score - score, c.bonus);
    EXPECT_EQ(app->m_GameOver, c.over ? 1 : 0);
    EXPECT_EQ(played(12), c.over ? 1 : 0);
    EXPECT_EQ(played(95), c.over ? 0 : 1);
    if (c.extraSound != 0) EXPECT_EQ(played(c.extraSound), 1);
    if (!c.over) {
      EXPECT_EQ(var(kFired), 0) << "a new stage";
      EXPECT_EQ(standing(), 10);
      EXPECT_EQ(var(kFireLatch), 1);
    }
  }
}

TEST_F(ChainExplosions, AfterTheGameEndsItIsNotJudgedAgain) {
  parkTargets();
  fired();
  Step();
  ASSERT_EQ(app->m_GameOver, 1);
  Step(30);
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(app->m_Score, 0);
}

TEST_F(ChainExplosions, TheColourPhaseWrapsAndCyclesSlowerInSlowMotion) {
  parkTargets();
  fired();
  placeShard(0, 300, 300);
  shard(0, kVelY) = -50;
  var(kColourPhase) = 8.94f;
  Step();
  EXPECT_NEAR(var(kColourPhase), 8.99f, 1e-4);
  Step();
  EXPECT_EQ(var(kColourPhase), 0);
  var(kTimeScale) = 0.2f;
  Step();
  EXPECT_NEAR(var(kColourPhase), 0.05f * 0.21f, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Soak: aim at a square now and then, so chains start and stages are judged.
// ---------------------------------------------------------------------------------------------

void SteerI(c_MyApp& app, uint32_t& rng) {
  for (int key : {13, int{'Z'}, int{'X'}, int{'C'}, 256, 257, 258, 259, 264, 265, 266, 267, 1})
    headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
  auto& v = app.m_GameVar;
  const int t = static_cast<int>(SoakNext(rng) % 10);
  const float dx = app.m_Store[10 * t + kTargetX] - v[kCursorX];
  const float dy = app.m_Store[10 * t + kTargetY] - 40 - v[kCursorY];
  headless::SetKey(37, dx < -8);
  headless::SetKey(39, dx > 8);
  headless::SetKey(38, dy < -8);
  headless::SetKey(40, dy > 8);
  headless::SetKey(kFire, SoakNext(rng) % 40 == 0);
}

// Some starts begin a later stage, with a score already made.
void JumpI(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 1) app.m_Score = 25 * static_cast<int>(SoakNext(rng) % 20);
}

}  // namespace

ZX_SOAK_PLAN({"I_ChainExplosions", 9, SteerI, JumpI});
