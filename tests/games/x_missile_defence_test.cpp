// Game X, missile defence, played on the headless backend: the waves it lays out, the launcher and
// its rounds, missiles landing on towers and on the launcher, chained blasts, the bonus between
// waves and the end of the game once no tower stands.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameX = 24;
constexpr int kCrossX = 1, kCrossY = 2, kFireLatch = 12, kLaneHeight = 20, kLaneState = 30, kAmmo = 55,
              kWaveEndTimer = 66, kBannerTimer = 67, kWave = 93, kSkyKey = 300;
constexpr int kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kTargetX = 5, kTargetY = 6, kChain = 9;
constexpr int kFire = 32;

class MissileDefence : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameX);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& missile(int r, int slot) { return app->m_Store[10 * r + slot]; }
  float& shot(int r, int slot) { return app->m_Obj[10 * r + slot]; }
  // Holds every missile of the wave back, so a test sees only the ones it sets up.
  void quietSky() {
    for (int r = 0; r <= 100; r++) missile(r, kState) = 100000;
  }
  // A missile one step from landing in lane k.
  void missileAboutToLand(int r, int lane) {
    missile(r, kState) = 1;
    missile(r, kTargetX) = std::trunc(W / 2 + 100 * static_cast<float>(lane));
    missile(r, kTargetY) = H - 32;
    missile(r, kX) = missile(r, kTargetX) - 2;
    missile(r, kY) = missile(r, kTargetY) - 12;
    missile(r, kVX) = 0;
    missile(r, kVY) = 10;
  }
  void flyingMissileAt(int r, float x, float y) {
    missile(r, kState) = 1;
    missile(r, kX) = x;
    missile(r, kY) = y;
    missile(r, kVX) = missile(r, kVY) = 0;
    missile(r, kTargetX) = missile(r, kTargetY) = -5000;
  }
  int shotsFlying() {
    int n = 0;
    for (int r = 0; r <= 100; r++)
      if (shot(r, kState) == 1) n++;
    return n;
  }
};

// ---------------------------------------------------------------------------------------------
// Setting up
// ---------------------------------------------------------------------------------------------

TEST_F(MissileDefence, FirstWaveStartsWithFullAmmoStandingTowersAndASortedSkyline) {
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(var(kWave), 1);
  EXPECT_EQ(var(kAmmo), 25);
  EXPECT_EQ(var(kBannerTimer), 120);
  EXPECT_FLOAT_EQ(var(kCrossX), W / 2);
  for (int k = -2; k <= 2; k++) {
    EXPECT_EQ(var(kLaneState + k), 1) << k;
    EXPECT_GE(var(kLaneHeight + k), 64);
    EXPECT_LE(var(kLaneHeight + k), 128);
  }
  for (int i = 0; i + 1 < 100; i++) EXPECT_GE(var(kSkyKey + i), var(kSkyKey + i + 1)) << i;
  EXPECT_GT(var(kSkyKey + 0), var(kSkyKey + 99));
}

// The gaps between launches narrow with every wave down to their floors; the flights shorten to
// 150 updates at most.
TEST_F(MissileDefence, WavesGetDenserAndFasterDownToTheirLimits) {
  struct Case {
    int wave;
    float minGap, maxGap, shortestFlight;
  } const cases[] = {
      {1, 56, 133, 275}, {7, 32, 91, 150}, {8, 30, 84, 150}, {10, 30, 70, 150}, {14, 30, 70, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    var(kWave) = static_cast<float>(c.wave - 1);
    app->p_Xplode_Start();
    ASSERT_EQ(var(kWave), c.wave);
    EXPECT_EQ(missile(0, kState), 120);
    float longest = 0, widest = 0, narrowest = 1e9f;
    for (int r = 0; r < 100; r++) {
      const float gap = missile(r + 1, kState) - missile(r, kState);
      EXPECT_GE(gap, c.minGap);
      EXPECT_LE(gap, c.maxGap);
      widest = std::max(widest, gap);
      narrowest = std::min(narrowest, gap);
      EXPECT_EQ(missile(r, kY), -128);
      EXPECT_EQ(missile(r, kTargetY), H - 32);
      const float flight = (missile(r, kTargetY) - missile(r, kY)) / missile(r, kVY);
      EXPECT_GE(flight, c.shortestFlight - 0.01f);
      longest = std::max(longest, flight);
    }
    // A hundred gaps spread over the whole range, so both of its ends are reached.
    EXPECT_GE(widest, c.maxGap - 5);
    EXPECT_LE(narrowest, c.minGap + 5);
    if (c.wave >= 14) {
      EXPECT_NEAR(longest, 150, 0.01f);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The launcher
// ---------------------------------------------------------------------------------------------

// The crosshair is a faint large cross turned an eighth clockwise under a small sharp one.
TEST_F(MissileDefence, TheCrosshairIsAFaintTurnedCrossUnderASharpOne) {
  quietSky();
  Step();
  int faint = -1, sharp = -1;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 0 || entry(k, 6) != 55) continue;
    if (entry(k, 7) == 0.25f) faint = k;
    if (entry(k, 7) == 1) sharp = k;
  }
  ASSERT_GE(faint, 0);
  ASSERT_GE(sharp, 0);
  EXPECT_EQ(entry(faint, 3), -45) << "the draw state keeps turns negated";
  EXPECT_EQ(entry(faint, 4), 1);
  EXPECT_EQ(entry(sharp, 3), 0);
  EXPECT_EQ(entry(sharp, 4), 0.5f);
}

TEST_F(MissileDefence, HeldFireShootsOnceAndEachNewPressShootsAgain) {
  quietSky();
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  Step(5);
  EXPECT_EQ(shotsFlying(), 1);
  EXPECT_EQ(var(kAmmo), 24);
  EXPECT_EQ(played(15), 1);
  headless::SetKey(kFire, false);
  Step();
  EXPECT_EQ(var(kFireLatch), 0);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(shotsFlying(), 2);
  EXPECT_EQ(var(kAmmo), 23);
}

TEST_F(MissileDefence, ShotsFlyFromTheLauncherToTheCrosshairAndBurstThere) {
  quietSky();
  var(kCrossX) = W / 2 + 120;
  var(kCrossY) = H / 2;
  headless::SetKey(kFire, true);
  Step();
  int r = -1;
  for (int i = 0; i <= 100; i++)
    if (shot(i, kState) == 1) r = i;
  ASSERT_GE(r, 0);
  EXPECT_FLOAT_EQ(shot(r, kChain), 1);
  EXPECT_NEAR(std::hypot(shot(r, kVX), shot(r, kVY)), 8, 1e-4);
  // Heading for the crosshair: right and up.
  EXPECT_GT(shot(r, kVX), 0);
  EXPECT_LT(shot(r, kVY), 0);
  EXPECT_NEAR(shot(r, kVX) / shot(r, kVY), 120 / -(H - 16 - H / 2), 1e-4);
  headless::SetKey(kFire, false);
  for (int i = 0; i < 200 && shot(r, kState) == 1; i++) Step();
  EXPECT_GT(shot(r, kState), 1);  // a blast now
  EXPECT_NEAR(shot(r, kX), W / 2 + 120, 8);
  EXPECT_NEAR(shot(r, kY), H / 2, 8);
  EXPECT_EQ(played(17), 1);
}

TEST_F(MissileDefence, NoRoundsNoShot) {
  quietSky();
  var(kAmmo) = 0;
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  Step(3);
  EXPECT_EQ(shotsFlying(), 0);
  EXPECT_EQ(var(kAmmo), 0);
  EXPECT_EQ(played(15), 0);
}

// ---------------------------------------------------------------------------------------------
// Missiles landing
// ---------------------------------------------------------------------------------------------

TEST_F(MissileDefence, LandingMissilesCostTwoRoundsAndSinkOnlyAStandingTower) {
  struct Case {
    const char* what;
    int lane;
    float laneStateBefore, laneStateAfter;
  } const cases[] = {
      {"standing tower", -1, 1, 2}, {"far tower", 2, 1, 2}, {"sinking tower", 1, 2, 2},
      {"gone tower", -2, 0, 0},     {"launcher", 0, 1, 2},  // marked, but the launcher never sinks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quietSky();
    var(kLaneState + c.lane) = c.laneStateBefore;
    var(kLaneHeight + c.lane) = 100;
    var(kAmmo) = 10;
    headless::SoundTrace().clear();
    missileAboutToLand(3, c.lane);
    Step();
    EXPECT_EQ(missile(3, kState), -180);  // the landing blast starts
    EXPECT_EQ(var(kAmmo), 8);
    EXPECT_EQ(var(kLaneState + c.lane), c.laneStateAfter);
    for (int k : {-2, -1, 1, 2}) {
      if (k != c.lane) {
        EXPECT_EQ(var(kLaneState + k), 1) << k;
      }
    }
    EXPECT_EQ(played(7), 1);
    EXPECT_EQ(played(12), 1);
    for (int k = -2; k <= 2; k++) var(kLaneState + k) = 1;
  }
}

TEST_F(MissileDefence, AMissileLandsOnlyWithinEightOfItsTargetAcrossAndDown) {
  struct Case {
    float dx, dy;
    bool lands;
  } const cases[] = {
      {7.9f, 7.9f, true}, {-7.9f, -7.9f, true}, {8, 0, false}, {0, -8, false}, {-8.1f, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    quietSky();
    missileAboutToLand(3, 1);
    missile(3, kVY) = 0;
    missile(3, kX) = missile(3, kTargetX) + c.dx;
    missile(3, kY) = missile(3, kTargetY) + c.dy;
    Step();
    EXPECT_EQ(missile(3, kState), c.lands ? -180 : 1);
  }
}

TEST_F(MissileDefence, RoundsNeverShowBelowZero) {
  quietSky();
  var(kAmmo) = 1;
  missileAboutToLand(3, 0);
  Step();
  EXPECT_EQ(var(kAmmo), 0);
}

// On a screen whose middle has a fraction, a missile for the rightmost lane still hits its tower.
TEST_F(MissileDefence, ALandingFindsItsLaneOnAnyScreenWidth) {
  bb_Zandrolux_jscrw = 853.33f;
  W = bb_Zandrolux_jscrw;
  for (int lane : {-2, -1, 1, 2}) {
    SCOPED_TRACE(lane);
    quietSky();
    for (int k = -2; k <= 2; k++) var(kLaneState + k) = 1;
    missileAboutToLand(4, lane);
    app->p_Game_Xplode();
    for (int k = -2; k <= 2; k++) EXPECT_EQ(var(kLaneState + k), k == lane ? 2 : 1) << k;
  }
}

TEST_F(MissileDefence, ASinkingTowerGoesUnderAndIsGone) {
  quietSky();
  var(kLaneState + 2) = 2;
  var(kLaneHeight + 2) = -120;
  Step(5);
  EXPECT_EQ(var(kLaneState + 2), 0);
}

// ---------------------------------------------------------------------------------------------
// Blasts
// ---------------------------------------------------------------------------------------------

TEST_F(MissileDefence, OneBlastDowningThreeMissilesScoresTenTwentyForty) {
  quietSky();
  shot(7, kState) = 60;  // a blast of radius about 55
  shot(7, kX) = 300;
  shot(7, kY) = 200;
  shot(7, kChain) = 1;
  flyingMissileAt(0, 300 + 40, 200);
  flyingMissileAt(5, 300, 200 - 40);
  flyingMissileAt(25, 300 - 30, 200 + 30);
  flyingMissileAt(26, 300, 200);      // beyond the records a blast looks at
  flyingMissileAt(6, 300 + 80, 200);  // outside the blast
  app->m_Score = 0;
  Step();
  EXPECT_EQ(missile(0, kState), 0);
  EXPECT_EQ(missile(5, kState), 0);
  EXPECT_EQ(missile(25, kState), 0);
  EXPECT_EQ(missile(26, kState), 1);
  EXPECT_EQ(missile(6, kState), 1);
  EXPECT_EQ(shot(7, kChain), 8);
  EXPECT_EQ(app->m_Score, 10 + 20 + 40);
}

TEST_F(MissileDefence, ABlastGrowsThenShrinksAndFreesItsRecord) {
  quietSky();
  shot(4, kState) = 20;
  float widest = 0;
  int updates = 0;
  while (shot(4, kState) != 0 && updates < 200) {
    Step();
    widest = std::max(widest, shot(4, 3));
    updates++;
  }
  EXPECT_NEAR(widest, 64, 0.1f);
  EXPECT_EQ(updates, 107);  // from 20 past 179 in steps of 1.5
}

// ---------------------------------------------------------------------------------------------
// Between waves and the end
// ---------------------------------------------------------------------------------------------

TEST_F(MissileDefence, ACleanWaveEarnsItsBonusAndBringsTheNext) {
  for (int r = 0; r < 20; r++) missile(r, kState) = 0;
  var(kAmmo) = 7;
  var(kLaneState - 2) = 0;  // three towers left
  app->m_Score = 100;
  Step(60);
  EXPECT_EQ(played(95), 1);
  Step(60);
  EXPECT_EQ(var(kWave), 1);
  Step();
  EXPECT_EQ(var(kWave), 2);
  EXPECT_EQ(app->m_Score, 100 + 5 * 7 + 25 * 3);
  EXPECT_EQ(var(kAmmo), 25);
  EXPECT_EQ(app->m_GameOver, 0);
}

TEST_F(MissileDefence, WithNoTowerLeftTheWaveHurriesAndTheGameEndsAfter121Updates) {
  for (int k : {-2, -1, 1, 2}) var(kLaneState + k) = 0;
  quietSky();
  missile(0, kState) = 41;  // a countdown: four steps an update now
  Step(10);
  EXPECT_EQ(missile(0, kState), 1);
  for (int r = 0; r < 20; r++) missile(r, kState) = 0;
  Step(60);
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(played(95), 0);
  Step(60);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_GE(app->m_GameOver, 1);
  EXPECT_EQ(var(kWave), 1);
}

// Played through: a wave left alone wrecks the towers and ends the game, and the game returns to
// the menu with its score recorded.
TEST_F(MissileDefence, AnUndefendedCityFallsAndTheGameEnds) {
  int updates = 0;
  while (app->m_Mode == 10 && updates < 20000) {
    Step();
    updates++;
  }
  EXPECT_NE(app->m_Mode, 10);
  for (int k : {-2, -1, 1, 2}) EXPECT_NE(var(kLaneState + k), 1);
}

// Soak steering: chase the lowest flying missile with the crosshair and fire when it is close.
void SteerMissileDefence(c_MyApp& app, uint32_t& rng) {
  float tx = app.m_GameVar[kCrossX], ty = app.m_GameVar[kCrossY], lowest = -1000;
  for (int r = 0; r < 20; r++) {
    const float* m = &app.m_Store[10 * r];
    if (m[kState] == 1 && m[kY] > lowest && m[kY] > 0) {
      lowest = m[kY];
      tx = m[kX] + 30 * m[kVX];
      ty = m[kY] + 30 * m[kVY];
    }
  }
  const float x = app.m_GameVar[kCrossX], y = app.m_GameVar[kCrossY];
  headless::SetKey(37, x > tx + 12);
  headless::SetKey(39, x < tx - 12);
  headless::SetKey(38, y > ty + 12);
  headless::SetKey(40, y < ty - 12);
  headless::SetKey(kFire, std::fabs(x - tx) < 30 && std::fabs(y - ty) < 30 && SoakNext(rng) % 2 == 0);
}

// Some runs start in a late wave; some with only one tower left.
void JumpMissileDefence(c_MyApp& app, uint32_t&, int start) {
  if (start % 3 == 1) {
    app.m_GameVar[kWave] = 12;
    app.p_Xplode_Start();
  }
  if (start % 3 == 2)
    for (int k : {-2, -1, 1}) app.m_GameVar[kLaneState + k] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"X_MissileDefence", kGameX, SteerMissileDefence, JumpMissileDefence});
