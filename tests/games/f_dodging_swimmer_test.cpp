// Game F, dodging swimmer, played on the headless backend: swimming and its margins, the waves
// and their warnings, the hit that ends the game, and the frozen scene after it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kVelY = 4, kFacing = 7, kWaveTimer = 8, kWaveInterval = 9,
              kSurvived = 11, kStrokeLatch = 21;
constexpr int kGfx = 0, kX = 1, kY = 2, kVelX = 3, kVelYObj = 4, kAngle = 5, kSpin = 6;
constexpr int kLeft = 37, kRight = 39, kFire = 32;

class DodgingSwimmer : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(6);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  int objects() {
    int n = 0;
    for (int r = 0; r <= 100; r++) n += obj(r, kGfx) != 0;
    return n;
  }
  int particles() {
    int n = 0;
    for (int p = 0; p <= 250; p++) n += app->m_Particles[10 * p] != 0;
    return n;
  }
  // The swimmer's draw entry, or -1.
  int swimmerEntry() {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 0 && entry(k, 6) == 16) return k;
    return -1;
  }
  void place(int record, float x, float y, float vx, float vy) {
    obj(record, kGfx) = 130;
    obj(record, kX) = x;
    obj(record, kY) = y;
    obj(record, kVelX) = vx;
    obj(record, kVelYObj) = vy;
    obj(record, kAngle) = 0;
    obj(record, kSpin) = 0;
  }
  void noWaves() { var(kWaveTimer) = 100000; }
};

// ---------------------------------------------------------------------------------------------
// Swimming
// ---------------------------------------------------------------------------------------------

TEST_F(DodgingSwimmer, StartsMidScreenFacingRight) {
  EXPECT_EQ(var(kPlayerX), W / 2);
  EXPECT_EQ(var(kPlayerY), H / 2);
  EXPECT_EQ(var(kFacing), -1);
  EXPECT_EQ(var(kWaveTimer), 75);
  EXPECT_EQ(var(kWaveInterval), 75);
  Step();
  const int k = swimmerEntry();
  ASSERT_GE(k, 0);
  EXPECT_EQ(entry(k, 4), -1) << "drawn mirrored, so the art's left-facing swimmer faces right";
}

// The wave timer starts at 75 and only once it is below 0, in update 76, does the one-in-three
// chance of a wave begin. Over many games the first wave comes in update 76 in some and never
// earlier in any; after a wave the timer starts again from the interval, now 1.5 shorter.
TEST_F(DodgingSwimmer, TheFirstWaveComesInUpdate76AtTheEarliest) {
  int earliest = 1000, at76 = 0;
  for (int seed = 1; seed <= 24; seed++) {
    SCOPED_TRACE(seed);
    SetSeed(seed);
    StartGame(6);
    headless::SoundTrace().clear();
    int update = 0;
    while (played(7) == 0 && update < 400) {
      var(kPlayerY) = H / 2;  // keep afloat out of the way
      Step();
      update++;
    }
    ASSERT_EQ(played(7), 1);
    earliest = std::min(earliest, update);
    at76 += update == 76;
    EXPECT_EQ(var(kWaveInterval), 73.5f);
    EXPECT_EQ(var(kWaveTimer), 75);
    EXPECT_GT(objects(), 0);
  }
  EXPECT_EQ(earliest, 76);
  EXPECT_GE(at76, 3);
}

TEST_F(DodgingSwimmer, EachPressGivesOneStrokeOnTheNextUpdateAndTheSwimmerSinksBetween) {
  noWaves();
  var(kPlayerY) = 300;
  headless::SetKey(kFire, true);
  Step();
  EXPECT_FLOAT_EQ(var(kVelY), 0.3f) << "the press is read after this update's swim";
  Step();
  EXPECT_EQ(var(kVelY), -6);
  EXPECT_EQ(var(kStrokeLatch), 1);
  for (int i = 0; i < 20; i++) {
    const float vy = var(kVelY);
    Step();
    EXPECT_FLOAT_EQ(var(kVelY), vy + 0.3f) << "held fire strokes once";
  }
  headless::SetKey(kFire, false);
  Step(2);
  EXPECT_EQ(var(kStrokeLatch), 0);
  headless::SetKey(kFire, true);
  Step(2);
  EXPECT_EQ(var(kVelY), -6);

  // Sinking is limited to 12 a step.
  headless::SetKey(kFire, false);
  var(kPlayerY) = 20;
  var(kVelY) = 11.9f;
  Step(2);
  EXPECT_EQ(var(kVelY), 12);
}

TEST_F(DodgingSwimmer, TheSwimmerStaysSixteenUnitsInsideEveryEdge) {
  noWaves();
  const struct {
    int key;
    bool fire;
    float x, y;  // where he ends up, -1 for "anywhere"
  } cases[] = {{kLeft, false, 16, H - 16}, {kRight, false, W - 16, H - 16}, {0, true, -1, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    for (int i = 0; i < 300; i++) {
      if (c.key != 0) headless::SetKey(c.key, true);
      headless::SetKey(kFire, c.fire && i % 4 < 2);  // keep tapping
      Step();
      ASSERT_GE(var(kPlayerX), 16);
      ASSERT_LE(var(kPlayerX), W - 16);
      ASSERT_GE(var(kPlayerY), 16);
      ASSERT_LE(var(kPlayerY), H - 16);
    }
    if (c.x >= 0) EXPECT_EQ(var(kPlayerX), c.x);
    if (c.key != 0) EXPECT_EQ(var(kFacing), c.key == kLeft ? 1 : -1);
    if (!c.fire) EXPECT_EQ(var(kPlayerY), c.y);
    if (c.fire) EXPECT_LT(var(kPlayerY), 40);
    if (c.key != 0) headless::SetKey(c.key, false);
    headless::SetKey(kFire, false);
  }
}

// ---------------------------------------------------------------------------------------------
// Waves
// ---------------------------------------------------------------------------------------------

TEST_F(DodgingSwimmer, AWaveIsALineAcrossOneEdgeHeadingStraightOverWithWarningSparks) {
  for (int seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    for (int r = 0; r <= 100; r++) obj(r, kGfx) = 0;
    for (int p = 0; p <= 250; p++) app->m_Particles[10 * p] = 0;
    SetSeed(seed);
    app->p_Frantic_Throw();
    const int n = objects();
    ASSERT_TRUE(n == 3 || n == 5 || n == 7) << n;
    EXPECT_EQ(particles(), 9);
    const float vx = obj(0, kVelX), vy = obj(0, kVelYObj);
    EXPECT_TRUE(vx == 0 || vy == 0);
    // The sparks start just outside the middle of the edge the wave comes from, aimed in.
    const float sx = app->m_Particles[2501], sy = app->m_Particles[2502];  // the highest record goes first
    if (vy < 0) EXPECT_TRUE(sx == W / 2 && sy == H + 32);
    if (vx > 0) EXPECT_TRUE(sx == -32 && sy == H / 2);
    if (vy > 0) EXPECT_TRUE(sx == W / 2 && sy == -32);
    if (vx < 0) EXPECT_TRUE(sx == W + 32 && sy == H / 2);
    float lo = 1e9f, hi = -1e9f;
    for (int r = 0; r < n; r++) {
      // Each at its own speed, all the same way.
      EXPECT_EQ(obj(r, kVelX) > 0, vx > 0);
      EXPECT_EQ(obj(r, kVelX) < 0, vx < 0);
      EXPECT_EQ(obj(r, kVelYObj) > 0, vy > 0);
      EXPECT_EQ(obj(r, kVelYObj) < 0, vy < 0);
      const float own = std::fabs(obj(r, kVelX)) + std::fabs(obj(r, kVelYObj));
      EXPECT_TRUE(own >= 3 && own < 5) << own;
      EXPECT_TRUE(obj(r, kGfx) >= 128 && obj(r, kGfx) <= 143);
      EXPECT_TRUE(std::fabs(obj(r, kSpin)) <= 8);
      if (vx != 0) {
        EXPECT_EQ(obj(r, kX), vx > 0 ? -128 : W + 128);
        lo = std::fmin(lo, obj(r, kY));
        hi = std::fmax(hi, obj(r, kY));
      } else {
        EXPECT_EQ(obj(r, kY), vy > 0 ? -128 : H + 128);
        lo = std::fmin(lo, obj(r, kX));
        hi = std::fmax(hi, obj(r, kX));
      }
    }
    const float spacing = (hi - lo) / (n - 1);
    EXPECT_TRUE(spacing >= 28 && spacing <= 40) << spacing;
    EXPECT_EQ(spacing, std::floor(spacing));
    // The line is centred on a crossing point at least 64 inside the screen.
    const float centre = (hi + lo) / 2;
    EXPECT_GE(centre, 64);
    EXPECT_LE(centre, (vx != 0 ? H : W) - 64);
  }
}

TEST_F(DodgingSwimmer, WithEveryRecordTakenAWaveOnlyShowsItsWarning) {
  for (int r = 0; r <= 98; r++) place(r, -1000, -1000, 0, 0);
  app->p_Frantic_Throw();
  EXPECT_EQ(objects(), 101) << "the two free records were used and the rest of the line left out";
  EXPECT_EQ(particles(), 9);
  app->p_Frantic_Throw();
  EXPECT_EQ(objects(), 101);
  EXPECT_EQ(particles(), 18);
}

TEST_F(DodgingSwimmer, WavesComeEverMoreOftenDownToEveryThirtyUpdates) {
  const struct { float interval, next; } cases[] = {{75, 73.5f}, {31, 30}, {30, 30}};
  for (const auto& c : cases) {
    var(kWaveInterval) = c.interval;
    var(kWaveTimer) = -1;
    headless::SoundTrace().clear();
    for (int i = 0; i < 200 && played(7) == 0; i++) Step();
    ASSERT_EQ(played(7), 1);
    EXPECT_EQ(var(kWaveInterval), c.next);
    EXPECT_EQ(var(kWaveTimer), c.interval);
  }
}

// Objects tumble as they go: the spin turns the drawing angle, and a growing angle turns the
// object clockwise on screen (the draw state stores turns negated).
TEST_F(DodgingSwimmer, ObjectsAreDrawnTurnedByTheirSpinningAngle) {
  noWaves();
  const struct { float angle, spin, drawn; } cases[] = {{25, 5, 30}, {55, 5, 60}, {300, -8, 292}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    place(4, 100, 100, 0, 1);
    obj(4, kAngle) = c.angle;
    obj(4, kSpin) = c.spin;
    var(kPlayerY) = H - 16;
    Step();
    EXPECT_FLOAT_EQ(obj(4, kAngle), c.drawn);
    int found = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 2) {  // graphic 130
        found++;
        EXPECT_FLOAT_EQ(entry(k, 3), -c.drawn);
      }
    EXPECT_EQ(found, 1);
  }
}

// An object is let go once it is more than 128 beyond the edge it is heading for; one just
// entering from beyond the opposite edge stays.
TEST_F(DodgingSwimmer, ObjectsLeaveOnlyPastTheEdgeTheyAreHeadingFor) {
  noWaves();
  const struct {
    float x, y, vx, vy;
    bool kept;
  } cases[] = {
      {-124, 100, -4, 0, true},   {-125, 100, -4, 0, false},   {-200, 100, 4, 0, true},
      {W + 124, 100, 4, 0, true}, {W + 125, 100, 4, 0, false}, {W + 200, 100, -4, 0, true},
      {100, -124, 0, -4, true},   {100, -125, 0, -4, false},   {100, -200, 0, 4, true},
      {100, H + 124, 0, 4, true}, {100, H + 125, 0, 4, false}, {100, H + 200, 0, -4, true},
  };
  var(kPlayerX) = W - 16;
  var(kPlayerY) = H - 16;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    place(3, c.x, c.y, c.vx, c.vy);
    var(kPlayerY) = H - 16;
    var(kVelY) = 0;
    Step();
    EXPECT_EQ(obj(3, kGfx) != 0, c.kept);
  }
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// The hit and after
// ---------------------------------------------------------------------------------------------

TEST_F(DodgingSwimmer, TouchingWithin22OnBothAxesEndsTheGame) {
  noWaves();
  const struct {
    float dx, dy;
    bool hits;
  } cases[] = {{21.5f, -21.5f, true}, {-21.5f, 0, true}, {22.5f, 0, false}, {0, -22.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    SCOPED_TRACE(c.dy);
    for (int r = 0; r <= 100; r++) obj(r, kGfx) = 0;
    var(kPlayerX) = 300;
    var(kPlayerY) = 200;
    var(kVelY) = 0;
    // It moves one step toward its final place during the update; the swimmer sinks by 0.
    place(7, 300 + c.dx - 1, 200 + c.dy, 1, 0);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, c.hits ? 71 : 0);
    if (c.hits) {
      EXPECT_EQ(played(12), 1);
      app->m_GameOver = 0;
    }
  }
}

TEST_F(DodgingSwimmer, AfterTheHitTheSceneFreezesWithOnlyTheCulpritLeft) {
  noWaves();
  var(kPlayerX) = 300;
  var(kPlayerY) = 200;
  var(kSurvived) = 123;
  place(2, 600, 100, -4, 0);
  place(9, 300, 200, 0, 3);
  obj(9, kSpin) = 5;
  place(40, 100, 400, 4, 0);
  var(kVelY) = 0;
  Step();
  ASSERT_EQ(app->m_GameOver, 91);
  EXPECT_EQ(var(kSurvived), 123);
  EXPECT_EQ(app->m_Score, 12);
  EXPECT_EQ(obj(40, kGfx), 0);
  const float y9 = obj(9, kY), angle = obj(9, kAngle);
  Step(5);
  EXPECT_EQ(objects(), 1);
  EXPECT_NE(obj(9, kGfx), 0);
  EXPECT_EQ(obj(9, kY), y9);
  EXPECT_EQ(obj(9, kAngle), angle);
  EXPECT_EQ(swimmerEntry(), -1) << "the swimmer is gone";
  EXPECT_EQ(var(kSurvived), 123);
  EXPECT_EQ(played(12), 1);

  // The wave timer no longer runs...
  var(kWaveTimer) = 5;
  Step(20);
  EXPECT_EQ(var(kWaveTimer), 5);
  EXPECT_EQ(played(7), 0);
  // ...but one already due still comes: its warning shows and its objects go at once.
  var(kWaveTimer) = -1;
  for (int i = 0; i < 60 && played(7) == 0; i++) Step();
  ASSERT_EQ(played(7), 1);
  EXPECT_EQ(objects(), 1);
  EXPECT_GE(particles(), 9);
}

TEST_F(DodgingSwimmer, TheScoreIsTheUpdatesSurvivedOverTen) {
  noWaves();
  for (const auto& [steps, score] : {std::pair{9, 0}, {1, 1}, {19, 2}, {1, 3}}) {
    var(kPlayerY) = 100;
    var(kVelY) = 0;
    Step(steps);
    EXPECT_EQ(app->m_Score, score);
  }
  EXPECT_EQ(var(kSurvived), 30);
}

// ---------------------------------------------------------------------------------------------
// The soak: keep afloat by tapping and drift about; a later start begins with waves coming fast.
// ---------------------------------------------------------------------------------------------

void SteerF(c_MyApp& app, uint32_t& rng) {
  const bool low = app.m_GameVar[kPlayerY] > bb_Zandrolux_jscrh * 0.6f;
  headless::SetKey(kFire, low && SoakNext(rng) % 2 == 0);
  if (SoakNext(rng) % 30 == 0) {
    const uint32_t d = SoakNext(rng) % 3;
    headless::SetKey(kLeft, d == 0);
    headless::SetKey(kRight, d == 1);
  }
}

void JumpF(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 1) app.m_GameVar[kWaveInterval] = static_cast<float>(30 + SoakNext(rng) % 10);
}

}  // namespace

ZX_SOAK_PLAN({"F_DodgingSwimmer", 6, SteerF, JumpF});
