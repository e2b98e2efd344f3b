// Game L, delayed steering, played on the headless backend: the hazards along the run, the body
// following the ghost 24 updates behind, jumping, passing hazards for a combo, and the hit that
// ends the run.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kBodyX = 1, kBodyY = 2, kGhostX = 101, kGhostY = 102, kGhostVelY = 104, kGroundTimer = 107,
              kJumpLatch = 115, kNextBaseX = 201, kNextNumber = 202, kCombo = 300, kComboTimer = 301,
              kHighestPassed = 302;
constexpr int kKind = 0, kBaseX = 1, kPhase = 5, kPhaseSpeed = 6, kNumber = 9;
constexpr int kFire = 32, kLeft = 37, kRight = 39;

class DelayedSteering : public AppTest {
 protected:
  float W = 0, H = 0, G = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(12);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    G = H - 96;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& hazard(int k, int slot) { return app->m_Store[10 * k + slot]; }
  // The whole path, body to ghost, at one place.
  void placeRunner(float x, float y) {
    for (int j = 0; j <= 50; j++) {
      var(2 * j + 1) = x;
      var(2 * j + 2) = y;
    }
    var(kGhostVelY) = 0;
  }
  // Every hazard far ahead, numbered beyond reach of the tests.
  void clearHazards() {
    for (int k = 0; k < 10; k++) {
      hazard(k, kKind) = 1;
      hazard(k, kBaseX) = 20000 + 200 * k;
      hazard(k, kNumber) = 100 + k;
      hazard(k, kPhaseSpeed) = 0;
    }
  }
  void post(int k, float x, float number) {
    hazard(k, kKind) = 1;
    hazard(k, kBaseX) = x;
    hazard(k, kNumber) = number;
  }
  // The runner on the ground runs into a post and the game is over; the post is then taken far
  // away so nothing else touches the falling body.
  void hitRunner() {
    clearHazards();
    placeRunner(1000, G);
    post(0, 1010, 200);
    Step();
    ASSERT_EQ(app->m_GameOver, 1);
    hazard(0, kBaseX) = 5000;
  }
};

// ---------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------

TEST_F(DelayedSteering, TheRunStartsWithTenPostsAndTheRunnerAtTheStart) {
  float lastX = 200 - 181;
  for (int k = 0; k < 10; k++) {
    EXPECT_EQ(hazard(k, kKind), k + 1 < 7 ? 1 : hazard(k, kKind)) << "only posts among the first six";
    EXPECT_TRUE(hazard(k, kKind) == 1 || hazard(k, kKind) == 2);
    EXPECT_EQ(hazard(k, kNumber), k + 1);
    const float gap = hazard(k, kBaseX) - lastX;
    if (k == 0) EXPECT_EQ(hazard(k, kBaseX), 200);
    if (k > 0) EXPECT_TRUE(gap >= 128 && gap <= 180) << gap;
    const float speed = std::fabs(hazard(k, kPhaseSpeed));
    EXPECT_TRUE(speed >= 0.4f && speed < 2.0f);
    lastX = hazard(k, kBaseX);
  }
  EXPECT_EQ(var(kNextNumber), 11);
  for (int j = 0; j <= 50; j++) {
    EXPECT_EQ(var(2 * j + 1), 0);
    EXPECT_EQ(var(2 * j + 2), G);
  }
  EXPECT_EQ(var(kJumpLatch), 1);
  EXPECT_EQ(app->m_GameOver, 0);
}

TEST_F(DelayedSteering, HarderKindsJoinEverySevenHazards) {
  const struct {
    float number;
    int highest;
  } cases[] = {{6, 1}, {7, 2}, {13, 2}, {14, 3}, {21, 4}, {27, 4}, {28, 5}, {200, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    int seen = 0, negative = 0;
    for (int i = 0; i < 300; i++) {
      var(kNextNumber) = c.number;
      app->p_Lag_Plus(13);  // record 3
      const float kind = hazard(3, kKind);
      ASSERT_TRUE(kind >= 1 && kind <= c.highest && kind == std::floor(kind)) << kind;
      seen = std::max(seen, static_cast<int>(kind));
      if (hazard(3, kPhaseSpeed) < 0) negative++;
      EXPECT_EQ(hazard(3, kNumber), c.number);
    }
    EXPECT_EQ(seen, c.highest);
    EXPECT_TRUE(negative > 100 && negative < 200) << negative;
    EXPECT_EQ(var(kNextNumber), c.number + 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Ghost and body
// ---------------------------------------------------------------------------------------------

TEST_F(DelayedSteering, TheBodyFollowsTheGhostExactly24UpdatesLater) {
  clearHazards();
  std::vector<float> ghostX, ghostY;
  for (int i = 0; i < 80; i++) {
    headless::SetJoy(0, 0, i < 40 ? 1.0f : -0.5f, 0);
    headless::SetKey(kFire, i % 30 == 5);
    Step();
    ghostX.push_back(var(kGhostX));
    ghostY.push_back(var(kGhostY));
    if (i >= 24) {
      ASSERT_EQ(var(kBodyX), ghostX[i - 24]) << i;
      ASSERT_EQ(var(kBodyY), ghostY[i - 24]) << i;
    }
  }
  EXPECT_EQ(ghostX[39], 240);
  EXPECT_LT(*std::min_element(ghostY.begin(), ghostY.end()), G - 20) << "it jumped";
}

TEST_F(DelayedSteering, OnlyTheBodyCollidesTheGhostPassesThrough) {
  clearHazards();
  placeRunner(500, G);
  var(kGhostX) = 800;
  post(0, 800, 50);
  Step(10);
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(played(12), 0);
}

// ---------------------------------------------------------------------------------------------
// Jumping
// ---------------------------------------------------------------------------------------------

TEST_F(DelayedSteering, AJumpNeedsFireReleasedAndALandingWithinFourUpdates) {
  clearHazards();
  placeRunner(300, G);
  headless::SetKey(kFire, true);
  Step(5);
  EXPECT_EQ(var(kGhostY), G) << "fire held from the start does not jump";
  headless::SetKey(kFire, false);
  Step();
  headless::SetKey(kFire, true);
  Step();
  EXPECT_FLOAT_EQ(var(kGhostVelY), -7.35f);
  EXPECT_EQ(var(kJumpLatch), 1);

  // In the air, the grace after a landing counts down: a press with 1 left jumps, with 0 it does not.
  for (float timer : {1.0f, 0.0f}) {
    SCOPED_TRACE(timer);
    placeRunner(300, G - 150);
    var(kGroundTimer) = timer;
    var(kJumpLatch) = 0;
    Step();
    EXPECT_FLOAT_EQ(var(kGhostVelY), timer > 0 ? -7.35f : 0.65f);
  }
}

TEST_F(DelayedSteering, LettingGoOfFireWhileRisingMakesALowerArc) {
  clearHazards();
  auto peak = [&](int holdFor) {
    placeRunner(300, G);
    headless::SetKey(kFire, false);
    Step(2);
    float top = G;
    for (int i = 0; i < 60; i++) {
      headless::SetKey(kFire, i < holdFor);
      Step();
      top = std::min(top, var(kGhostY));
    }
    EXPECT_EQ(var(kGhostY), G) << "landed again";
    return top;
  };
  const float high = peak(60), low = peak(3);
  // Held: up 7.35, then 0.65 less every update for twelve updates.
  EXPECT_NEAR(G - high, 12 * 7.35f - 0.65f * 66, 1e-3);
  // Let go after three: from then on 1.4 less every update.
  EXPECT_NEAR(G - low, 7.35f + 6.7f + 6.05f + 4.65f + 3.25f + 1.85f + 0.45f, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Passing and the combo
// ---------------------------------------------------------------------------------------------

TEST_F(DelayedSteering, PassesWithin160UpdatesBuildACombo) {
  clearHazards();
  placeRunner(1000, G - 25);  // in the air, clear of the posts
  post(0, 1000 - 12.5f, 1);   // just passed
  post(1, 1000 - 11.5f, 2);   // not quite
  Step();
  EXPECT_EQ(var(kHighestPassed), 1);
  EXPECT_EQ(var(kCombo), 1);
  EXPECT_EQ(var(kComboTimer), 159);
  EXPECT_EQ(played(3), 1);
  EXPECT_EQ(app->m_GameOver, 0);
  post(0, 5000, 1);  // out of the way of the body as it comes down
  post(1, 5000, 2);

  post(2, 900, 2);  // the next one, 100 updates later: scores 2
  const int score = app->m_Score;
  Step(99);
  EXPECT_EQ(app->m_Score, score + 2);
  EXPECT_EQ(var(kCombo), 2);

  // A long gap: the combo runs out with sound 5 and the next pass scores 1 again.
  Step(61);
  EXPECT_EQ(var(kCombo), 2);
  Step();
  EXPECT_EQ(var(kCombo), 0);
  EXPECT_EQ(played(5), 1);
  Step(5);
  EXPECT_EQ(played(5), 1) << "once";
  post(3, 900, 3);
  Step();
  EXPECT_EQ(app->m_Score, score + 2 + 1);

  // A hazard numbered below the highest passed scores nothing.
  post(4, 900, 2);
  Step();
  EXPECT_EQ(app->m_Score, score + 3);
}

// ---------------------------------------------------------------------------------------------
// The hit
// ---------------------------------------------------------------------------------------------

TEST_F(DelayedSteering, AHazardWithin20OfTheBodyOnBothAxesEndsTheRun) {
  const struct {
    float dx, dy;
    bool hit;
  } cases[] = {{19.5f, 0, true},  {-19.5f, 0, true},  {20.5f, 0, false},     {-20.5f, 0, false},
               {6, -19.5f, true}, {6, -20.5f, false}, {-19.5f, -19.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    app->m_GameOver = 0;
    clearHazards();
    placeRunner(1000, G + c.dy);
    post(0, 1000 + c.dx, 200);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver >= 1, c.hit);
    EXPECT_EQ(played(12), c.hit ? 1 : 0);
  }
}

TEST_F(DelayedSteering, AfterTheHitTheRunnerHopsUpAndFallsAwayAndStopsSteering) {
  hitRunner();
  headless::SetJoy(0, 0, 1, 0);
  const float x = var(kGhostX);
  Step(14);
  EXPECT_LT(var(kBodyY), G - 90) << "up";
  EXPECT_EQ(var(kGhostX), x) << "no more steering";
  Step(30);
  const float y = var(kBodyY);
  Step();
  EXPECT_FLOAT_EQ(var(kBodyY), y + 12) << "falling away";
  EXPECT_EQ(played(12), 1);
}

// The falling runner somersaults forward, clockwise on the screen, 4 degrees an update: the
// drawing keeps turns negated, so at game-over count c both figures store -4 c.
TEST_F(DelayedSteering, TheHitRunnerSomersaultsForward) {
  hitRunner();
  Step(10);  // the tenth of these draws the runner at count 10
  ASSERT_EQ(app->m_GameOver, 11);
  int figures = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 1 || entry(k, 6) < 12 || entry(k, 6) > 14) continue;  // graphics 76 to 78
    figures++;
    EXPECT_FLOAT_EQ(entry(k, 3), -40);
  }
  EXPECT_EQ(figures, 2) << "the ghost and the body";
}

// Once hit, the body drifts on along its path, but whatever it passes no longer scores.
TEST_F(DelayedSteering, NothingPassedAfterTheHitScores) {
  hitRunner();
  const int score = app->m_Score;
  headless::SoundTrace().clear();
  post(1, 950, 300);  // well behind the body, numbered beyond every pass so far
  Step();
  EXPECT_EQ(app->m_Score, score);
  EXPECT_EQ(var(kHighestPassed), 0);
  EXPECT_EQ(var(kCombo), 0);
  EXPECT_EQ(played(3), 0);
}

TEST_F(DelayedSteering, HazardsFarBehindAreRecycledAheadWithTheNextNumber) {
  clearHazards();
  app->m_CamX = 2000;
  app->m_CamTargetX = 2000;
  placeRunner(2320, G);
  var(kNextBaseX) = 3000;
  var(kNextNumber) = 40;
  post(6, 2000 - 255, 300);  // just inside
  post(7, 2000 - 257, 301);  // just beyond
  hazard(6, kPhaseSpeed) = 0;
  hazard(7, kPhaseSpeed) = 0;
  Step();
  EXPECT_EQ(hazard(6, kNumber), 300);
  EXPECT_EQ(hazard(7, kNumber), 40);
  EXPECT_EQ(hazard(7, kBaseX), 3000);
  EXPECT_EQ(var(kNextNumber), 41);
  EXPECT_EQ(app->m_GameOver, 0);
}

// Each kind's place along its phase, checked through the hit on a body put exactly there.
TEST_F(DelayedSteering, EachKindMovesAlongItsOwnPath) {
  const float a = 30;  // phase after this update's step
  const float b = 90 * std::sin(a / 57.29578f);
  const struct {
    float kind, dx, dy;
  } cases[] = {{2, 0, -std::fabs(52 * std::cos(a / 57.29578f))},
               {3, 52 * std::sin(b / 57.29578f), 0},
               {4, 52 * std::sin(b / 57.29578f), -52 * std::cos(b / 57.29578f)},
               {5, 58 * std::sin(a / 57.29578f), -58 * std::cos(a / 57.29578f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    for (float miss : {0.0f, 25.0f}) {
      app->m_GameOver = 0;
      clearHazards();
      app->m_CamX = app->m_CamTargetX = 0;
      placeRunner(620 + c.dx, G + c.dy - miss);
      post(0, 620, 200);
      hazard(0, kKind) = c.kind;
      hazard(0, kPhase) = a - 1;
      hazard(0, kPhaseSpeed) = 1;
      Step();
      EXPECT_EQ(app->m_GameOver >= 1, miss == 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Soak: run right and jump as a hazard comes near the ghost.
// ---------------------------------------------------------------------------------------------

void SteerL(c_MyApp& app, uint32_t& rng) {
  for (int key : {13, int{'Z'}, int{'X'}, int{'C'}, 256, 257, 258, 259, 264, 265, 266, 267, 1})
    headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
  const float ghost = app.m_GameVar[kGhostX];
  bool near = false;
  for (int k = 0; k < 10; k++) {
    const float ahead = app.m_Store[10 * k + kBaseX] - ghost;
    if (ahead > 20 && ahead < 70) near = true;
  }
  headless::SetKey(kRight, SoakNext(rng) % 8 != 0);
  headless::SetKey(kLeft, false);
  headless::SetKey(kFire, near && SoakNext(rng) % 3 != 0);
}

// Some starts skip ahead to the later hazards.
void JumpL(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 0) return;
  app.m_GameVar[kNextNumber] = static_cast<float>(14 + SoakNext(rng) % 30);
  for (int k = 0; k < 10; k++) app.p_Lag_Plus(k);
}

}  // namespace

ZX_SOAK_PLAN({"L_DelayedSteering", 12, SteerL, JumpL});

namespace {

// The body, which hazards hit, glows so it reads on the night sky; the ghost has no glow and stays
// faint. The glow follows the body, not the ghost.
TEST_F(DelayedSteering, TheBodyGlowsAndTheGhostStaysFaint) {
  clearHazards();
  placeRunner(400, bb_Zandrolux_jscrh - 96);
  var(kGhostX) = 700;  // the ghost has run on ahead
  Step();
  const float bodyX = var(kBodyX) - app->m_CamX, bodyY = var(kBodyY) - app->m_CamY;
  const float ghostX = var(kGhostX) - app->m_CamX;
  int glows = 0, nearGhost = 0;
  float bodyAlpha = -1, ghostAlpha = -1;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == kDrawOval && entry(k, 10) == 255 && entry(k, 12) >= 140) {
      if (std::fabs(entry(k, 1) - bodyX) < 0.5f && std::fabs(entry(k, 2) - bodyY) < 0.5f) glows++;
      if (std::fabs(entry(k, 1) - ghostX) < 0.5f) nearGhost++;
    }
    if (entry(k, 0) == 1 && entry(k, 6) >= 12 && entry(k, 6) <= 14) {
      if (std::fabs(entry(k, 1) - bodyX) < 0.5f) bodyAlpha = entry(k, 7);
      if (std::fabs(entry(k, 1) - ghostX) < 0.5f) ghostAlpha = entry(k, 7);
    }
  }
  EXPECT_EQ(glows, 2);
  EXPECT_EQ(nearGhost, 0);
  EXPECT_FLOAT_EQ(bodyAlpha, 1);
  EXPECT_FLOAT_EQ(ghostAlpha, 0.3f);
}

}  // namespace
