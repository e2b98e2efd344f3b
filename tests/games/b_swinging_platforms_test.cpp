// Game B, swinging platforms, played on the headless backend: the chain it builds, riding and
// leaping, landings and their points, platforms left behind, the goal, the trail and falling out.
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kVelX = 3, kVelY = 4, kHeading = 5, kStanding = 10, kHighest = 12,
              kOffset = 15, kGoalCountdown = 16, kJumpLatch = 94, kPlatformCount = 95;
constexpr int kExists = 0, kAnchorX = 1, kAnchorY = 2, kRadius = 3, kTurn = 4, kAngle = 5, kSpeed = 6,
              kTilt = 7, kType = 9;
constexpr int kInUse = 0, kPuffY = 2, kPuffHeading = 5, kPuffAlpha = 7;
constexpr int kTrailTimer = 20;
constexpr int kFakeSound = 5000;  // sound slot n holds handle 5000 + n, so the trace names the sound
constexpr int kFire = 32;

class SwingingPlatforms : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(2);
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  // A fresh game in place of this one (only one application may be alive at a time).
  void restart() {
    app.reset();
    SetUp();
  }
  float& var(int i) { return app->m_GameVar[i]; }
  float& plat(int v, int slot) { return app->m_Store[10 * v + slot]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  int count() { return static_cast<int>(var(kPlatformCount)); }
  int played(int n) {
    int times = 0;
    for (const auto& c : headless::SoundTrace())
      if (c.op == "play" && c.a[0] == kFakeSound + n) times++;
    return times;
  }

  // Stops platform v at the top of its circle, so its centre is (x, y - radius) and stays there.
  void hang(int v, float x, float y) {
    plat(v, kAnchorX) = x;
    plat(v, kAnchorY) = y;
    plat(v, kAngle) = 0;
    plat(v, kSpeed) = 0;
  }
  float centreX(int v) { return plat(v, kAnchorX); }
  float centreY(int v) { return plat(v, kAnchorY) - plat(v, kRadius); }
  // Moves every other platform far up out of reach, so only the ones a test sets up can catch
  // the player (and a camera looking toward them never sees the player as fallen).
  void clearSkyExcept(int keep) {
    for (int v = 1; v <= count(); v++)
      if (v != keep) plat(v, kAnchorY) -= 100000;
  }
  void flyAt(float x, float y) {
    var(kStanding) = 0;
    var(kPlayerX) = x;
    var(kPlayerY) = y;
    var(kVelX) = var(kVelY) = 0;
  }
  // Rides a few updates with fire released, then presses it: the leap happens in that update.
  void leap() {
    headless::SetKey(kFire, false);
    Step(2);
    headless::SetKey(kFire, true);
    Step();
  }
  void holdCamera() {
    app->m_CamX = app->m_CamTargetX = 0;
    app->m_CamY = app->m_CamTargetY = 0;
  }
};

// ---------------------------------------------------------------------------------------------
// The chain
// ---------------------------------------------------------------------------------------------

TEST_F(SwingingPlatforms, StartsOnPlatformOneOfTen) {
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(count(), 10);
  EXPECT_EQ(var(kStanding), 1);
  EXPECT_EQ(var(kHighest), 1);
  EXPECT_EQ(var(kGoalCountdown), 120);
  EXPECT_EQ(var(kJumpLatch), 1);
  EXPECT_EQ(app->m_Score, 0);

  // The first update puts the rider on top of platform 1.
  Step();
  const float a = plat(1, kAngle);
  EXPECT_NEAR(var(kPlayerX), plat(1, kAnchorX) + plat(1, kRadius) * std::sin(a * M_PI / 180), 1e-3);
  EXPECT_NEAR(var(kPlayerY), plat(1, kAnchorY) - plat(1, kRadius) * std::cos(a * M_PI / 180) - 16, 1e-3);
}

// Whatever the dice say: circles of 60..160, neighbours never turning at nearly the same speed,
// gaps of 7 to 48 between circles, gentle steps in height, and one goal at the very end.
TEST_F(SwingingPlatforms, EveryChainIsWellFormed) {
  for (int seed : {1, 77, 4242, 90001, 123456}) {
    SCOPED_TRACE(seed);
    SetSeed(seed);
    var(kPlatformCount) = 40;
    app->p_Bobby_Build();
    ASSERT_EQ(count(), 50);
    EXPECT_EQ(plat(1, kAnchorX), 320);
    EXPECT_EQ(plat(1, kAnchorY), 0);
    for (int v = 1; v <= 50; v++) {
      SCOPED_TRACE(v);
      const float r = plat(v, kRadius);
      EXPECT_EQ(plat(v, kExists), 1);
      EXPECT_TRUE(r >= 60 && r <= 160 && std::fmod(r, 20) == 0) << r;
      EXPECT_TRUE(plat(v, kTurn) == 1 || plat(v, kTurn) == -1);
      EXPECT_TRUE(plat(v, kAngle) >= 0 && plat(v, kAngle) < 360);
      EXPECT_TRUE(plat(v, kSpeed) >= 0.6f && plat(v, kSpeed) < 1.3f);
      EXPECT_EQ(plat(v, kTilt), 0);
      EXPECT_EQ(plat(v, kType) == 2, v == 50);
      EXPECT_TRUE(plat(v, kType) >= 0 && plat(v, kType) <= 2);
      if (v > 1) {
        EXPECT_GT(std::fabs(plat(v, kSpeed) - plat(v - 1, kSpeed)), 0.3f);
        const float gap = plat(v, kAnchorX) - plat(v - 1, kAnchorX) - plat(v - 1, kRadius);
        EXPECT_TRUE(gap >= 7 && gap <= 48) << gap;
        const float rise = plat(v, kAnchorY) - plat(v - 1, kAnchorY);
        EXPECT_TRUE(rise >= -24 && rise <= 24 && rise == std::floor(rise)) << rise;
      }
    }
    EXPECT_EQ(plat(51, kExists), 0);
  }
}

TEST_F(SwingingPlatforms, ChainsStopGrowingAtAThousand) {
  var(kPlatformCount) = 995;
  app->p_Bobby_Build();
  EXPECT_EQ(count(), 1000);
  app->p_Bobby_Build();
  EXPECT_EQ(count(), 1000);
  EXPECT_EQ(plat(1000, kType), 2);
  EXPECT_LT(plat(999, kType), 2);
  EXPECT_EQ(plat(1001, kExists), 0);

  // Every one of the thousand turns, and the thousandth is a goal that can be reached.
  float before[1001];
  for (int v = 1; v <= 1000; v++) before[v] = plat(v, kAngle);
  hang(1000, -90000, -500);  // left of the chain, where nothing else can catch the rider
  before[1000] = 0;
  flyAt(centreX(1000), centreY(1000) - 8);
  app->m_CamX = app->m_CamTargetX = -90000 - 256;
  app->m_CamY = app->m_CamTargetY = centreY(1000) - 240;
  Step();
  for (int v = 1; v < 1000; v++) {
    const float turned = std::fmod(before[v] + plat(v, kSpeed) * plat(v, kTurn), 360.0f);
    ASSERT_FLOAT_EQ(plat(v, kAngle), turned) << "platform " << v;
  }
  EXPECT_EQ(var(kStanding), 1000);
  EXPECT_EQ(app->m_Score, 50 * 1000);
  EXPECT_EQ(played(95), 1);
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// Leaping
// ---------------------------------------------------------------------------------------------

TEST_F(SwingingPlatforms, FireHeldFromTheStartWaitsForARelease) {
  headless::SetKey(kFire, true);
  Step(5);
  EXPECT_EQ(var(kStanding), 1);
  EXPECT_EQ(played(2), 0);

  leap();
  EXPECT_EQ(var(kStanding), 0);
  EXPECT_EQ(played(2), 1);
  // The leap moves in the update it starts, and gravity has begun to pull.
  EXPECT_FLOAT_EQ(var(kVelX), 6);
  EXPECT_FLOAT_EQ(var(kVelY), -9 + 0.4f);
  EXPECT_NEAR(var(kHeading), std::atan2(-6.0, -9.0) * 180 / M_PI + 180, 1e-3);
  EXPECT_EQ(var(kJumpLatch), 1);

  // Still holding: no second leap in mid-air.
  Step(3);
  EXPECT_EQ(played(2), 1);
}

TEST_F(SwingingPlatforms, HoldingFireLeapsMuchFurtherThanATap) {
  clearSkyExcept(1);
  float startX = 0;
  auto travelled = [&](int heldFor) {
    leap();
    startX = var(kPlayerX) - 6;
    Step(heldFor - 1);
    headless::SetKey(kFire, false);
    Step(30 - heldFor);
    return var(kPlayerX) - startX;
  };
  const float tap = travelled(1);
  restart();
  clearSkyExcept(1);
  const float held = travelled(30);
  EXPECT_NEAR(held, 180, 1e-3);
  EXPECT_LT(tap, 17);  // 6 + 6, then 2.4, 0.96, ... as the forward speed drains
}

TEST_F(SwingingPlatforms, TheRiderStandsUprightAndFliesAlongItsPath) {
  clearSkyExcept(1);
  Step();
  EXPECT_EQ(var(kHeading), 0);
  leap();
  headless::SetKey(kFire, false);
  Step(9);
  // The heading follows the velocity the rider starts the update with.
  const double vx = var(kVelX), vy = var(kVelY);
  Step();
  EXPECT_NEAR(var(kHeading), std::atan2(-vx, vy) * 180 / M_PI + 180, 1e-3);
  // The drawn rider turns with it (graphic 5, slot 0 frame 5, at three quarters size).
  bool found = false;
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 0 && entry(k, 6) == 5) {
      found = true;
      EXPECT_FLOAT_EQ(entry(k, 3), -var(kHeading));  // the draw state keeps turns negated
      EXPECT_FLOAT_EQ(entry(k, 4), 0.75f);
    }
  EXPECT_TRUE(found);
}

// Off the axes the turn's sense shows: rising to the right (heading 60) the rider is turned 60
// degrees clockwise, hat first, and the puff he leaves is turned 30 degrees anticlockwise from
// lying flat, along the climb; falling to the right (heading 120) both turn the other way.
TEST_F(SwingingPlatforms, TheRiderAndHisTrailTurnTheWayHeFlies) {
  clearSkyExcept(1);
  holdCamera();
  for (float heading : {60.0f, 120.0f}) {
    SCOPED_TRACE(heading);
    for (int i = 0; i <= 50; i++) obj(i, kInUse) = 0;
    flyAt(200, 200);
    const double a = heading * M_PI / 180;  // heading a flies along (sin a, -cos a)
    var(kVelX) = static_cast<float>(10 * std::sin(a));
    var(kVelY) = static_cast<float>(-10 * std::cos(a));
    var(kTrailTimer) = 0;  // a puff leaves in this update
    Step();
    ASSERT_NEAR(var(kHeading), heading, 1e-3);
    ASSERT_NEAR(obj(0, kPuffHeading), heading, 1e-3);
    int rider = -1;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 0 && entry(k, 6) == 5) rider = k;
    ASSERT_GE(rider, 0);
    EXPECT_NEAR(entry(rider, 3), -heading, 1e-3);  // stored negated: below 0 is clockwise
    Step();
    int puffs = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 0 && entry(k, 6) == 6) {
        puffs++;
        EXPECT_NEAR(entry(k, 3), -(heading - 90), 1e-3);
      }
    EXPECT_EQ(puffs, 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Landing and points
// ---------------------------------------------------------------------------------------------

struct LandingCase {
  const char* name;
  float dx, dy;   // player from the platform centre, dy measured from 8 above it
  float highest;  // highest platform reached so far
  bool lands;
};

TEST_F(SwingingPlatforms, LandingNeedsANewPlatformRightUnderfoot) {
  const LandingCase cases[] = {
      {"dead centre", 0, 0, 1, true},
      {"near the left end", -47.5f, 0, 1, true},
      {"past the right end", 48, 0, 1, false},
      {"just above", 0, -11.5f, 1, true},
      {"too high", 0, -12, 1, false},
      {"too low", 0, 12, 1, false},
      {"the platform just left", 0, 0, 2, false},
      {"behind the highest", 0, 0, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    clearSkyExcept(2);
    plat(2, kType) = 0;
    hang(2, 500, 0);
    var(kHighest) = c.highest;
    flyAt(centreX(2) + c.dx, centreY(2) - 8 + c.dy);
    holdCamera();
    Step();
    EXPECT_EQ(var(kStanding) == 2, c.lands);
    EXPECT_EQ(played(9), c.lands ? 1 : 0);
    EXPECT_EQ(app->m_Score, c.lands ? 10 : 0);
    if (c.lands) {
      EXPECT_EQ(var(kHighest), 2);
      EXPECT_FLOAT_EQ(var(kOffset), c.dx);
      // From the next update the rider is carried at the same spot along the platform.
      Step();
      EXPECT_FLOAT_EQ(var(kPlayerX), centreX(2) + c.dx);
      EXPECT_FLOAT_EQ(var(kPlayerY), centreY(2) - 16);
    }
  }
}

TEST_F(SwingingPlatforms, PointsGrowWithTheNumberAndTheKindOfPlatform) {
  struct {
    int v;
    float type;
    int points;
  } const cases[] = {{2, 0, 10}, {4, 1, 60}, {7, 0, 35}, {9, 1, 135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    restart();
    clearSkyExcept(c.v);
    plat(c.v, kType) = c.type;
    hang(c.v, 500, 0);
    flyAt(centreX(c.v), centreY(c.v) - 8);
    holdCamera();
    Step();
    EXPECT_EQ(var(kStanding), c.v);
    EXPECT_EQ(app->m_Score, c.points);
  }
}

// Skipping ahead is allowed: the higher number scores at once and the skipped platforms flip away.
TEST_F(SwingingPlatforms, SkippedPlatformsTiltAwayBehindTheRider) {
  clearSkyExcept(5);
  plat(5, kType) = 0;
  hang(5, 500, 0);
  flyAt(centreX(5), centreY(5) - 8);
  holdCamera();
  Step();
  ASSERT_EQ(var(kStanding), 5);
  EXPECT_EQ(app->m_Score, 25);
  Step(12);
  for (int v = 1; v <= 4; v++) EXPECT_EQ(plat(v, kTilt), 180) << v;
  for (int v = 5; v <= 10; v++) EXPECT_EQ(plat(v, kTilt), 0) << v;

  // Platform 3 is behind now: the player falls straight through it.
  hang(3, 700, 0);
  flyAt(centreX(3), centreY(3) - 8);
  Step();
  EXPECT_EQ(var(kStanding), 0);
  EXPECT_EQ(app->m_Score, 25);
}

TEST_F(SwingingPlatforms, ThePlatformLeftBehindFlipsOverAndFades) {
  clearSkyExcept(1);
  leap();
  EXPECT_EQ(plat(1, kTilt), 0);  // it was still being ridden when the platforms moved
  Step();
  EXPECT_EQ(plat(1, kTilt), 16);
  int faded = 0, level = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 0 || entry(k, 6) > 2) continue;
    if (entry(k, 7) == 0.35f) faded++;
    if (entry(k, 7) == 1) level++;
  }
  EXPECT_EQ(faded, 3);  // platform 1, in three pieces
  EXPECT_GT(level, 0);
  // Each piece is turned the way the line through the three runs: the drawn image turns
  // counter-clockwise by its stored rotation, so its own x axis points along (cos r, -sin r).
  std::vector<int> pieces;
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 0 && entry(k, 6) <= 2 && entry(k, 7) == 0.35f) pieces.push_back(k);
  ASSERT_EQ(pieces.size(), 3u);
  const double r = entry(pieces[0], 3) * M_PI / 180;
  const double dx = entry(pieces[2], 1) - entry(pieces[1], 1), dy = entry(pieces[2], 2) - entry(pieces[1], 2);
  EXPECT_NE(entry(pieces[0], 3), 0);
  EXPECT_NEAR(dx * -std::sin(r) - dy * std::cos(r), 0, 1e-2);  // parallel
  EXPECT_GT(dx * std::cos(r) - dy * std::sin(r), 0);           // and the same way round
  Step(20);
  EXPECT_EQ(plat(1, kTilt), 180);
  EXPECT_EQ(plat(2, kTilt), 0);

  // A tilted platform ahead of the rider levels out again, 24 degrees an update.
  plat(4, kTilt) = 60;
  Step();
  EXPECT_EQ(plat(4, kTilt), 36);
  Step(2);
  EXPECT_EQ(plat(4, kTilt), 0);
}

// Far off to the side a platform is neither drawn nor landable, but keeps turning, and the one
// being ridden is always carried along.
TEST_F(SwingingPlatforms, PlatformsFarOffTheViewKeepTurningButCatchNobody) {
  clearSkyExcept(2);
  holdCamera();
  const float farX = bb_Zandrolux_jscrw + 600;
  hang(2, farX, 0);
  plat(2, kSpeed) = 1;
  plat(2, kTurn) = 1;
  flyAt(farX, -plat(2, kRadius) - 8);
  var(kVelY) = 0;
  Step();
  EXPECT_EQ(var(kStanding), 0);
  EXPECT_FLOAT_EQ(plat(2, kAngle), 1);

  restart();
  holdCamera();
  hang(2, farX, 0);
  var(kStanding) = 2;
  var(kHighest) = 2;
  var(kOffset) = 5;
  Step();
  EXPECT_FLOAT_EQ(var(kPlayerX), farX + 5);
  EXPECT_FLOAT_EQ(var(kPlayerY), centreY(2) - 16);
}

// ---------------------------------------------------------------------------------------------
// Camera, goal and falling
// ---------------------------------------------------------------------------------------------

TEST_F(SwingingPlatforms, TheCameraLooksFromTheRiddenPlatformTowardTheNext) {
  plat(3, kAnchorX) = 700;
  plat(3, kAnchorY) = -40;
  plat(4, kAnchorY) = -75;
  var(kStanding) = 3;
  var(kHighest) = 3;
  Step();
  EXPECT_EQ(app->m_CamTargetX, 700 - 256);
  EXPECT_EQ(app->m_CamTargetY, -40 + 17 - 240);  // half of 35, cut toward zero

  // The goal has nothing after it: the camera centres on the goal itself.
  plat(10, kAnchorX) = 2000;
  plat(10, kAnchorY) = -300;
  var(kStanding) = 10;
  var(kHighest) = 10;
  Step();
  EXPECT_EQ(app->m_CamTargetX, 2000 - 256);
  EXPECT_EQ(app->m_CamTargetY, -300 - 240);
}

TEST_F(SwingingPlatforms, TheGoalCelebratesThenBuildsALongerChain) {
  clearSkyExcept(10);
  hang(10, 500, 0);
  flyAt(centreX(10), centreY(10) - 8);
  holdCamera();
  headless::SetKey(kFire, true);
  Step();
  ASSERT_EQ(var(kStanding), 10);
  EXPECT_EQ(app->m_Score, 500);
  EXPECT_EQ(played(9), 1);
  EXPECT_EQ(played(95), 1);

  // Fire does nothing on the goal, held or pressed again.
  headless::SetKey(kFire, false);
  Step();
  headless::SetKey(kFire, true);
  Step(118);
  EXPECT_EQ(var(kStanding), 10);
  EXPECT_EQ(var(kGoalCountdown), 0);
  EXPECT_EQ(played(2), 0);
  EXPECT_EQ(played(95), 1);

  Step();  // 121 updates after the landing
  EXPECT_EQ(count(), 20);
  EXPECT_EQ(var(kStanding), 1);
  EXPECT_EQ(var(kHighest), 1);
  EXPECT_EQ(var(kGoalCountdown), 120);
  EXPECT_EQ(plat(20, kType), 2);
  EXPECT_EQ(app->m_Score, 500);

  // The held button does not throw the player off the new chain's first platform.
  Step(5);
  EXPECT_EQ(var(kStanding), 1);
  EXPECT_EQ(app->m_GameOver, 0);
}

TEST_F(SwingingPlatforms, ANewChainFarBelowAHighGoalIsNoFall) {
  clearSkyExcept(10);
  hang(10, 500, -3000);
  flyAt(centreX(10), centreY(10) - 8);
  app->m_CamY = app->m_CamTargetY = centreY(10) - 240;
  Step();
  ASSERT_EQ(var(kStanding), 10);
  Step(120);
  ASSERT_EQ(var(kStanding), 1);  // the new chain has started
  Step(5);
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(played(12), 0);
}

// The camera needs a few updates to glide back down from a high goal to the new chain. A leap
// taken at once is judged against the view the camera is heading for: the rider only falls out
// when really far below it.
TEST_F(SwingingPlatforms, ALeapWhileTheCameraGlidesBackFromAHighGoalIsNoFall) {
  for (const float rise : {450.0f, 900.0f}) {
    SCOPED_TRACE(rise);
    restart();
    clearSkyExcept(10);
    hang(10, 500, -rise + plat(10, kRadius));
    flyAt(centreX(10), centreY(10) - 8);
    app->m_CamY = app->m_CamTargetY = centreY(10) - 240;
    Step();
    ASSERT_EQ(var(kStanding), 10);
    Step(120);
    ASSERT_EQ(var(kStanding), 1);  // the new chain has started
    // Its first platform at the low point of its circle; the rest out of reach to the right,
    // at their own heights so the camera still looks their way.
    plat(1, kAnchorX) = 320;
    plat(1, kAnchorY) = 0;
    plat(1, kAngle) = 180;
    plat(1, kSpeed) = 0;
    for (int v = 2; v <= count(); v++) plat(v, kAnchorX) += 100000;
    Step();  // fire released: the jump latch opens
    headless::SetKey(kFire, true);
    Step();
    ASSERT_EQ(var(kStanding), 0);
    EXPECT_LT(app->m_CamY, app->m_CamTargetY - 100) << "the camera is still on its way down";
    headless::SetKey(kFire, false);
    Step(10);
    EXPECT_EQ(app->m_GameOver, 0);
    EXPECT_EQ(played(12), 0);
    // Missing every platform still ends the game once the rider is far below the view.
    int steps = 0;
    while (app->m_GameOver == 0 && steps < 300) {
      Step();
      steps++;
    }
    EXPECT_NE(app->m_GameOver, 0);
    EXPECT_GT(var(kPlayerY) - app->m_CamTargetY, 720);
  }
}

TEST_F(SwingingPlatforms, FallingFarBelowTheViewEndsTheGame) {
  struct {
    float belowView;
    bool over;
  } const cases[] = {{720, false}, {721, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.belowView);
    restart();
    clearSkyExcept(0);
    holdCamera();
    flyAt(100, c.belowView);
    Step();
    EXPECT_EQ(app->m_GameOver != 0, c.over);
    EXPECT_EQ(played(12), c.over ? 1 : 0);
  }
  // The fall sound plays once; the game keeps running under the game-over overlay.
  Step(20);
  EXPECT_EQ(played(12), 1);
  EXPECT_NE(app->m_GameOver, 0);
  EXPECT_EQ(app->m_Mode, 10);
}

// ---------------------------------------------------------------------------------------------
// The trail
// ---------------------------------------------------------------------------------------------

TEST_F(SwingingPlatforms, ALeapLeavesAPuffEveryThirdUpdateThatRisesAndFades) {
  clearSkyExcept(1);
  auto inUse = [&] {
    int n = 0;
    for (int i = 0; i <= 50; i++) n += obj(i, kInUse) != 0;
    return n;
  };
  leap();
  EXPECT_EQ(inUse(), 1);
  const float y0 = obj(0, kPuffY);
  Step(2);
  EXPECT_EQ(inUse(), 1);
  Step();
  EXPECT_EQ(inUse(), 2);
  EXPECT_NEAR(obj(0, kPuffY), y0 - 0.075f - 0.15f, 1e-4);
  EXPECT_NEAR(obj(0, kPuffAlpha), 1 - 3 * 0.02f, 1e-4);

  // A puff about to vanish is freed once it is too faint to see.
  obj(0, kPuffAlpha) = 0.03f;
  Step();
  EXPECT_NE(obj(0, kInUse), 0);
  Step();
  EXPECT_EQ(obj(0, kInUse), 0);
}

TEST_F(SwingingPlatforms, NoPuffIsLeftWhenAllTheirRecordsAreTaken) {
  clearSkyExcept(1);
  for (int i = 0; i <= 50; i++) {
    obj(i, kInUse) = 1;
    obj(i, kPuffAlpha) = 1;
  }
  leap();
  Step(6);
  for (int i = 0; i <= 50; i++) EXPECT_EQ(obj(i, kInUse), 1) << i;
  EXPECT_EQ(obj(51, kInUse), 0);  // never beyond the trail's own records
}

}  // namespace

namespace {

// Soak steering: fire pressed a third of the time, so the rider mixes long leaps, hops and waits.
void SteerPlatforms(c_MyApp&, uint32_t& rng) {
  headless::SetKey(32, SoakNext(rng) % 3 == 0);
}

// Every other run starts on a longer chain, as if a goal had been reached.
void JumpPlatforms(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) app.p_Bobby_Build();
}

}  // namespace

ZX_SOAK_PLAN({"B_SwingingPlatforms", 2, SteerPlatforms, JumpPlatforms});
