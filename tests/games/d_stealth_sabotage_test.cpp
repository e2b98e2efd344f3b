// Game D, stealth sabotage, played on the headless backend: the level it lays out, the zoom-in
// intro, walking and the distance bonuses, walls, hiding, rigging devices and their blasts,
// searchlights and guards, and the end of the game.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameD = 4;
constexpr int kPlayerX = 1, kPlayerY = 2, kWalkPhase = 5, kVisibility = 6, kFacing = 7, kBonuses = 61,
              kTicks = 90, kZoom = 91, kInvulnerable = 98, kLives = 99, kLevel = 400;
constexpr int kType = 0, kPhase = 1, kPhaseSpeed = 2, kOffset = 3, kCounter = 4, kCounterStart = 5;
constexpr float kHide = 10, kHideLit = 11, kWalled = 20, kWalledLit = 21, kGuarded = 22;

class DarkNinja : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameD);
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& post(int k, int slot) { return app->m_Store[10 * k + slot]; }
  // The stick as a pad gives it: x right, y down (the pad's own y axis points up).
  void hold(float x, float y) { headless::SetJoy(0, 0, x, -y); }

  // Straight into play: the intro over, the camera on the ninja, and every post emptied so that
  // only the posts a test sets up can see or block.
  void skipIntro() {
    var(kTicks) = 200;
    var(kZoom) = 1;
    app->m_CamX = app->m_CamTargetX = var(kPlayerX) - bb_Zandrolux_jscrw / 2;
    app->m_CamY = app->m_CamTargetY = -0.75f * bb_Zandrolux_jscrh;
    for (int k = 0; k <= 10; k++) post(k, kType) = 0;
  }
  // The ninja at x, as plain to see as `visibility`, with three lives and no protection left.
  void standExposed(float x, float visibility = 1) {
    var(kPlayerX) = x;
    var(kVisibility) = visibility;
    var(kLives) = 3;
    var(kInvulnerable) = 0;
  }
  void setPost(int k, float type, float offset, float phase = 0, float speed = 0) {
    post(k, kType) = type;
    post(k, kOffset) = offset;
    post(k, kPhase) = phase;
    post(k, kPhaseSpeed) = speed;
    post(k, kCounter) = post(k, kCounterStart) = -50;
  }
  // Draw-list entries of the ninja (graphics 64..70, sheet 1 frames 0..6).
  int ninjaEntry() {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 1 && entry(k, 6) >= 0 && entry(k, 6) <= 6) return k;
    return -1;
  }
};

// ---------------------------------------------------------------------------------------------
// The level
// ---------------------------------------------------------------------------------------------

// The first two levels open with a hiding place, a walled device, a hiding place and a walled
// device; the rest of every level is drawn from the full set.
TEST_F(DarkNinja, FirstLevelsOpenGentlyAndEveryPostIsValid) {
  EXPECT_EQ(var(kLives), 3);
  EXPECT_EQ(var(kLevel), 0);
  EXPECT_EQ(var(kPlayerX), -128);
  EXPECT_EQ(var(kPlayerY), 0);
  EXPECT_EQ(var(kVisibility), 1);
  EXPECT_EQ(var(kFacing), 1);
  for (int seed : {3, 77, 4242, 90001}) {
    SetSeed(seed);
    SCOPED_TRACE(seed);
    for (int level = 1; level <= 3; level++) {
      var(kLevel) = level == 3 ? 1 : 0;  // levels 1 and 2 are both built with the counter at 1
      app->p_Dark_More();
      if (level < 3) {
        EXPECT_EQ(post(0, kType), kHide);
        EXPECT_EQ(post(1, kType), kWalled);
        EXPECT_EQ(post(2, kType), kHide);
        EXPECT_EQ(post(3, kType), kWalled);
      }
      for (int k = 0; k <= 10; k++) {
        const float t = post(k, kType);
        if (k % 2 == 0)
          EXPECT_TRUE(t == kHide || t == kHideLit) << k << ": " << t;
        else
          EXPECT_TRUE(t == kWalled || t == kWalledLit || t == kGuarded) << k << ": " << t;
        EXPECT_GE(post(k, kOffset), -32);
        EXPECT_LT(post(k, kOffset), 48);
        EXPECT_GE(post(k, kCounter), -90);
        EXPECT_LT(post(k, kCounter), -30);
        EXPECT_EQ(post(k, kCounter), post(k, kCounterStart));
        EXPECT_GE(post(k, kPhaseSpeed), 0.6f);
        EXPECT_LT(post(k, kPhaseSpeed), t == kGuarded ? 0.9f : 1.5f);
      }
      EXPECT_EQ(post(11, kType), 0);
      EXPECT_EQ(var(kZoom), 160);
    }
  }
}

// The first level waits 90 updates, then zooms in by 3 an update down to 1. Until then the ninja
// cannot move, rig or be hurt, and the scene stays invisible while the zoom is 39 or more.
TEST_F(DarkNinja, NothingHappensDuringTheIntro) {
  post(1, kOffset) = 0;
  var(kPlayerX) = 128;  // at the first device, walking right, then holding down
  hold(1, 0);
  const float counter = post(1, kCounter);
  int firstZoomStep = -1, firstPlay = -1;
  for (int u = 1; u <= 200 && firstPlay < 0; u++) {
    const float zoomBefore = var(kZoom);
    if (u == 100) {
      EXPECT_EQ(var(kPlayerX), 128);
      hold(0, 1);
    }
    Step();
    if (firstZoomStep < 0 && var(kZoom) < zoomBefore) firstZoomStep = u;
    if (var(kZoom) < 2) firstPlay = u;
    if (var(kZoom) >= 39) {
      for (int k = 0; k < entries(); k++)
        if (entry(k, 0) == kDrawRect && entry(k, 4) == 8) {
          ASSERT_EQ(entry(k, 7), 0) << "wall shows in the dark";
        }
    }
    if (var(kZoom) >= 2) {
      ASSERT_EQ(post(1, kCounter), counter);
    }
  }
  EXPECT_EQ(firstZoomStep, 91);
  EXPECT_EQ(firstPlay, 91 + 52);
  EXPECT_EQ(var(kZoom), 1);
  EXPECT_EQ(var(kPlayerX), 128);
  EXPECT_EQ(post(1, kCounter), counter + 1) << "rigging starts in the update the zoom reaches 1";

  // Later levels zoom in at once.
  var(kPlayerX) = 1537;
  var(kBonuses) = 20;
  Step();
  EXPECT_EQ(var(kZoom), 160);
  Step();
  EXPECT_EQ(var(kZoom), 157);
}

// The intro ends once the zoom is below 2. At 2 a searchlight still finds the ninja, but costs no
// life; a blast next to him hurts nothing; holding up under a hiding place does not hide him. One
// zoom step later each of them counts.
TEST_F(DarkNinja, DuringTheIntroNoBeamOrBlastHurtsAndNobodyHides) {
  enum Hazard { kBeam, kBlast, kHiding };
  for (Hazard hazard : {kBeam, kBlast, kHiding}) {
    for (bool playing : {false, true}) {
      SCOPED_TRACE(testing::Message() << "hazard " << hazard << (playing ? " in play" : " in the intro"));
      skipIntro();
      var(kZoom) = playing ? 4 : 5;  // this update zooms in by 3, to 1 or to 2
      var(kPlayerX) = 0;             // under post 0, in the middle of the screen
      app->m_CamX = app->m_CamTargetX = -bb_Zandrolux_jscrw / 2;
      var(kLives) = 3;
      var(kInvulnerable) = 0;
      var(kVisibility) = 1;
      hold(0, 0);
      if (hazard == kBeam) setPost(0, kHideLit, 0, 0, 0);  // shining straight down on him
      if (hazard == kBlast) {
        setPost(1, kWalled, 0);
        post(1, kCounter) = 119.5f;  // goes off in this update, well within 200 of him
      }
      if (hazard == kHiding) {
        setPost(0, kHide, 0);
        hold(0, -1);
      }
      Step();
      ASSERT_EQ(var(kZoom), playing ? 1 : 2);
      if (hazard == kBeam) {
        bool seen = false;
        for (int k = 0; k < entries(); k++)
          if (entry(k, 0) == kDrawOval && entry(k, 4) == 32 && entry(k, 11) == 100) seen = true;
        EXPECT_TRUE(seen) << "the beam finds him either way";
      }
      if (hazard == kBlast) EXPECT_EQ(post(1, kType), 0) << "the device goes off either way";
      if (hazard == kHiding) {
        EXPECT_EQ(var(kVisibility), playing ? 0.95f : 1.0f);
      } else {
        EXPECT_EQ(var(kLives), playing ? 2 : 3);
        EXPECT_EQ(var(kInvulnerable), playing ? 119 : 0);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Walking, bonuses, the end of a level
// ---------------------------------------------------------------------------------------------

TEST_F(DarkNinja, WalkingEarnsFivePerPostAndTheEndOfTheLevelFifty) {
  skipIntro();
  struct {
    float x, bonuses;
    int score, bonusesAfter;
  } cases[] = {{63.9f, 0, 0, 0}, {64.1f, 0, 5, 1}, {191.9f, 1, 0, 1}, {192.2f, 1, 5, 2}};
  for (const auto& c : cases) {
    app->m_Score = 0;
    var(kPlayerX) = c.x;
    var(kBonuses) = c.bonuses;
    Step();
    EXPECT_EQ(app->m_Score, c.score) << c.x;
    EXPECT_EQ(var(kBonuses), c.bonusesAfter) << c.x;
  }

  // Walking: 3 units an update at full tilt, facing the way of the stick; held at -256.
  var(kPlayerX) = -250;
  hold(-1, 0);
  Step(5);
  EXPECT_EQ(var(kPlayerX), -256);
  EXPECT_EQ(var(kFacing), -1);
  hold(1, 0);
  Step();
  EXPECT_EQ(var(kPlayerX), -253);
  EXPECT_EQ(var(kFacing), 1);
  EXPECT_GT(var(kWalkPhase), 0);
  hold(0, 0);
  Step();
  EXPECT_EQ(var(kWalkPhase), 0);

  // Past x 1536 a new level begins, with 50 points and the hurt sound.
  app->m_Score = 0;
  var(kBonuses) = 20;
  var(kPlayerX) = 1536;
  Step();
  EXPECT_EQ(var(kLevel), 0);
  var(kPlayerX) = 1536.5f;
  headless::SoundTrace().clear();
  Step();
  EXPECT_EQ(app->m_Score, 50);
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_EQ(var(kPlayerX), -128);
  EXPECT_EQ(var(kBonuses), 0);
  EXPECT_EQ(var(kLives), 3);
}

// ---------------------------------------------------------------------------------------------
// Walls, hiding, devices
// ---------------------------------------------------------------------------------------------

TEST_F(DarkNinja, AWallStopsTheNinjaUntilItsDeviceBlowsUp) {
  skipIntro();
  setPost(1, kWalled, 10);  // wall at x 128 + 10 + 16 = 154
  var(kPlayerX) = 140;
  hold(1, 0);
  // The wall is checked before the walk, so a ninja pushing on it steps 3 in and is put back.
  for (int u = 0; u < 20; u++) {
    Step();
    ASSERT_LE(var(kPlayerX), 157);
  }
  EXPECT_EQ(var(kPlayerX), 157);
  hold(0, 0);
  Step();
  EXPECT_EQ(var(kPlayerX), 154);

  post(1, kCounter) = 119.5f;  // armed, one count from the blast
  var(kPlayerX) = -100;        // out of reach of the blast
  app->m_Score = 0;
  Step();
  EXPECT_EQ(post(1, kType), 0);
  EXPECT_EQ(played(7), 1);
  EXPECT_EQ(app->m_Score, 25);
  EXPECT_EQ(var(kLives), 3);
  var(kPlayerX) = 140;
  hold(1, 0);
  Step(20);
  EXPECT_GT(var(kPlayerX), 154);
}

// Holding up within 24 of a hiding place fades the ninja to 0.45 in 11 updates; letting go fades
// them back in.
TEST_F(DarkNinja, HoldingUpUnderAHidingPlaceFadesIntoTheShadow) {
  skipIntro();
  setPost(2, kHide, 0);
  for (float dx : {-23.9f, 23.9f, 24.1f, -24.1f}) {
    SCOPED_TRACE(dx);
    var(kVisibility) = 1;
    var(kPlayerX) = 256 + dx;  // post 2
    hold(0, -1);
    Step(10);
    if (std::fabs(dx) < 24) {
      EXPECT_NEAR(var(kVisibility), 0.5f, 1e-4f);
      Step();
      EXPECT_NEAR(var(kVisibility), 0.45f, 1e-4f);
      Step();
      EXPECT_EQ(var(kVisibility), 0.45f);
    } else {
      EXPECT_EQ(var(kVisibility), 1);
    }
    EXPECT_EQ(var(kPlayerX), 256 + dx) << "no walking while holding up";
  }
  hold(0, 0);
  Step();
  EXPECT_NEAR(var(kVisibility), 1, 1e-4f);
}

// Rigging takes the device's full count of held-down updates; letting go pauses it. Once armed,
// the device counts to 120 by itself.
TEST_F(DarkNinja, RiggingArmsTheDeviceAndItBlows120CountsLater) {
  skipIntro();
  setPost(1, kWalled, -20);  // device at x 108, its wall at 124
  post(1, kCounter) = post(1, kCounterStart) = -40.5f;
  var(kPlayerX) = 108 - 23.5f;
  hold(0, 1);
  Step(40);
  EXPECT_FLOAT_EQ(post(1, kCounter), -0.5f);
  EXPECT_EQ(played(6), 0);
  hold(0, 0);
  Step(10);
  EXPECT_FLOAT_EQ(post(1, kCounter), -0.5f) << "letting go pauses the count";
  hold(0, 1);
  Step();
  EXPECT_FLOAT_EQ(post(1, kCounter), 0.5f);
  EXPECT_EQ(played(6), 1);
  Step(5);  // still holding: it counts once per update, no faster
  EXPECT_FLOAT_EQ(post(1, kCounter), 5.5f);
  EXPECT_EQ(played(6), 1);

  hold(0, 0);
  var(kPlayerX) = -150;  // walk off out of the blast
  Step(114);
  EXPECT_FLOAT_EQ(post(1, kCounter), 119.5f);
  EXPECT_EQ(post(1, kType), kWalled);
  Step();
  EXPECT_EQ(post(1, kType), 0);
  EXPECT_EQ(played(7), 1);

  // A device 24 or more away is out of reach.
  setPost(3, kWalled, 0);
  var(kPlayerX) = 384 - 24;
  hold(0, 1);
  Step(5);
  EXPECT_EQ(post(3, kCounter), -50);
}

// A blast hurts a ninja within 200 of its post, unless hidden in the shadow or still protected.
TEST_F(DarkNinja, ABlastHurtsOnlyAVisibleNinjaWithin200) {
  skipIntro();
  struct {
    float dx, visibility, invulnerable;
    int livesLost;
  } cases[] = {
      {-199.5f, 1, 0, 1}, {-200.5f, 1, 0, 0}, {-199.5f, 0.75f, 0, 0}, {-100, 1, 2, 0}, {-100, 0.85f, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    setPost(3, kGuarded, 30, 0);  // guard looking right, away from the ninja
    post(3, kCounter) = 119.5f;
    var(kPlayerX) = 384 + c.dx;
    var(kVisibility) = c.visibility;
    var(kInvulnerable) = c.invulnerable;
    var(kLives) = 3;
    Step();
    EXPECT_EQ(post(3, kType), 0);
    EXPECT_EQ(var(kLives), 3 - c.livesLost);
    EXPECT_EQ(var(kInvulnerable), c.livesLost == 1 ? 119 : std::max(0.0f, c.invulnerable - 1));
  }
}

// ---------------------------------------------------------------------------------------------
// Being seen
// ---------------------------------------------------------------------------------------------

// A searchlight pointing straight down sees across about 29 units either side of its post;
// several points seeing the ninja in one update cost one life.
TEST_F(DarkNinja, ASearchlightCatchesAVisibleNinjaOnce) {
  skipIntro();
  struct {
    float dx, visibility;
    int lost;
  } cases[] = {{0, 1, 1}, {-29, 1, 1}, {29, 1, 1}, {-29.6f, 1, 0}, {29.6f, 1, 0}, {0, 0.75f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    setPost(2, kHideLit, 0, 0, 0);  // sweep held at straight down
    standExposed(256 + c.dx, c.visibility);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(var(kLives), 3 - c.lost);
    EXPECT_EQ(played(12), c.lost);
    bool redRing = false;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == kDrawOval && entry(k, 4) == 32 && entry(k, 10) == 255 && entry(k, 11) == 100)
        redRing = true;
    EXPECT_EQ(redRing, c.visibility > 0.8f && c.lost == 1);
  }
  // Protected for 120 updates, blinking, then caught again.
  standExposed(256);
  Step();
  int hidden = 0;
  for (int u = 0; u < 119; u++) {
    Step();
    const int k = ninjaEntry();
    ASSERT_GE(k, 0);
    if (entry(k, 7) == 0) hidden++;
  }
  EXPECT_EQ(var(kLives), 2);
  EXPECT_GT(hidden, 40);
  Step();
  EXPECT_EQ(var(kLives), 1);
}

// A guard looks the way he faces: a ninja in front of him is seen, one behind him is not.
TEST_F(DarkNinja, AGuardSeesOnlyWhatIsInFrontOfHim) {
  skipIntro();
  struct {
    float phase, dx;
    int lost;
  } cases[] = {{0, 50, 1}, {0, -50, 0}, {180, -50, 1}, {180, 50, 0}, {0, 94, 1}, {0, 96, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.dx);
    setPost(5, kGuarded, 0, c.phase, 0);  // the guard stands at 640 at phases 0 and 180
    standExposed(640 + c.dx);
    Step();
    EXPECT_EQ(var(kLives), 3 - c.lost);
  }
}

// A searchlight's beam is drawn turned the way it shines: half way up its sweep (phase 30) it
// is turned 27.5 degrees clockwise from straight down, so its light falls down and to the left,
// and only a ninja on that side is seen.
TEST_F(DarkNinja, ASearchlightIsDrawnPointingWhereItLooks) {
  skipIntro();
  struct {
    float phase, dx;
    int lost;
  } cases[] = {{30, -38, 1}, {30, 38, 0}, {210, 38, 1}, {210, -38, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.dx);
    setPost(2, kHideLit, 0, c.phase, 0);
    standExposed(256 + c.dx);
    Step();
    EXPECT_EQ(var(kLives), 3 - c.lost);
    const float angle = 55 * static_cast<float>(std::sin(c.phase * M_PI / 180));  // 27.5 or -27.5
    int beams = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 1 && entry(k, 6) == 7) {  // graphic 71
        beams++;
        // The draw state keeps turns negated: a negative stored value is a clockwise turn.
        EXPECT_NEAR(entry(k, 3), -angle, 1e-3);
      }
    EXPECT_EQ(beams, 1);
  }
}

// The guard paces to and fro; he faces the way he walks, leans into the walk by 32 cos(phase)
// degrees and turns his beam the same way.
TEST_F(DarkNinja, TheGuardLeansIntoHisWalkAndLooksAhead) {
  skipIntro();
  var(kPlayerX) = 0;  // far behind him, unseen
  app->m_CamX = app->m_CamTargetX = -bb_Zandrolux_jscrw / 2;
  for (float phase : {29.0f, 59.0f, 149.0f, 209.0f, 329.0f}) {
    SCOPED_TRACE(phase);
    setPost(5, kGuarded, 0, phase, 1);  // one degree an update: this update he is at phase + 1
    auto guard = [&]() {
      for (int k = 0; k < entries(); k++)
        if (entry(k, 0) == 1 && entry(k, 6) == 11) return k;  // graphic 75
      return -1;
    };
    Step();
    const int k = guard();
    ASSERT_GE(k, 0);
    const float x = entry(k, 1), lean = entry(k, 3), facing = entry(k, 4);
    float beam = 0;
    for (int b = 0; b < entries(); b++)
      if (entry(b, 0) == 1 && entry(b, 6) == 7) beam = entry(b, 3);
    Step();
    const float walk = entry(guard(), 1) - x;  // the camera stays put: the ninja does not move
    ASSERT_NE(walk, 0);
    EXPECT_NEAR(lean, -32 * std::cos((phase + 1) * M_PI / 180), 1e-3);
    // Stored negated: walking right he is turned clockwise (stored below 0), head first.
    EXPECT_EQ(lean<0, walk> 0);
    EXPECT_GT(std::fabs(lean), 10);
    EXPECT_EQ(facing > 0, walk > 0);
    // His beam at rest shines down; turned a quarter turn anticlockwise (stored 90) it shines right.
    EXPECT_EQ(beam, walk > 0 ? 90 : -90);
  }
}

TEST_F(DarkNinja, TheFourthHitEndsTheGameAndTheNinjaVanishes) {
  skipIntro();
  setPost(2, kHideLit, 0, 0, 0);
  var(kPlayerX) = 256;
  for (int lives : {2, 1, 0, -1}) {
    var(kInvulnerable) = 0;
    Step();
    EXPECT_EQ(var(kLives), lives);
    EXPECT_EQ(app->m_GameOver, lives < 0 ? 1 : 0);
  }
  Step();
  EXPECT_EQ(ninjaEntry(), -1);
  hold(1, 0);
  Step(10);
  EXPECT_EQ(var(kPlayerX), 256) << "no walking after the end";
}

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

// Walks right, and rigs the device of any wall in the way; now and then hides or dawdles.
void SteerD(c_MyApp& app, uint32_t& rng) {
  // Let go of whatever the random stretch left held that also steers (arrows, the d-pad, the
  // mouse as a touch stick): the pad's stick steers here.
  for (int key : {37, 38, 39, 40, 264, 265, 266, 267, 1}) headless::SetKey(key, false);
  const uint32_t r = SoakNext(rng) % 100;
  if (r < 10) {
    const uint32_t what = SoakNext(rng) % 3;
    headless::SetJoy(0, 0, 0, what == 0 ? 1.0f : (what == 1 ? -1.0f : 0.0f));
    return;
  }
  if (r < 40) return;  // keep doing whatever was chosen before
  const float x = app.m_GameVar[kPlayerX];
  for (int k = 0; k <= 10; k++) {
    const float type = app.m_Store[10 * k + kType];
    const float wall = 128.0f * static_cast<float>(k) + app.m_Store[10 * k + kOffset] + 16;
    if ((type == kWalled || type == kWalledLit) && x > wall - 8 && x <= wall + 3) {
      headless::SetJoy(0, 0, 0, -1);  // hold down at the device beside the wall
      return;
    }
  }
  headless::SetJoy(0, 0, 1, 0);
}

// Some starts begin on a later level, near its end, or on the last life.
void JumpD(c_MyApp& app, uint32_t& rng, int start) {
  auto& v = app.m_GameVar;
  if (start % 3 == 1) v[kLives] = 0;
  if (start % 3 == 2) {
    v[kLevel] = 4;
    v[kTicks] = 100;
    v[kPlayerX] = 1200 + static_cast<float>(SoakNext(rng) % 300);
    v[kBonuses] = 9;
    // The devices behind have gone off, taking their walls with them.
    for (int k = 0; 128.0f * static_cast<float>(k) < v[kPlayerX]; k++)
      if (app.m_Store[10 * k + kType] >= kWalled) app.m_Store[10 * k + kType] = 0;
  }
}

}  // namespace

ZX_SOAK_PLAN({"D_StealthSabotage", 4, SteerD, JumpD});
