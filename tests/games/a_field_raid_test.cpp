// Game A, field raid, played on the headless backend: the field it builds, carrying flags home,
// the quiet start, shooting and being shot, and the end of the game.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kFacing = 5, kRecoil = 7, kPlayerRow = 8, kCarrying = 11,
              kFireLatch = 27, kDelivered = 98, kLives = 99;
constexpr int kGround = 0, kMarker = 1, kCoolDown = 4;
constexpr int kState = 0, kX = 1, kY = 2, kTargetX = 3, kTargetY = 4, kDir = 5, kPause = 7, kTimer = 9;
constexpr int kOwner = 0, kShotX = 1, kShotY = 2, kSpeedX = 3, kLife = 5;

constexpr int kLeft = 37, kRight = 39, kFire = 32;

class FieldRaid : public AppTest {
 protected:
  float W = 0, H = 0, t = 0, left = 0, top = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(1);
    startSfxStep = app->m_SfxLoadStep;
    app->m_SfxLoadStep = 0;  // keep the stand-in sounds below in their slots
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    t = std::min(W / 32, H / 26);
    left = W / 2 - 16 * t;
    top = H - 23 * t;
    headless::SoundTrace().clear();
  }

  int startSfxStep = 0;
  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int x, int y, int slot) { return app->m_Store[500 * y + 10 * x + slot]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  float cellX(int x, int y) const { return left + t * x + (y % 2 == 0 ? t : 0); }
  float cellY(int y) const { return top + 0.6f * t * y; }
  void putPlayerOn(int x, int y) {
    var(kPlayerX) = cellX(x, y);
    var(kPlayerY) = cellY(y);
  }
  int drawsOf(int lo, int hi) {
    int count = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) >= 0 && n >= lo && n <= hi) count++;
    }
    return count;
  }
  int countMarkers(float marker) {
    int n = 0;
    for (int y = 0; y < 36; y++)
      for (int x = 0; x < 32; x++)
        if (cell(x, y, kMarker) == marker) n++;
    return n;
  }
  int shotsOf(float owner) {
    int n = 0;
    for (int s = 50; s <= 200; s++)
      if (obj(s, kOwner) == owner) n++;
    return n;
  }
  int firstFlag(int& fx, int& fy) {
    for (int y = 0; y < 36; y++)
      for (int x = 0; x < 32; x++)
        if (cell(x, y, kMarker) == 1) {
          fx = x;
          fy = y;
          return 1;
        }
    return 0;
  }
  void placeEnemy(int e, float x, float y) {
    obj(e, kState) = 1;
    obj(e, kX) = obj(e, kTargetX) = x;
    obj(e, kY) = obj(e, kTargetY) = y;
    obj(e, kDir) = 1;
    obj(e, kTimer) = 1000;
  }
};

// ---------------------------------------------------------------------------------------------
// The field
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, StartsWithThreeLivesOnTheHomeBaseAndLoadsItsOwnSounds) {
  EXPECT_EQ(startSfxStep, 21);
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(var(kLives), 3);
  EXPECT_EQ(var(kFacing), 1);
  EXPECT_EQ(var(kFireLatch), 1);
  EXPECT_EQ(var(kCarrying), 0);
  EXPECT_FLOAT_EQ(var(kPlayerX), cellX(2, 18));
  EXPECT_FLOAT_EQ(var(kPlayerY), cellY(18));
  EXPECT_EQ(cell(2, 18, kMarker), -1);
}

// Every field, whatever the dice say: nine flags, six hatches clear of everything, ten base
// cells, and tiles only in odd columns outside the base.
TEST_F(FieldRaid, EveryNewFieldHasNineFlagsSixHatchesAndTheBase) {
  for (int seed : {1, 77, 4242, 90001, 123456}) {
    SetSeed(seed);
    app->p_A_Make();
    SCOPED_TRACE(seed);
    int flags = 0, hatches = 0, base = 0;
    for (int y = 0; y < 36; y++) {
      for (int x = 0; x < 32; x++) {
        const float g = cell(x, y, kGround), m = cell(x, y, kMarker);
        const bool isBase = x <= 6 && y >= 16 && y <= 18;
        if (m == 1) {
          flags++;
          EXPECT_TRUE(x >= 10 && x <= 28 && y >= 4 && y <= 31) << x << "," << y;
        }
        if (m == 2) {
          hatches++;
          EXPECT_TRUE(x >= 12 && x <= 28 && y >= 4 && y <= 31);
          for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
            EXPECT_LE(cell(nx, ny, kMarker), 0) << "hatch at " << x << "," << y << " crowded";
        }
        if (m == -1) {
          base++;
          EXPECT_TRUE(isBase);
          EXPECT_EQ(g, y == 17 ? 301 : 302);
        } else if (g != 0) {
          EXPECT_EQ(x % 2, 1) << "tile in an even column at " << x << "," << y;
          EXPECT_TRUE(g >= 297 && g <= 300) << g;
        }
      }
    }
    EXPECT_EQ(flags, 9);
    EXPECT_EQ(hatches, 6);
    EXPECT_EQ(base, 10);
  }
}

// ---------------------------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, AFlagIsCarriedHomeOneAtATimeAndStaysThere) {
  int fx = 0, fy = 0;
  ASSERT_TRUE(firstFlag(fx, fy));
  putPlayerOn(fx, fy);
  Step();
  EXPECT_EQ(var(kCarrying), 1);
  EXPECT_EQ(cell(fx, fy, kMarker), 0);
  EXPECT_EQ(played(3), 1);

  // A second flag is left where it stands while the hands are full.
  int gx = 0, gy = 0;
  ASSERT_TRUE(firstFlag(gx, gy));
  putPlayerOn(gx, gy);
  Step();
  EXPECT_EQ(cell(gx, gy, kMarker), 1);
  EXPECT_EQ(played(3), 1);

  putPlayerOn(4, 16);
  Step();
  EXPECT_EQ(var(kCarrying), 0);
  EXPECT_EQ(cell(4, 16, kMarker), 3);
  EXPECT_EQ(var(kDelivered), 1);
  EXPECT_EQ(app->m_Score, 100);
  EXPECT_EQ(played(4), 1);

  // The delivered flag cannot be taken back, and its cell takes no second flag.
  Step(5);
  EXPECT_EQ(cell(4, 16, kMarker), 3);
  EXPECT_EQ(var(kCarrying), 0);
  var(kCarrying) = 1;
  Step();
  EXPECT_EQ(var(kCarrying), 1);
  EXPECT_EQ(var(kDelivered), 1);
  EXPECT_EQ(app->m_Score, 100);
}

TEST_F(FieldRaid, TheNinthFlagHomeBringsANewFieldWithTheSameLivesAndScore) {
  var(kDelivered) = 8;
  var(kLives) = 1;
  app->m_Score = 800;
  var(kCarrying) = 1;
  placeEnemy(3, 300, 200);
  obj(60, kOwner) = 2;
  obj(60, kShotX) = 600;
  obj(60, kShotY) = 20;
  obj(60, kLife) = 30;
  putPlayerOn(6, 17);
  Step();
  EXPECT_EQ(played(95), 1);
  EXPECT_EQ(app->m_Score, 900);
  EXPECT_EQ(var(kLives), 1);
  EXPECT_EQ(var(kDelivered), 0);
  EXPECT_EQ(var(kCarrying), 0);
  EXPECT_EQ(countMarkers(1), 9);
  EXPECT_EQ(countMarkers(3), 0);
  EXPECT_FLOAT_EQ(var(kPlayerX), cellX(2, 18));
  EXPECT_EQ(obj(3, kState), 0) << "old soldiers leave with the old field";
  EXPECT_EQ(obj(60, kOwner), 2) << "shots in flight carry on";
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// Enemies arrive
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, SoldiersComeOutOfTheHatchesOnlyAfterTheFirstFlagIsHome) {
  Step(3000);
  for (int e = 0; e < 50; e++) ASSERT_EQ(obj(e, kState), 0) << "soldier before any flag was home";

  var(kDelivered) = 1;
  int steps = 0;
  while (obj(0, kState) == 0 && steps < 2000) {
    Step();
    steps++;
  }
  ASSERT_EQ(obj(0, kState), 1);
  // It stepped out of a hatch and heads down and to the left of it; the hatch rests a while.
  bool fromHatch = false;
  for (int y = 0; y < 36; y++)
    for (int x = 0; x < 32; x++)
      if (cell(x, y, kMarker) == 2 && std::fabs(obj(0, kTargetX) - (cellX(x, y) - t)) < 1e-3f &&
          std::fabs(obj(0, kTargetY) - (cellY(y) + t)) < 1e-3f) {
        fromHatch = true;
        EXPECT_GE(cell(x, y, kCoolDown), 318);
      }
  EXPECT_TRUE(fromHatch);
  EXPECT_GE(obj(0, kTimer), 118);
}

// ---------------------------------------------------------------------------------------------
// The player's rifle
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, HoldingFireShootsOnceAndTheKickRootsThePlayerForFiveUpdates) {
  headless::SetKey(kRight, true);
  Step(20);  // walking right at full speed
  headless::SetKey(kFire, true);
  Step();
  ASSERT_EQ(shotsOf(1), 1);
  EXPECT_EQ(obj(50, kSpeedX), 3);
  EXPECT_EQ(obj(50, kLife), 59);  // it flew once already
  EXPECT_FLOAT_EQ(obj(50, kShotY), var(kPlayerY) - 0.15f * t);
  EXPECT_EQ(var(kRecoil), 12);
  EXPECT_EQ(played(22), 1);

  int frozen = 0;
  for (int i = 0; i < 10; i++) {
    const float x = var(kPlayerX);
    Step();
    if (var(kPlayerX) == x)
      frozen++;
    else
      break;
  }
  EXPECT_EQ(frozen, 5);

  Step(40);
  EXPECT_EQ(played(22), 1) << "held fire shoots once";
  headless::SetKey(kFire, false);
  Step();
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(played(22), 2);
}

TEST_F(FieldRaid, NoShootingWhileCarryingAndReleasingStillClearsTheLatch) {
  var(kCarrying) = 1;
  var(kFireLatch) = 0;   // the new field sets it; clear it so only the carried flag stops the shot
  var(kPlayerX) = -300;  // off the home base, which would take the flag at once
  headless::SetKey(kFire, true);
  Step(30);
  EXPECT_EQ(shotsOf(1), 0);
  EXPECT_EQ(var(kRecoil), 0);
  EXPECT_EQ(played(22), 0);
  EXPECT_EQ(var(kCarrying), 1);
  EXPECT_EQ(var(kFireLatch), 0) << "fire held with a flag does not arm the latch";

  // A latch left from a shot before the flag was picked up opens on release, flag or not.
  var(kFireLatch) = 1;
  headless::SetKey(kFire, false);
  Step();
  EXPECT_EQ(var(kFireLatch), 0);
}

TEST_F(FieldRaid, WithEveryShotRecordTakenFiringOnlyKicks) {
  for (int s = 50; s <= 200; s++) {
    obj(s, kOwner) = 1;
    obj(s, kShotX) = -500;
    obj(s, kLife) = 1000;
  }
  var(kFireLatch) = 0;
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kRecoil), 12);
  EXPECT_EQ(var(kFireLatch), 1);
  EXPECT_EQ(played(22), 0);
}

TEST_F(FieldRaid, AShotSoldierFallsScoresFiveAndIsGoneTwoSecondsLater) {
  placeEnemy(7, 400, 300);
  obj(7, kPause) = 6;  // aiming soldiers can be hit too
  obj(50, kOwner) = 1;
  obj(50, kShotX) = 400;
  obj(50, kShotY) = 300;
  obj(50, kLife) = 50;
  obj(51, kOwner) = 1;  // a second shot at the same spot does not kill him twice
  obj(51, kShotX) = 400;
  obj(51, kShotY) = 300;
  obj(51, kLife) = 50;
  Step();
  EXPECT_EQ(obj(7, kState), 2);
  EXPECT_EQ(app->m_Score, 5);
  EXPECT_EQ(shotsOf(1), 1);
  int cries = 0;
  for (int n = 23; n <= 31; n++) cries += played(n);
  EXPECT_EQ(cries, 1);
  EXPECT_EQ(drawsOf(303, 303), 0);  // drawn before the hit this update
  Step();
  EXPECT_EQ(drawsOf(303, 303), 1);
  Step(118);
  EXPECT_EQ(obj(7, kState), 2);
  Step();
  EXPECT_EQ(obj(7, kState), 0);
}

// ---------------------------------------------------------------------------------------------
// Enemy soldiers
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, SoldiersWalkToTheirTargetAndShootAlongTheirFacing) {
  placeEnemy(2, 300, 100);
  obj(2, kTargetX) = 250;
  obj(2, kTargetY) = 110;
  Step();
  EXPECT_LT(obj(2, kX), 300);
  EXPECT_EQ(obj(2, kDir), -1);
  Step(300);
  EXPECT_EQ(obj(2, kX), 250);
  EXPECT_EQ(obj(2, kY), 110);

  obj(2, kTimer) = 0;
  int steps = 0;
  while (shotsOf(2) == 0 && steps < 5000) {
    Step();
    steps++;
  }
  ASSERT_EQ(shotsOf(2), 1);
  EXPECT_EQ(obj(2, kPause), 12);
  EXPECT_EQ(played(21), 1);
  EXPECT_EQ(obj(50, kSpeedX), 3 * obj(2, kDir));
  EXPECT_FLOAT_EQ(obj(50, kShotY), obj(2, kY) - 0.15f * t);
  EXPECT_GE(obj(2, kTimer), 60);
}

TEST_F(FieldRaid, AtMostOneSoldierFiresPerUpdateAndTargetsStayOnScreen) {
  for (int e = 0; e < 50; e++) {
    placeEnemy(e, 300, 200);
    obj(e, kTimer) = 0;
  }
  var(kPlayerX) = -2000;  // far off, so a new target near the player must be pulled back on screen
  var(kPlayerY) = 5000;
  // Fifty soldiers roll for a shot every update, so several often win together; only one may
  // take the free record, and the others must not fire into it as well (one aim, one bang).
  int fired = 0;
  for (int i = 0; i < 400; i++) {
    const int before = played(21);
    Step();
    int aiming = 0;
    for (int e = 0; e < 50; e++)
      if (obj(e, kPause) == 12) aiming++;
    ASSERT_LE(played(21) - before, 1) << "update " << i;
    ASSERT_LE(aiming, 1) << "update " << i;
    fired += played(21) - before;
  }
  EXPECT_GT(fired, 20);
  EXPECT_GT(shotsOf(2), 0);
  for (int e = 0; e < 50; e++) {
    EXPECT_TRUE(obj(e, kTargetX) >= 32 && obj(e, kTargetX) <= W - 32) << obj(e, kTargetX);
    EXPECT_TRUE(obj(e, kTargetY) >= 32 && obj(e, kTargetY) <= H - 32) << obj(e, kTargetY);
  }
}

// ---------------------------------------------------------------------------------------------
// Boxes: shots are narrow and tall, a waiting flag is picked up from a wide, flat box and a flag
// is delivered from a square one. Each is probed just inside and just outside its edges.
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, HitAndPickUpBoxesHaveTheirOwnWidthAndHeight) {
  enum Box { kPlayerHit, kSoldierHit, kPickUp, kDelivery };
  const struct {
    Box box;
    float dx, dy;  // offset in tiles of the player or soldier from the shot or cell
    bool hits;
  } cases[] = {
      {kPlayerHit, 0.28f, 0, true},      {kPlayerHit, -0.32f, 0, false},   {kPlayerHit, 0, 0.48f, true},
      {kPlayerHit, 0, -0.52f, false},    {kPlayerHit, 0.28f, 0.48f, true}, {kSoldierHit, -0.28f, 0, true},
      {kSoldierHit, 0.32f, 0, false},    {kSoldierHit, 0, -0.48f, true},   {kSoldierHit, 0, 0.52f, false},
      {kPickUp, 0.48f, 0, true},         {kPickUp, 0.52f, 0, false},       {kPickUp, 0, 0.38f, true},
      {kPickUp, 0, 0.42f, false},        {kPickUp, 0.48f, 0.38f, true},    {kDelivery, 0.48f, 0, true},
      {kDelivery, -0.52f, 0, false},     {kDelivery, 0, 0.48f, true},      {kDelivery, 0, 0.52f, false},
      {kDelivery, -0.48f, -0.48f, true},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    SCOPED_TRACE(::testing::Message() << "box " << c.box << " at " << c.dx << ", " << c.dy);
    for (int y = 0; y < 36; y++)
      for (int x = 0; x < 32; x++)
        if (cell(x, y, kMarker) == 1) cell(x, y, kMarker) = 0;
    switch (c.box) {
      case kPlayerHit:
        obj(120, kOwner) = 2;
        obj(120, kShotX) = var(kPlayerX) - c.dx * t;
        obj(120, kShotY) = var(kPlayerY) - c.dy * t;
        obj(120, kLife) = 30;
        Step();
        EXPECT_EQ(var(kLives), c.hits ? 2 : 3);
        break;
      case kSoldierHit:
        placeEnemy(7, 400, 300);
        obj(50, kOwner) = 1;
        obj(50, kShotX) = 400 - c.dx * t;
        obj(50, kShotY) = 300 - c.dy * t;
        obj(50, kLife) = 30;
        Step();
        EXPECT_EQ(obj(7, kState), c.hits ? 2 : 1);
        break;
      case kPickUp:
        cell(20, 10, kMarker) = 1;
        var(kPlayerX) = cellX(20, 10) + c.dx * t;
        var(kPlayerY) = cellY(10) + c.dy * t;
        Step();
        EXPECT_EQ(var(kCarrying), c.hits ? 1 : 0);
        EXPECT_EQ(cell(20, 10, kMarker), c.hits ? 0 : 1);
        break;
      case kDelivery:
        var(kCarrying) = 1;
        var(kPlayerX) = cellX(4, 16) + c.dx * t;
        var(kPlayerY) = cellY(16) + c.dy * t;
        Step();
        EXPECT_EQ(var(kDelivered), c.hits ? 1 : 0);
        EXPECT_EQ(cell(4, 16, kMarker), c.hits ? 3 : -1);
        break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Hits and the end
// ---------------------------------------------------------------------------------------------

TEST_F(FieldRaid, FourHitsEndTheGameAndTheThirdLeavesNoLivesButPlay) {
  const struct {
    int livesAfter;
    int gameOver;
  } hits[] = {{2, 0}, {1, 0}, {0, 0}, {0, 1}};
  for (const auto& h : hits) {
    obj(120, kOwner) = 2;
    obj(120, kShotX) = var(kPlayerX);
    obj(120, kShotY) = var(kPlayerY);
    obj(120, kSpeedX) = 0;
    obj(120, kLife) = 30;
    Step();
    EXPECT_EQ(var(kLives), h.livesAfter);
    EXPECT_EQ(app->m_GameOver, h.gameOver);
    EXPECT_EQ(obj(120, kOwner), 0);
  }
  EXPECT_EQ(played(12), 4);
  int sparks = 0;
  for (int p = 0; p <= 250; p++)
    if (app->m_Particles[10 * p] == 1 || app->m_Particles[10 * p] == 2) sparks++;
  EXPECT_GT(sparks, 32);

  // Beaten: the player lies still while the shots and soldiers carry on.
  placeEnemy(4, 500, 100);
  obj(4, kTargetX) = 450;
  obj(70, kOwner) = 1;
  obj(70, kShotX) = 100;
  obj(70, kSpeedX) = 3;
  obj(70, kLife) = 50;
  headless::SetKey(kLeft, true);
  headless::SetKey(kFire, true);
  const float x = var(kPlayerX);
  Step(10);
  EXPECT_EQ(var(kPlayerX), x);
  EXPECT_EQ(shotsOf(1), 1);
  EXPECT_FLOAT_EQ(obj(70, kShotX), 130);
  EXPECT_LT(obj(4, kX), 500);
  EXPECT_EQ(drawsOf(304, 310), 0);
  EXPECT_EQ(drawsOf(311, 311), 1);
}

// ---------------------------------------------------------------------------------------------
// A seed replays the same game: where one call takes several random values, they are drawn in
// the order the rules list them, whatever order the compiler evaluates arguments in.
// ---------------------------------------------------------------------------------------------

// The next n values of the generator from `seed`, leaving the game's generator as it was.
std::vector<float> drawsFrom(int seed, int n) {
  const int kept = Seed();
  SetSeed(seed);
  std::vector<float> d(static_cast<size_t>(n));
  for (float& x : d) x = Rnd();
  SetSeed(kept);
  return d;
}

TEST_F(FieldRaid, SparksAndCriesDrawTheirRandomValuesInTheListedOrder) {
  // A hit: 32 sparks, each kind, colour, angle and speed in that order. After one update a spark
  // has moved once by its launch velocity.
  obj(120, kOwner) = 2;
  obj(120, kShotX) = var(kPlayerX);
  obj(120, kShotY) = var(kPlayerY);
  obj(120, kLife) = 30;
  const float px = var(kPlayerX), py = var(kPlayerY);
  std::vector<float> d = drawsFrom(Seed(), 5000);
  Step();
  ASSERT_EQ(var(kLives), 2);
  auto p_Rand = [](float lo, float hi, float r) { return std::floor(lo + (hi + 0.99f - lo) * r); };
  int sparks = 0, matched = 0;
  for (int p = 0; p <= 250; p++) {
    const float* q = &app->m_Particles[10 * p];
    if (q[0] != 1 && q[0] != 2) continue;
    sparks++;
    for (size_t j = 0; j + 4 < d.size(); j++) {
      const float angle = 0 + 360 * d[j + 2], speed = 3 + 3 * d[j + 3];
      const double rad = angle * 3.14159265358979323846 / 180;
      if (p_Rand(1, 2, d[j]) == q[0] && p_Rand(1, 2, d[j + 1]) == q[8] &&
          std::fabs(q[1] - px - static_cast<float>(std::sin(rad) * speed)) < 1e-3f &&
          std::fabs(q[2] - py + static_cast<float>(std::cos(rad) * speed)) < 1e-3f) {
        matched++;
        break;
      }
    }
  }
  EXPECT_EQ(sparks, 32);
  EXPECT_EQ(matched, 32);

  // A soldier shot down: the cry, then its rate, then its volume.
  placeEnemy(7, 400, 300);
  obj(50, kOwner) = 1;
  obj(50, kShotX) = 400;
  obj(50, kShotY) = 300;
  obj(50, kLife) = 50;
  headless::SoundTrace().clear();
  d = drawsFrom(Seed(), 5000);
  Step();
  ASSERT_EQ(obj(7, kState), 2);
  float cry = 0, rate = 0, volume = 0;
  for (const auto& c : headless::SoundTrace()) {
    if (c.op == "play" && c.a[0] >= kFakeSound + 23 && c.a[0] <= kFakeSound + 31) cry = c.a[0] - kFakeSound;
    if (cry != 0 && rate == 0 && c.op == "rate") rate = c.a[1];
    if (cry != 0 && volume == 0 && c.op == "volume") volume = c.a[1];
  }
  ASSERT_NE(cry, 0);
  bool inOrder = false;
  for (size_t j = 0; j + 2 < d.size() && !inOrder; j++) {
    inOrder = p_Rand(23, 31, d[j]) == cry && std::fabs(0.8f + 0.4f * d[j + 1] - rate) < 1e-6f &&
              std::fabs(0.8f + 0.2f * d[j + 2] - volume) < 1e-6f;
  }
  EXPECT_TRUE(inOrder) << "cry " << cry << " rate " << rate << " volume " << volume;
}

TEST_F(FieldRaid, ThePlayerCanWalkOffTheScreen) {
  headless::SetKey(kLeft, true);
  Step(1000);
  EXPECT_LT(var(kPlayerX), -500);
  EXPECT_EQ(var(kFacing), -1);
  EXPECT_EQ(app->m_GameOver, 0);
}

// Sprites are drawn row by row; wherever the player stands, on the field or far off it, he and the
// flag he carries are drawn exactly once, mirrored when he faces left.
TEST_F(FieldRaid, ThePlayerIsDrawnOnceWhereverHeStands) {
  var(kCarrying) = 1;
  var(kFacing) = -1;
  for (float y :
       {-400.0f, top - t, top, cellY(1), cellY(17), cellY(33), cellY(34), cellY(35), cellY(36), H + 400}) {
    var(kPlayerY) = y;
    var(kPlayerX) = -300;  // clear of flags and hatches
    Step(2);
    SCOPED_TRACE(var(kPlayerRow));
    int player = 0, carried = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) < 0) continue;
      if (n >= 304 && n <= 311) {
        player++;
        EXPECT_LT(entry(k, 4), 0);
        EXPECT_EQ(n, 308);
      }
      if (n >= 288 && n <= 294 && entry(k, 1) < 0) carried++;
    }
    EXPECT_EQ(player, 1);
    EXPECT_EQ(carried, 1);
  }
}

// Everyone faces the way he walks by mirroring, never by turning: the art faces right, so the
// player and the soldiers are mirrored walking left, and the flag over the player's shoulder,
// drawn facing left, is mirrored when he walks right. Nothing in the field is turned.
TEST_F(FieldRaid, FiguresFaceTheWayTheyWalk) {
  var(kCarrying) = 1;
  for (int key : {kRight, kLeft}) {
    SCOPED_TRACE(key);
    const float dir = key == kRight ? 1 : -1;
    var(kPlayerX) = -300;  // clear of flags and hatches
    placeEnemy(3, 300, 100);
    obj(3, kTargetX) = 300 + 100 * dir;
    obj(3, kPause) = 0;
    headless::SetKey(key, true);
    Step(15);  // the stick eases over from the other way
    headless::SetKey(key, false);
    EXPECT_EQ(var(kFacing), dir);
    EXPECT_EQ(obj(3, kDir), dir);
    int player = 0, flag = 0, soldier = 0;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != 4) continue;  // the field's own sheet: ground, flags, figures
      const int n = 256 + static_cast<int>(entry(k, 6));
      EXPECT_EQ(entry(k, 3), 0) << n;
      if (n >= 304 && n <= 311) {
        player++;
        EXPECT_EQ(entry(k, 4) > 0, dir > 0);
      }
      if (n >= 288 && n <= 294 && entry(k, 1) < 0) {
        flag++;
        EXPECT_EQ(entry(k, 4) < 0, dir > 0);
      }
      if (n >= 312 && n <= 314 && std::fabs(entry(k, 1) - obj(3, kX)) < 1) {
        soldier++;
        EXPECT_EQ(entry(k, 4) > 0, dir > 0);
      }
    }
    EXPECT_EQ(player, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(soldier, 1);
  }
}

}  // namespace

namespace {

// Soak steering: walk to the first waiting flag, or home with one, firing now and then on the way.
void SteerFieldRaid(c_MyApp& app, uint32_t& rng) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh, t = std::min(W / 32, H / 26);
  const float left = W / 2 - 16 * t, top = H - 23 * t;
  // A waiting flag (marker 1), or with a flag in hand a free base cell (marker -1).
  const float wanted = app.m_GameVar[kCarrying] == 0 ? 1 : -1;
  float tx = -1, ty = -1;
  for (int y = 0; y < 36 && tx < 0; y++)
    for (int x = 0; x < 32 && tx < 0; x++)
      if (app.m_Store[500 * y + 10 * x + kMarker] == wanted) {
        tx = left + t * x + (y % 2 == 0 ? t : 0);
        ty = top + 0.6f * t * y;
      }
  const float px = app.m_GameVar[kPlayerX], py = app.m_GameVar[kPlayerY];
  const float slack = 0.2f * t;
  headless::SetKey(kLeft, tx >= 0 && px > tx + slack);
  headless::SetKey(kRight, tx >= 0 && px < tx - slack);
  headless::SetKey(38, tx >= 0 && py > ty + slack);
  headless::SetKey(40, tx >= 0 && py < ty - slack);
  headless::SetKey(kFire, SoakNext(rng) % 16 == 0);
}

// Some runs start with the soldiers already out, some with the last life.
void JumpFieldRaid(c_MyApp& app, uint32_t&, int start) {
  if (start % 3 == 1) app.m_GameVar[kDelivered] = 1;
  if (start % 3 == 2) app.m_GameVar[kLives] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"A_FieldRaid", 1, SteerFieldRaid, JumpFieldRaid});
