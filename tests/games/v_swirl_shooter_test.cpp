// Game V, swirl shooter, played on the headless backend: foes arriving and circling into the
// whirlpool, the ship on its curve, firing and its pace, shooting foes, being hit, the blinking
// shield, full object records and the end of the game.
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameV = 22;
constexpr int kShipX = 1, kShipY = 2, kShotCool = 8, kNextShotCool = 9, kShield = 98, kLives = 99,
              kSpawnTimer = 300, kSpawnInterval = 301;
constexpr int kKind = 0, kX = 1, kY = 2, kSpin = 3, kVelX = 3, kVelY = 4, kFireTimer = 8;

class SwirlShooter : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameV);
    app->m_SfxLoadStep = 0;
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& obj(int i, int slot) { return app->m_Obj[10 * i + slot]; }
  // No foes arriving on their own while a test runs.
  void noSpawns() { var(kSpawnTimer) = 100000; }
  void foe(int i, float kind, float x, float y, float spin = 0, float fireTimer = 1000) {
    obj(i, kKind) = kind;
    obj(i, kX) = x;
    obj(i, kY) = y;
    obj(i, kSpin) = spin;
    obj(i, kFireTimer) = fireTimer;
  }
  void projectile(int i, float kind, float x, float y, float vx) {
    obj(i, kKind) = kind;
    obj(i, kX) = x;
    obj(i, kY) = y;
    obj(i, kVelX) = vx;
    obj(i, kVelY) = 0;
  }
  int count(float lo, float hi) {
    int n = 0;
    for (int i = 0; i <= 250; i++)
      if (obj(i, kKind) >= lo && obj(i, kKind) <= hi) n++;
    return n;
  }
};

TEST_F(SwirlShooter, StartsWithThreeLivesAShieldAndFiftySpecks) {
  EXPECT_EQ(var(kLives), 3);
  EXPECT_EQ(var(kShield), 60);
  EXPECT_EQ(var(kShipY), H / 2);
  EXPECT_EQ(var(kSpawnTimer), 60);
  EXPECT_EQ(var(kSpawnInterval), 60);
  EXPECT_EQ(var(kNextShotCool), 0);
  EXPECT_EQ(app->m_StarLast, 50);
  EXPECT_EQ(count(1, 250), 0);
}

// ---------------------------------------------------------------------------------------------
// Foes
// ---------------------------------------------------------------------------------------------

TEST_F(SwirlShooter, FoesArriveFromAboveOrTheLeftEverSoonerDownToEveryTwentyUpdates) {
  Step(60);
  EXPECT_EQ(count(1, 4), 0);
  Step();
  EXPECT_EQ(count(1, 4), 1);
  EXPECT_EQ(var(kSpawnTimer), 60);
  EXPECT_EQ(var(kSpawnInterval), 59);
  Step(60);
  EXPECT_EQ(count(1, 4), 1);
  Step();
  EXPECT_EQ(count(1, 4), 2);
  EXPECT_EQ(var(kSpawnInterval), 58);

  var(kSpawnInterval) = 20;
  var(kSpawnTimer) = 0;
  Step();
  EXPECT_EQ(var(kSpawnInterval), 20);

  for (int n = 0; n < 300; n++) {
    for (int i = 0; i <= 100; i++) obj(i, kKind) = 0;
    app->p_Vortex_Throw();
    ASSERT_EQ(count(1, 4), 1);
    const float x = obj(0, kX), y = obj(0, kY);
    EXPECT_TRUE(x < -32 || y < -32) << x << "," << y;
    EXPECT_TRUE(x >= -64 && x < W / 2 && y >= -64 && y < H / 2) << x << "," << y;
    EXPECT_TRUE(obj(0, kSpin) >= 0.4f && obj(0, kSpin) < 1.6f);
    EXPECT_TRUE(obj(0, kFireTimer) >= 32 && obj(0, kFireTimer) <= 128);
  }
}

// A foe turns about the centre by its own speed each update and slips one unit inward.
TEST_F(SwirlShooter, FoesCircleTheCentreAndSlipInward) {
  noSpawns();
  const float cx = W / 2, cy = H / 2;
  foe(5, 2, cx, cy - 200, 1.5f);  // straight above the centre
  Step();
  const float dx = obj(5, kX) - cx, dy = obj(5, kY) - cy;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 199, 0.01f);
  EXPECT_NEAR(std::atan2(dx, -dy) * 57.29578f, 1.5f, 0.01f);
}

// A foe's top faces the whirlpool: the art is turned clockwise by its angle round the centre
// plus 180, and the draw state keeps that turn negated. Off the vertical, a turn the wrong way
// round points the foe somewhere else.
TEST_F(SwirlShooter, FoesAreDrawnFacingTheCentre) {
  noSpawns();
  const float cx = W / 2, cy = H / 2;
  for (float a : {0.0f, 30.0f, 100.0f, 250.0f}) {
    SCOPED_TRACE(a);
    const float rad = a / 57.29578f;
    foe(5, 2, cx + 150 * std::sin(rad), cy - 150 * std::cos(rad));
    Step();
    int drawn = -1;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 34) drawn = k;
    ASSERT_GE(drawn, 0);
    EXPECT_NEAR(std::remainder(entry(drawn, 3) + (a + 180), 360.0f), 0, 0.01f) << entry(drawn, 3);
    obj(5, kKind) = 0;
  }
}

// The big swirl behind the pool turns clockwise with the clock, a degree every 150 ms.
TEST_F(SwirlShooter, TheBackdropSwirlTurnsClockwise) {
  noSpawns();
  headless::SetMillisecs(9000);
  for (int u = 0; u < 2; u++) {
    Step(10);
    const int swirl = lastEntryOf(99);
    ASSERT_GE(swirl, 0);
    EXPECT_FLOAT_EQ(entry(swirl, 3), -static_cast<float>(Millisecs()) / 150.0f);
  }
}

TEST_F(SwirlShooter, AFoeReachingTheCentreVanishesWithoutPoints) {
  noSpawns();
  const float cx = W / 2, cy = H / 2;
  const struct {
    float dx, dy;
    bool gone;
  } cases[] = {{5.9f, -5.9f, true}, {-5.9f, 5.9f, true}, {6.1f, 0, false}, {0, -6.1f, false}};
  for (const auto& c : cases) {
    foe(7, 3, cx + c.dx, cy + c.dy, 0);
    Step();
    EXPECT_EQ(obj(7, kKind) == 0, c.gone) << c.dx << "," << c.dy;
    obj(7, kKind) = 0;
  }
  EXPECT_EQ(app->m_Score, 0);
}

TEST_F(SwirlShooter, FoesFireBulletsToTheLeft) {
  noSpawns();
  foe(3, 1, 400, 100, 0, 0);
  Step();
  ASSERT_EQ(count(13, 13), 1);
  EXPECT_EQ(obj(0, kKind), 13);
  EXPECT_EQ(obj(0, kVelX), -4);
  EXPECT_NEAR(obj(0, kX), obj(3, kX) - 4, 0.01f) << "it flew once already";
  EXPECT_TRUE(obj(3, kFireTimer) >= 64 && obj(3, kFireTimer) <= 128);
}

// ---------------------------------------------------------------------------------------------
// The ship
// ---------------------------------------------------------------------------------------------

TEST_F(SwirlShooter, TheShipRidesACurveAlongTheLeftEdge) {
  noSpawns();
  headless::SetJoy(0, 0, 0, 1);  // the stick pushed right up
  Step(100);
  EXPECT_EQ(var(kShipY), 52);
  EXPECT_EQ(var(kShipX), 32);
  headless::SetJoy(0, 0, 0, -0.5f);  // half way down: 4 units per update
  Step();
  EXPECT_FLOAT_EQ(var(kShipY), 56);
  headless::SetJoy(0, 0, 0, 0);
  var(kShipY) = H / 2 + 100;
  Step();
  EXPECT_FLOAT_EQ(var(kShipX), 16 + 0.1f * 100);
  var(kShipY) = H / 2;
  Step();
  EXPECT_FLOAT_EQ(var(kShipX), 16);
}

// The ship cannot fire while its shield is up; held fire repeats ever more slowly: 1, 2, 3...
// updates apart once the shield drops when held from the start, 8, 9, 10 ... after letting go.
TEST_F(SwirlShooter, FiringWaitsForTheShieldAndSlowsWhenHeld) {
  noSpawns();
  auto shotUpdates = [&](int updates) {
    std::vector<int> out;
    for (int u = 0; u < updates; u++) {
      const int before = played(3);
      Step();
      if (played(3) > before) out.push_back(u);
    }
    return out;
  };
  headless::SetKey(32, true);
  EXPECT_EQ(shotUpdates(59), std::vector<int>{}) << "the shield is still up";
  EXPECT_EQ(shotUpdates(8), (std::vector<int>{0, 1, 2, 4, 7}));
  ASSERT_GT(count(11, 11), 0);
  for (int i = 0; i <= 100; i++) {
    if (obj(i, kKind) == 11) {
      EXPECT_EQ(obj(i, kVelX), 8);
    }
  }
  headless::SetKey(32, false);
  Step();
  EXPECT_EQ(var(kNextShotCool), 8);
  headless::SetKey(32, true);
  EXPECT_EQ(shotUpdates(30), (std::vector<int>{0, 8, 17, 27}));
}

// ---------------------------------------------------------------------------------------------
// Hits
// ---------------------------------------------------------------------------------------------

// One shot takes out every foe it overlaps (box of 12 each way) and is used up.
TEST_F(SwirlShooter, AShotDestroysEveryFoeItOverlaps) {
  noSpawns();
  // Foes well left of the centre, spinning 0, so each slips about one unit right first.
  const float y = H / 2;
  projectile(90, 11, 192, y, 8);  // reaches 200 this update
  foe(10, 1, 200 + 11.5f - 1, y + 11.5f, 0);
  foe(11, 4, 200 - 11.5f - 1, y - 11.5f, 0);
  foe(12, 2, 200 + 12.5f - 1, y, 0);
  foe(13, 3, 200 - 1, y + 12.5f, 0);
  Step();
  EXPECT_EQ(app->m_Score, 20);
  EXPECT_EQ(obj(10, kKind), 0);
  EXPECT_EQ(obj(11, kKind), 0);
  EXPECT_EQ(obj(12, kKind), 2);
  EXPECT_EQ(obj(13, kKind), 3);
  EXPECT_EQ(obj(90, kKind), 0);
  EXPECT_EQ(played(8) + played(9), 2);
}

TEST_F(SwirlShooter, BulletsHitOnlyWhenTheShieldIsDownAndTheFourthHitEndsTheGame) {
  noSpawns();
  var(kShield) = 0;
  Step();
  const float sx = var(kShipX), sy = var(kShipY);
  // Just outside the box: no hit.
  projectile(20, 13, sx + 16.5f + 4, sy, -4);
  projectile(21, 13, sx + 4, sy - 16.5f, -4);
  Step();
  EXPECT_EQ(var(kLives), 3);
  obj(20, kKind) = obj(21, kKind) = 0;

  const struct {
    float lives;
    int over;
  } hits[] = {{2, 0}, {1, 0}, {0, 0}, {-1, 1}};
  for (const auto& h : hits) {
    var(kShield) = 0;
    projectile(20, 13, sx + 15.5f + 4, sy + 15.5f, -4);
    projectile(21, 13, sx - 15.5f + 4, sy - 15.5f, -4);  // a second bullet finds the shield up
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(var(kLives), h.lives);
    EXPECT_EQ(app->m_GameOver, h.over);
    EXPECT_EQ(var(kShield), 120);
    EXPECT_EQ(obj(20, kKind), 0);
    EXPECT_EQ(obj(21, kKind), 13) << "the shield lets it pass";
    EXPECT_EQ(played(7), 1);
    obj(21, kKind) = 0;
  }
  // The end: the ship is gone and its shield stays as it was.
  Step(5);
  EXPECT_EQ(var(kShield), 120);
  for (int k = 0; k < entries(); k++) EXPECT_FALSE(entry(k, 0) == 2 && entry(k, 6) == 32) << "ship drawn";
}

// While the shield is up the ship blinks and beeps every half second.
TEST_F(SwirlShooter, TheShieldBlinksAndBeeps) {
  noSpawns();
  var(kShield) = 120;
  std::vector<int> beeps;
  for (int u = 0; u < 120; u++) {
    const int before = played(4);
    Step();
    if (played(4) > before) beeps.push_back(static_cast<int>(var(kShield)));
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 32) {
        EXPECT_FLOAT_EQ(entry(k, 7), std::fmod(var(kShield), 30.0f) > 15 ? 0.2f : 1.0f);
        EXPECT_EQ(entry(k, 3), -90) << "turned a quarter clockwise, to face right";
      }
  }
  EXPECT_EQ(beeps, (std::vector<int>{119, 105, 89, 75, 59, 45, 29, 15}));
  EXPECT_EQ(var(kShield), 0);
}

TEST_F(SwirlShooter, WithRecordsZeroToAHundredTakenNothingNewAppears) {
  for (int i = 0; i <= 100; i++) projectile(i, 11, -60, 10, 0);  // parked shots just on screen
  var(kShield) = 0;
  var(kSpawnTimer) = 0;
  foe(150, 1, 100, 100, 0, 0);  // a foe above record 100 that wants to fire
  headless::SetKey(32, true);
  Step();
  EXPECT_EQ(count(1, 4), 1);
  EXPECT_EQ(count(13, 13), 0);
  EXPECT_EQ(count(11, 11), 101);
  EXPECT_EQ(played(3), 0);
  for (int i = 101; i <= 250; i++) {
    if (i != 150) {
      EXPECT_EQ(obj(i, kKind), 0) << i;
    }
  }
}

// Steering: line up with the nearest foe's height and fire in bursts.
void SteerV(c_MyApp& app, uint32_t& rng) {
  const float y = app.m_GameVar[kShipY];
  float target = y, best = 1e9f;
  for (int i = 0; i <= 100; i++) {
    const float k = app.m_Obj[10 * i];
    if (k < 1 || k > 4) continue;
    const float x = app.m_Obj[10 * i + 1];
    if (x < best) {
      best = x;
      target = app.m_Obj[10 * i + 2];
    }
  }
  headless::SetKey(38, target < y - 6);
  headless::SetKey(40, target > y + 6);
  headless::SetKey(32, SoakNext(rng) % 4 != 0);
}

// Some starts begin late: foes come every twenty updates and only one life is left.
void JumpV(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) {
    app.m_GameVar[kSpawnInterval] = 20;
    app.m_GameVar[kLives] = 0;
  }
}

}  // namespace

ZX_SOAK_PLAN({"V_SwirlShooter", kGameV, SteerV, JumpV});
