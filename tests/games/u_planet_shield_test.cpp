// Game U, planet shield, played on the headless backend: flying the ship and scraping the walls,
// the slowing repeat of held fire, shots chipping blobs and hitting the planet, blobs born and
// escaping, the shield running out and the crashes that end the game.
#include <algorithm>
#include <cmath>
#include <string>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameU = 21;
constexpr int kShipX = 1, kShipY = 2, kTargetX = 3, kTargetY = 4, kHeading = 5, kCooldown = 8,
              kNextCooldown = 9, kSpawnTimer = 95, kSpawnDelay = 96, kShield = 99;
constexpr int kKind = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kSize = 9;
constexpr int kSoundBase = 1000;  // fake sound handles: sound n plays as handle 1000 + n
constexpr int kKeyFire = 32;
constexpr float kDegPerRad = 57.29577951308232f;

class PlanetShield : public AppTest {
 protected:
  float W = 640, H = 480, cx = 320, cy = 240;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    for (int n = 1; n <= 12; n++) app->m_Sounds[n] = kSoundBase + n;
    app->m_Settings[5] = 1;
    StartGame(kGameU);
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    cx = W / 2;
    cy = H / 2;
    var(kSpawnTimer) = 100000;  // no blobs unless a test wants them
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  void putShip(float x, float y) {
    var(kShipX) = var(kTargetX) = x;
    var(kShipY) = var(kTargetY) = y;
  }
  void putBlob(int b, float x, float y, float vx = 0, float vy = 0, float size = 16) {
    obj(b, kKind) = 1;
    obj(b, kX) = x;
    obj(b, kY) = y;
    obj(b, kVX) = vx;
    obj(b, kVY) = vy;
    obj(b, kSize) = size;
  }
  void putShot(int s, float x, float y, float vx = 0, float vy = 0) {
    obj(s, kKind) = 2;
    obj(s, kX) = x;
    obj(s, kY) = y;
    obj(s, kVX) = vx;
    obj(s, kVY) = vy;
  }
  int shots() {
    int n = 0;
    for (int s = 50; s <= 200; s++)
      if (obj(s, kKind) == 2) n++;
    return n;
  }
  int blobs() {
    int n = 0;
    for (int b = 0; b <= 49; b++)
      if (obj(b, kKind) == 1) n++;
    return n;
  }
  int played(int lo, int hi) {
    int count = 0;
    for (const auto& c : headless::SoundTrace())
      if (c.op == "play" && c.a[0] >= kSoundBase + lo && c.a[0] <= kSoundBase + hi) count++;
    return count;
  }
  // Rate and volume set right after the last start of a sound in lo..hi.
  void lastSetting(int lo, int hi, float& rate, float& volume) {
    auto& trace = headless::SoundTrace();
    rate = volume = -1;
    for (size_t i = 0; i < trace.size(); i++) {
      if (trace[i].op != "play" || trace[i].a[0] < kSoundBase + lo || trace[i].a[0] > kSoundBase + hi)
        continue;
      for (size_t j = i + 1; j < trace.size() && trace[j].op != "play"; j++) {
        if (trace[j].op == "rate") rate = trace[j].a[1];
        if (trace[j].op == "volume") volume = trace[j].a[1];
      }
    }
  }
  // The digits printed over the shield icon.
  std::string shieldText() {
    std::string text;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == app->m_FontSlot && std::fabs(entry(k, 1) - (W - 48)) < 40 &&
          std::fabs(entry(k, 2) - 24) < 20)
        text += static_cast<char>(entry(k, 6) + 32);
    return text;
  }
};

// ---------------------------------------------------------------------------------------------
// The ship
// ---------------------------------------------------------------------------------------------

TEST_F(PlanetShield, StartsInTheBottomLeftCornerWithAFullShieldOverBlackSpace) {
  EXPECT_EQ(var(kShipX), 100);
  EXPECT_EQ(var(kShipY), H - 100);
  EXPECT_EQ(var(kTargetX), 100);
  EXPECT_EQ(var(kTargetY), H - 100);
  EXPECT_EQ(var(kHeading), 0);
  EXPECT_EQ(var(kShield), 99);
  EXPECT_EQ(var(kSpawnDelay), 150);
  Step();
  EXPECT_EQ(app->m_BgTargetR + app->m_BgTargetG + app->m_BgTargetB, 0);
  EXPECT_EQ(shieldText(), "99");
}

// Up drives the target 3 x |stick| along the heading (only past 0.3); the ship eases a 32nd of the
// way to it; sideways turns 4 degrees per unit of stick.
TEST_F(PlanetShield, TheStickDrivesTheTargetAheadAndTheShipGlidesAfterIt) {
  const struct {
    float stickX, stickUp, heading, targetDx, targetDy, turn;
  } cases[] = {{0, 1, 0, 0, -3, 0},   {0, 1, 90, 3, 0, 0},   {0, 0.5f, 180, 0, 1.5f, 0},
               {0, 0.3f, 0, 0, 0, 0}, {0.5f, 0, 0, 0, 0, 2}, {-1, 0, 45, 0, 0, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stickX << "," << c.stickUp << " at " << c.heading);
    putShip(200, 150);
    var(kHeading) = c.heading;
    headless::SetJoy(0, 0, c.stickX, c.stickUp);
    Step();
    EXPECT_NEAR(var(kTargetX), 200 + c.targetDx, 1e-4f);
    EXPECT_NEAR(var(kTargetY), 150 + c.targetDy, 1e-4f);
    EXPECT_NEAR(var(kShipX), 200 + c.targetDx / 32, 1e-4f);
    EXPECT_NEAR(var(kShipY), 150 + c.targetDy / 32, 1e-4f);
    EXPECT_NEAR(var(kHeading), c.heading + c.turn, 1e-4f);
  }
}

// The art points up; the ship is drawn turned clockwise by its heading, nose first along its
// flight (heading 30 flies up and to the right).
TEST_F(PlanetShield, TheShipIsDrawnNoseAlongItsHeading) {
  for (float heading : {30.0f, -60.0f, 200.0f}) {
    putShip(200, 150);
    var(kHeading) = heading;
    Step();
    int ship = -1;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 2 && entry(k, 6) == 24) ship = k;
    ASSERT_GE(ship, 0) << heading;
    EXPECT_FLOAT_EQ(entry(ship, 3), -heading) << "the draw state keeps turns negated";
  }
}

TEST_F(PlanetShield, EachWallScrapedHoldsTheShipAndCostsTwoShield) {
  const struct {
    float x, y;
    float heldX, heldY;
    float cost;
  } cases[] = {{7.9f, 100, 8, 100, 2},         {8, 100, 8, 100, 0},         {300, 7.9f, 300, 8, 2},
               {W - 7.9f, 300, W - 8, 300, 2}, {W - 8, 300, W - 8, 300, 0}, {300, H - 7.9f, 300, H - 8, 2},
               {7, H - 7, 8, H - 8, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    putShip(c.x, c.y);
    var(kShield) = 50;
    headless::SoundTrace().clear();
    Step();
    EXPECT_FLOAT_EQ(var(kShipX), c.heldX);
    EXPECT_FLOAT_EQ(var(kShipY), c.heldY);
    EXPECT_FLOAT_EQ(var(kTargetX), c.heldX);
    EXPECT_FLOAT_EQ(var(kTargetY), c.heldY);
    EXPECT_EQ(var(kShield), 50 - c.cost);
    EXPECT_EQ(played(10, 10), c.cost / 2);
    if (c.cost > 0) {
      float rate = 0, volume = 0;
      lastSetting(10, 10, rate, volume);
      EXPECT_TRUE(rate >= 0.7f && rate < 0.9f) << rate;
      EXPECT_EQ(volume, 0.5f);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Shooting
// ---------------------------------------------------------------------------------------------

TEST_F(PlanetShield, FireHeldFromTheMenuWaitsAndHeldFireRepeatsEverSlower) {
  headless::SetKey(kKeyFire, true);
  Step(100);
  EXPECT_EQ(shots(), 0) << "the start's long cooldown";
  headless::SetKey(kKeyFire, false);
  Step();
  EXPECT_EQ(var(kCooldown), 0);
  EXPECT_EQ(var(kNextCooldown), 6);

  putShip(200, 400);
  var(kHeading) = 90;
  headless::SetKey(kKeyFire, true);
  int fired[4] = {}, n = 0;
  for (int u = 0; u < 30 && n < 4; u++) {
    const int before = shots();
    Step();
    if (shots() > before) fired[n++] = u;
  }
  EXPECT_EQ(fired[0], 0);
  EXPECT_EQ(fired[1], 6);
  EXPECT_EQ(fired[2], 13);
  EXPECT_EQ(fired[3], 21);
  // The first shot left from the ship along its heading at 4 a update.
  EXPECT_NEAR(obj(50, kVX), 4, 1e-5f);
  EXPECT_NEAR(obj(50, kVY), 0, 1e-5f);
  float rate = 0, volume = 0;
  lastSetting(11, 11, rate, volume);
  EXPECT_TRUE(rate >= 1.3f && rate < 2.0f) << rate;
  EXPECT_EQ(volume, 0.15f);
}

TEST_F(PlanetShield, With151ShotsInFlightNoFurtherShotIsFired) {
  for (int s = 50; s <= 200; s++) putShot(s, 20, 20);
  var(kCooldown) = 0;
  headless::SetKey(kKeyFire, true);
  Step(10);
  EXPECT_EQ(shots(), 151);
  EXPECT_EQ(played(11, 11), 0);
}

// A shot less than 64 from the planet's centre is lost and costs a point of shield.
TEST_F(PlanetShield, ShotsReachingThePlanetCostShield) {
  const struct {
    float dx, dy;
    bool hits;
  } cases[] = {{63.9f, 0, true}, {0, -63.9f, true}, {64, 0, false}, {0, 64, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    putShot(60, cx + c.dx, cy + c.dy);
    var(kShield) = 50;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(obj(60, kKind), c.hits ? 0 : 2);
    EXPECT_EQ(var(kShield), c.hits ? 49 : 50);
    EXPECT_EQ(played(3, 4), c.hits ? 1 : 0);
    EXPECT_EQ(played(7, 9), c.hits ? 1 : 0);
    obj(60, kKind) = 0;
  }
}

TEST_F(PlanetShield, ShotsLeavingTheScreenByMoreThan128AreFreed) {
  const struct {
    float x, y;
    bool kept;
  } cases[] = {{-128, 200, true},
               {-128.1f, 200, false},
               {W + 128.1f, 200, false},
               {300, H + 128, true},
               {300, -128.1f, false}};
  for (const auto& c : cases) {
    putShot(70, c.x, c.y);
    Step();
    EXPECT_EQ(obj(70, kKind) == 2, c.kept) << c.x << "," << c.y;
    obj(70, kKind) = 0;
  }
}

// A shot chips 4 off every blob whose centre is nearer than its size + 5; the fourth hit
// leaves nothing and the blob bursts the next update for 10 more.
TEST_F(PlanetShield, FourHitsBurstABlobForFourteenPoints) {
  const struct {
    float dist;
    bool hits;
  } edges[] = {{20.9f, true}, {21, false}};
  for (const auto& e : edges) {
    putBlob(5, 500, 100);
    putShot(80, 500 - e.dist, 100);
    app->m_Score = 0;
    Step();
    EXPECT_EQ(obj(5, kSize), e.hits ? 12 : 16) << e.dist;
    EXPECT_EQ(obj(80, kKind), e.hits ? 0 : 2) << e.dist;
    EXPECT_EQ(app->m_Score, e.hits ? 1 : 0);
    obj(80, kKind) = 0;
  }

  putBlob(5, 500, 100);
  app->m_Score = 0;
  for (int hit = 1; hit <= 4; hit++) {
    putShot(80, 500, 100 + 16 - 4.0f * hit);  // still just inside the shrinking blob
    Step();
    EXPECT_EQ(obj(5, kSize), 16 - 4 * hit);
  }
  EXPECT_EQ(app->m_Score, 4);
  EXPECT_EQ(obj(5, kKind), 1);
  headless::SoundTrace().clear();
  Step();
  EXPECT_EQ(obj(5, kKind), 0);
  EXPECT_EQ(app->m_Score, 14);
  EXPECT_EQ(played(7, 9), 1);
}

TEST_F(PlanetShield, OneShotChipsEveryBlobItOverlaps) {
  putBlob(1, 400, 100);
  putBlob(2, 410, 100);
  putShot(90, 405, 100);
  Step();
  EXPECT_EQ(obj(1, kSize), 12);
  EXPECT_EQ(obj(2, kSize), 12);
  EXPECT_EQ(app->m_Score, 2);
}

// ---------------------------------------------------------------------------------------------
// Blobs
// ---------------------------------------------------------------------------------------------

TEST_F(PlanetShield, BlobsSeepFromThePlanetsSidesEverMoreOften) {
  var(kSpawnTimer) = 0;
  int steps = 0;
  while (blobs() == 0 && steps < 2000) {
    Step();
    steps++;
  }
  ASSERT_EQ(blobs(), 1);
  EXPECT_EQ(obj(0, kSize), 16);
  const float dx = obj(0, kX) - obj(0, kVX) - cx, dy = obj(0, kY) - obj(0, kVY) - cy;  // where it was born
  EXPECT_NEAR(std::hypot(dx, dy), 48, 1e-3f);
  float a = std::atan2(dx, -dy) * kDegPerRad;
  if (a < 0) a += 360;
  EXPECT_TRUE((a >= 59.9f && a < 120) || (a >= 239.9f && a < 300)) << a;
  const float speed = std::hypot(obj(0, kVX), obj(0, kVY));
  EXPECT_TRUE(speed >= 0.25f && speed < 0.7f) << speed;
  EXPECT_NEAR(std::atan2(obj(0, kVX), -obj(0, kVY)) * kDegPerRad, std::atan2(dx, -dy) * kDegPerRad, 1e-2f)
      << "it drifts straight out";
  EXPECT_EQ(var(kSpawnDelay), 148);
  EXPECT_TRUE(var(kSpawnTimer) >= 160 && var(kSpawnTimer) <= 190) << var(kSpawnTimer);

  // The delay stops shrinking at 40; with all 50 blob records alive none is born.
  var(kSpawnDelay) = 41;
  var(kSpawnTimer) = -1;
  steps = 0;
  while (blobs() == 1 && steps < 2000) {
    Step();
    steps++;
  }
  EXPECT_EQ(var(kSpawnDelay), 40);
  for (int b = 0; b <= 49; b++) putBlob(b, 200 + 2.0f * b, 60);
  var(kSpawnTimer) = -1;
  var(kSpawnDelay) = 40;
  Step(300);
  EXPECT_EQ(var(kSpawnDelay), 40);
  EXPECT_LT(var(kSpawnTimer), -299);
}

// A blob more than 64 off the screen escapes and drains the shield by what is left of it.
TEST_F(PlanetShield, EscapingBlobsDrainTheirRemainingSize) {
  const struct {
    float x, y, size;
    bool escapes;
  } cases[] = {{-64.1f, 200, 4, true},  {-64, 200, 4, false},     {W + 64.1f, 300, 16, true},
               {300, -64.1f, 12, true}, {300, H + 64, 16, false}, {300, H + 64.1f, 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    putBlob(3, c.x, c.y, 0, 0, c.size);
    var(kShield) = 60;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(obj(3, kKind), c.escapes ? 0 : 1);
    EXPECT_EQ(var(kShield), c.escapes ? 60 - c.size : 60);
    EXPECT_EQ(played(12, 12), c.escapes ? 1 : 0);
    obj(3, kKind) = 0;
  }
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------------------------

TEST_F(PlanetShield, FlyingIntoThePlanetOrABlobCrashes) {
  const struct {
    float x, y;
    bool blob, crash;
  } cases[] = {{320 + 69.9f, 240, false, true},
               {320, 240 - 69.9f, false, true},
               {320 + 70, 240, false, false},
               {150, 100, true, true},
               {150, 100, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.blob ? " blob" : ""));
    putShip(c.x - 320 + cx, c.y - 240 + cy);
    if (c.blob) putBlob(4, var(kShipX) + (c.crash ? 11.9f : 12), var(kShipY));
    app->m_GameOver = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_GameOver, c.crash ? 1 : 0);
    EXPECT_EQ(played(12, 12), c.crash ? 1 : 0);
    EXPECT_EQ(played(7, 9), c.crash ? 3 : 0);
    obj(4, kKind) = 0;
  }
}

TEST_F(PlanetShield, AnEmptyShieldEndsTheGameAndShowsZero) {
  putShip(200, 100);
  var(kShield) = 1.5f;
  Step();
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(shieldText(), "01");
  var(kShield) = 0.9f;
  headless::SoundTrace().clear();
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(played(12, 12), 1);
  EXPECT_EQ(played(7, 9), 0) << "no crunch without a collision";
  EXPECT_EQ(shieldText(), "00");

  // The wreck no longer flies, fires or crashes again; blobs drift on.
  putBlob(6, 300, 60, 1, 0);
  headless::SetKey(kKeyFire, true);
  headless::SetJoy(0, 0, 0, 1);
  var(kCooldown) = 0;
  const float ty = var(kTargetY);
  headless::SoundTrace().clear();
  Step(5);
  EXPECT_EQ(var(kTargetY), ty);
  EXPECT_EQ(shots(), 0);
  EXPECT_EQ(played(12, 12), 0);
  EXPECT_FLOAT_EQ(obj(6, kX), 305);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

namespace {

// Turns toward the nearest blob and fires in bursts; thrusts now and then.
void SteerU(c_MyApp& app, uint32_t& rng) {
  const float sx = app.m_GameVar[kShipX], sy = app.m_GameVar[kShipY];
  float best = 1e9f, want = app.m_GameVar[kHeading];
  for (int b = 0; b <= 49; b++) {
    if (app.m_Obj[10 * b + kKind] != 1) continue;
    const float dx = app.m_Obj[10 * b + kX] - sx, dy = app.m_Obj[10 * b + kY] - sy;
    if (std::hypot(dx, dy) < best) {
      best = std::hypot(dx, dy);
      want = std::atan2(dx, -dy) * kDegPerRad;
    }
  }
  float turn = std::remainder(want - app.m_GameVar[kHeading], 360.0f);
  turn = std::clamp(turn / 20, -1.0f, 1.0f);
  const float up = SoakNext(rng) % 5 == 0 ? 0.8f : 0;
  headless::SetJoy(0, 0, turn, up);
  headless::SetKey(kKeyFire, SoakNext(rng) % 3 != 0);
}

// Some runs begin late: blobs coming thick and fast and the shield already worn.
void JumpU(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 1) {
    app.m_GameVar[kSpawnDelay] = 40;
    app.m_GameVar[kSpawnTimer] = 0;
    app.m_GameVar[kShield] = static_cast<float>(20 + SoakNext(rng) % 40);
    app.m_Score = 800;
  }
}

}  // namespace

ZX_SOAK_PLAN({"U_PlanetShield", kGameU, SteerU, JumpU});

namespace {

// The shield is named on the screen and drains visibly: an escaping blob leaves a red stretch on
// the bar that shrinks back to what is left, and the heart shows red meanwhile.
class ShieldShown : public PlanetShield {
 protected:
  std::string labelText() {
    std::string text;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == app->m_FontSlot && std::fabs(entry(k, 2) - 50) < 4)
        text += static_cast<char>(entry(k, 6) + 32);
    return text;
  }
  // Widths of the bar's blue (what is left) and red (just lost) rectangles, 0 when not drawn.
  float barWidth(float red, float green) {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == -3717.0f && entry(k, 2) == 58 && entry(k, 10) == red && entry(k, 11) == green)
        return entry(k, 4);
    return 0;
  }
  float heartGreen() {
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 50) return entry(k, 11);
    return -1;
  }
};

TEST_F(ShieldShown, TheShieldIsNamedAndDrainsVisiblyWhenABlobEscapes) {
  Step();
  EXPECT_EQ(labelText(), "SHIELD");
  EXPECT_FLOAT_EQ(barWidth(100, 200), 80);
  EXPECT_FLOAT_EQ(heartGreen(), 255);

  putBlob(3, -64.1f, 200, 0, 0, 16);
  Step();
  ASSERT_EQ(var(kShield), 83);
  EXPECT_FLOAT_EQ(barWidth(100, 200), 80.0f * 83 / 99);
  const float red = barWidth(255, 60);
  EXPECT_GT(red, 80.0f * 83 / 99 + 8) << "the lost part shows red";
  EXPECT_LT(heartGreen(), 255) << "the heart flashes red while the shield drains";
  Step(60);
  EXPECT_NEAR(barWidth(255, 60), 80.0f * 83 / 99, 0.01f) << "the red part has drained away";
  EXPECT_FLOAT_EQ(heartGreen(), 255);
  EXPECT_EQ(shieldText(), "83");
}

}  // namespace
