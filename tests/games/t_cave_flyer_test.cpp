// Game T, cave flyer, played on the headless backend: the caves it digs and where their exits
// lie, the ship hanging still until the first thrust, gravity and thrust, touching rock, reaching
// the exit and the next cave, and the points for exploring.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameT = 20;
constexpr int kShipX = 1, kShipY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kRockGfx = 90, kControl = 91,
              kLevel = 95, kUnpaidCells = 96, kExitTimer = 98;
constexpr int kSeenLayer = 128000;
constexpr int kSoundBase = 1000;  // fake sound handles: sound n plays as handle 1000 + n
constexpr int kKeyFire = 32;

float& Cell(c_MyApp& app, int x, int y) {
  return app.m_Store[x + 500 * y];
}

bool FindExit(c_MyApp& app, int& ex, int& ey) {
  for (int y = 0; y <= 256; y++)
    for (int x = 0; x <= 256; x++)
      if (Cell(app, x, y) == 2) {
        ex = x;
        ey = y;
        return true;
      }
  return false;
}

class CaveFlyer : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    for (int n : {7, 8, 9, 95}) app->m_Sounds[n] = kSoundBase + n;
    app->m_Settings[5] = 1;
    StartGame(kGameT);
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int x, int y) { return Cell(*app, x, y); }
  float& seen(int x, int y) { return app->m_Store[kSeenLayer + x + 500 * y]; }
  const headless::Call* played(int n) {
    for (const auto& c : headless::SoundTrace())
      if (c.op == "play" && c.a[0] == kSoundBase + n) return &c;
    return nullptr;
  }
  // The rate and volume set right after sound n was started.
  float soundSetting(int n, const char* op) {
    auto& trace = headless::SoundTrace();
    for (size_t i = 0; i < trace.size(); i++)
      if (trace[i].op == "play" && trace[i].a[0] == kSoundBase + n)
        for (size_t j = i + 1; j < trace.size() && trace[j].op != "play"; j++)
          if (trace[j].op == op) return trace[j].a[1];
    return -1;
  }
  // A wide open cave around the start with nothing in it, the ship flying at the centre.
  void openCave() {
    for (int y = 1; y <= 255; y++)
      for (int x = 1; x <= 255; x++) cell(x, y) = 0;
    var(kShipX) = var(kShipY) = 4096;
    var(kVelX) = var(kVelY) = 0;
    var(kControl) = 1;
  }
  int shipDraws() {
    int count = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 24) count++;
    return count;
  }
  int particles() {
    int count = 0;
    for (int p = 0; p <= 250; p++)
      if (app->m_Particles[10 * p] != 0) count++;
    return count;
  }
};

// ---------------------------------------------------------------------------------------------
// The cave
// ---------------------------------------------------------------------------------------------

// Whatever the dice say: rock all round the edge, the start block open, one exit, and the exit
// far enough out (more than 15 both ways, or more than 30 across, or more than 30 down).
TEST_F(CaveFlyer, EveryCaveIsClosedHasAnOpenStartAndOneExitFarOut) {
  for (int seed : {1, 2, 3, 77, 4242, 90001, 123456, 8}) {
    SetSeed(seed);
    SCOPED_TRACE(seed);
    // The old cave has been seen all over: the new one must start unseen.
    for (int y = 0; y <= 256; y++)
      for (int x = 0; x <= 256; x++) seen(x, y) = 1;
    const float level = var(kLevel);
    app->p_Thrusty_Build();
    EXPECT_EQ(var(kLevel), level + 1);
    int exits = 0, open = 0, ex = 0, ey = 0;
    for (int y = 0; y <= 256; y++)
      for (int x = 0; x <= 256; x++) {
        const float c = cell(x, y);
        // The seen layer's top row shares its floats with the tile layer's bottom row of rock.
        ASSERT_EQ(seen(x, y), y == 0 ? 1 : 0);
        if (x == 0 || y == 0 || x == 256 || y == 256) {
          ASSERT_EQ(c, 1) << x << "," << y;
        }
        if (c == 0) open++;
        if (c == 2) {
          exits++;
          ex = x;
          ey = y;
        }
      }
    for (int y = 124; y <= 132; y++)
      for (int x = 124; x <= 132; x++) EXPECT_EQ(cell(x, y), 0);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(open, 500);
    // A near exit only when the walk used up its steps: no open cell lay over 30 columns out,
    // where it would have had to stop.
    const int dx = std::abs(ex - 128), dy = std::abs(ey - 128);
    if (!((dx > 15 && dy > 15) || dx > 30 || dy > 30)) {
      for (int y = 1; y <= 255; y++)
        for (int x = 1; x <= 255; x++)
          if (std::abs(x - 128) > 30) {
            ASSERT_EQ(cell(x, y), 1) << "exit near at " << ex << "," << ey;
          }
    }
    EXPECT_TRUE(ex >= 10 && ex <= 241 && ey >= 10 && ey <= 241);
  }
}

TEST_F(CaveFlyer, TheShipStartsStillInTheMiddleOfTheFirstCave) {
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_EQ(var(kShipX), 4096);
  EXPECT_EQ(var(kShipY), 4096);
  EXPECT_EQ(var(kAngle), 0);
  EXPECT_EQ(var(kControl), -1);
  EXPECT_EQ(app->m_CamX, 4096 - bb_Zandrolux_jscrw / 2);
  EXPECT_EQ(app->m_CamTargetY, 4096 - bb_Zandrolux_jscrh / 2);
  EXPECT_TRUE(var(kRockGfx) >= 144 && var(kRockGfx) <= 151);
}

// ---------------------------------------------------------------------------------------------
// Flying
// ---------------------------------------------------------------------------------------------

TEST_F(CaveFlyer, BeforeTheFirstThrustTheShipHangsStillAndDoesNotTurn) {
  headless::SetJoy(0, 0, 1, 0);
  Step(120);
  EXPECT_EQ(var(kControl), 0);
  EXPECT_EQ(var(kShipX), 4096);
  EXPECT_EQ(var(kShipY), 4096);
  EXPECT_EQ(var(kVelY), 0);
  EXPECT_EQ(var(kAngle), 0);
  EXPECT_EQ(app->m_GameOver, 0);

  // The first press starts the flight and thrusts at once; the stick now turns the ship.
  headless::SetKey(kKeyFire, true);
  Step();
  EXPECT_EQ(var(kControl), 1);
  EXPECT_FLOAT_EQ(var(kVelY), -0.3f);
  EXPECT_EQ(var(kAngle), 6);
  EXPECT_GT(particles(), 0) << "exhaust";
}

TEST_F(CaveFlyer, FireHeldIntoANewCaveDoesNotThrustUntilPressedAgain) {
  openCave();
  var(kControl) = -1;
  headless::SetKey(kKeyFire, true);
  Step(30);
  EXPECT_EQ(var(kControl), -1);
  EXPECT_EQ(var(kVelY), 0);
  EXPECT_EQ(var(kShipY), 4096);
  headless::SetKey(kKeyFire, false);
  Step();
  EXPECT_EQ(var(kControl), 0);
  headless::SetKey(kKeyFire, true);
  Step();
  EXPECT_EQ(var(kControl), 1);
  EXPECT_LT(var(kVelY), 0);
}

// Gravity adds 0.15 a update and falling is capped at 4; climbing is not capped; sideways drift
// loses 5% a update and stops below 0.1.
TEST_F(CaveFlyer, GravityCapsOnlyTheFallAndDriftDiesAway) {
  const struct {
    float vx, vy, vxAfter, vyAfter;
  } cases[] = {{0, 0, 0, 0.15f},    {0, 3.8f, 0, 3.95f},  {0, 3.9f, 0, 4},       {0, 9, 0, 4},
               {0, -10, 0, -9.85f}, {1, 0, 0.95f, 0.15f}, {0.105f, 0, 0, 0.15f}, {-2, 0, -1.9f, 0.15f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy);
    openCave();
    var(kVelX) = c.vx;
    var(kVelY) = c.vy;
    Step();
    EXPECT_FLOAT_EQ(var(kShipX), 4096 + 0.3f * c.vx) << "moved by the velocity before gravity";
    EXPECT_FLOAT_EQ(var(kShipY), 4096 + 0.3f * c.vy);
    EXPECT_FLOAT_EQ(var(kVelX), c.vxAfter);
    EXPECT_FLOAT_EQ(var(kVelY), c.vyAfter);
  }
}

TEST_F(CaveFlyer, ThrustPushesAlongTheNoseAndTheStickTurnsPastAQuarter) {
  openCave();
  var(kAngle) = 90;
  headless::SetKey(kKeyFire, true);
  Step();
  EXPECT_FLOAT_EQ(var(kVelX), 0.35f);
  EXPECT_NEAR(var(kVelY), 0.15f, 1e-5f);
  headless::SetKey(kKeyFire, false);

  const struct { float stick, turn; } cases[] = {{0.25f, 0}, {-0.25f, 0}, {0.3f, 1.8f}, {-1, -6}};
  for (const auto& c : cases) {
    openCave();
    var(kAngle) = 90;
    headless::SetJoy(0, 0, c.stick, 0);
    Step();
    EXPECT_NEAR(var(kAngle), 90 + c.turn, 1e-4f) << c.stick;
  }
}

// The art points up; the ship is drawn turned clockwise by its angle, so the nose leads the
// thrust (angle 30 thrusts up and to the right).
TEST_F(CaveFlyer, TheShipIsDrawnNoseAlongItsAngle) {
  for (float angle : {30.0f, -60.0f, 200.0f}) {
    openCave();
    var(kAngle) = angle;
    Step();
    int ship = -1;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 24) ship = k;
    ASSERT_GE(ship, 0);
    EXPECT_FLOAT_EQ(entry(ship, 3), -angle) << "the draw state keeps turns negated";
  }
}

// ---------------------------------------------------------------------------------------------
// Rock and exit
// ---------------------------------------------------------------------------------------------

// The ship touches a cell whose position is less than 20 from it on both axes.
TEST_F(CaveFlyer, TouchingRockEndsTheGameOnce) {
  const struct {
    float dx, dy;
    bool crash;
  } cases[] = {{19.9f, 0, true}, {-19.9f, 19.9f, true}, {20, 0, false}, {5, -20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    openCave();
    cell(130, 128) = 1;
    var(kShipX) = 130 * 32 + c.dx;
    var(kShipY) = 128 * 32 + c.dy;
    app->m_GameOver = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, c.crash ? 1 : 0);
    EXPECT_EQ(played(7) != nullptr, c.crash);
    if (!c.crash) continue;
    EXPECT_EQ(soundSetting(7, "rate"), 0.5f);
    EXPECT_EQ(soundSetting(8, "rate"), 0.5f);
    EXPECT_EQ(soundSetting(9, "volume"), 1);
    EXPECT_GE(particles(), 121);
    EXPECT_EQ(shipDraws(), 0);
    // The wreck stays put and the crash is not repeated.
    const float x = var(kShipX), y = var(kShipY);
    headless::SoundTrace().clear();
    Step(5);
    EXPECT_EQ(var(kShipX), x);
    EXPECT_EQ(var(kShipY), y);
    EXPECT_EQ(played(7), nullptr);
  }
}

TEST_F(CaveFlyer, TheExitScores500PausesAndDigsABiggerCaveKeepingTheScore) {
  openCave();
  cell(140, 128) = 2;
  var(kShipX) = 140 * 32 - 19.5f;
  var(kShipY) = 128 * 32 + 19.5f;
  app->m_Score = 40;
  Step();
  EXPECT_EQ(app->m_Score, 540 + 1) << "plus the first point for the cells in view";
  EXPECT_NE(played(95), nullptr);
  EXPECT_EQ(var(kExitTimer), 2);
  EXPECT_GE(particles(), 135);
  EXPECT_EQ(shipDraws(), 0);

  // Frozen and hidden while the timer runs; the exit is paid once.
  const float x = var(kShipX), y = var(kShipY);
  headless::SetKey(kKeyFire, true);
  Step(98);
  EXPECT_EQ(var(kShipX), x);
  EXPECT_EQ(var(kShipY), y);
  EXPECT_EQ(var(kExitTimer), 100);
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_LT(app->m_Score, 1000);
  const int score = app->m_Score;

  Step();
  EXPECT_EQ(var(kLevel), 2);
  EXPECT_EQ(var(kExitTimer), 0);
  EXPECT_EQ(var(kShipX), 4096);
  EXPECT_EQ(var(kShipY), 4096);
  EXPECT_EQ(var(kControl), -1) << "fire held through the change waits for a release";
  EXPECT_GE(app->m_Score, score);
  EXPECT_EQ(app->m_GameOver, 0);
  int ex = 0, ey = 0;
  EXPECT_TRUE(FindExit(*app, ex, ey));
}

// ---------------------------------------------------------------------------------------------
// Exploring
// ---------------------------------------------------------------------------------------------

// Only cells strictly within 128 of the screen's edges count as seen.
TEST_F(CaveFlyer, CellsComingIntoViewAreCountedOnceAndPaidTenForAPoint) {
  Step();
  // Camera at (4096 - 320, 4096 - 240): columns 115..141 and rows 117..139 are in view.
  EXPECT_EQ(seen(114, 128), 0);
  EXPECT_EQ(seen(115, 128), 1);
  EXPECT_EQ(seen(141, 128), 1);
  EXPECT_EQ(seen(142, 128), 0);
  EXPECT_EQ(seen(128, 116), 0);
  EXPECT_EQ(seen(128, 117), 1);
  EXPECT_EQ(seen(128, 139), 1);
  EXPECT_EQ(seen(128, 140), 0);
  EXPECT_EQ(var(kUnpaidCells), 27 * 23 - 10);
  EXPECT_EQ(app->m_Score, 1);

  // Nothing new in view: the pay-out is one point an update while more than ten are unpaid.
  const struct {
    float unpaid;
    int points;
  } cases[] = {{30, 2}, {31, 3}, {10, 0}, {11, 1}};
  for (const auto& c : cases) {
    var(kUnpaidCells) = c.unpaid;
    const int before = app->m_Score;
    Step();
    EXPECT_EQ(app->m_Score - before, std::min(c.points, 1)) << c.unpaid;
    Step(5);
    EXPECT_EQ(app->m_Score - before, c.points) << c.unpaid;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

namespace {

// Hovers: keeps the nose near upright and thrusts while falling, with a random lean now and then.
void SteerT(c_MyApp& app, uint32_t& rng) {
  const float angle = app.m_GameVar[kAngle];
  const float lean = static_cast<float>(static_cast<int>(SoakNext(rng) % 61) - 30);
  float stick = 0;
  if (angle > lean + 10) stick = -1;
  if (angle < lean - 10) stick = 1;
  headless::SetJoy(0, 0, stick, 0);
  const bool falling = app.m_GameVar[kVelY] > 0.3f;
  headless::SetKey(kKeyFire, (falling && SoakNext(rng) % 4 != 0) || app.m_GameVar[kControl] == 0);
}

// Some runs begin in a later, bigger cave; others with the ship beside the exit.
void JumpT(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 3 == 1) {
    app.m_GameVar[kLevel] = static_cast<float>(5 + SoakNext(rng) % 30);
    app.m_Score = 3000;
    app.p_Thrusty_Build();
  } else if (start % 3 == 2) {
    int ex = 0, ey = 0;
    if (FindExit(app, ex, ey)) {
      app.m_GameVar[kShipX] = static_cast<float>(32 * ex);
      app.m_GameVar[kShipY] = static_cast<float>(32 * ey);
    }
  }
}

}  // namespace

ZX_SOAK_PLAN({"T_CaveFlyer", kGameT, SteerT, JumpT});
