// Game J, robot wrestling, played on the headless backend: the start freeze, the looping street,
// changing floor, attacks and throws, robots beaming in, being zapped and the end of the game.
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameJ = 10;
constexpr int kPlayerX = 1, kPlayerY = 2, kFloorChange = 4, kFloor = 7, kFacing = 13, kAttack = 15,
              kKnockOut = 16, kFreeze = 19, kAllowance = 55;
constexpr int kKind = 0, kX = 1, kRobotFloor = 2, kDir = 3, kTimer = 7;
constexpr int kKeyFire = 32;

class Judo : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameJ);
    startSfxStep = app->m_SfxLoadStep;
    app->m_SfxLoadStep = 0;  // keep the stand-in sounds below in their slots
    UseFakeSounds();
    headless::SoundTrace().clear();
    T = std::trunc(bb_Zandrolux_jscrh - 128);
    B = std::trunc(bb_Zandrolux_jscrh - 32);
  }

  int startSfxStep = 0;
  float T = 0, B = 0;
  float& var(int i) { return app->m_GameVar[i]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  void hold(float x, float y, bool fire) {
    headless::SetJoy(0, 0, x, -y);
    headless::SetKey(kKeyFire, fire);
  }
  // Play under way: no freeze, the wrestler at world x 0 and the camera settled on them, so
  // the wrestler stands at screen x 320 and world x w shows at screen x 320 + w.
  void ready() {
    var(kFreeze) = 0;
    var(kPlayerX) = 0;
    app->m_CamX = app->m_CamTargetX = -bb_Zandrolux_jscrw / 2;
    app->m_CamY = app->m_CamTargetY = 0;
    var(kAllowance) = 0;  // no robots beam in unless a test places them
  }
  void robot(int rec, float x, float floor, float dir, float timer = 0) {
    obj(rec, kKind) = 1;
    obj(rec, kX) = x;
    obj(rec, kRobotFloor) = floor;
    obj(rec, kDir) = dir;
    obj(rec, kTimer) = timer;
  }
  int robots() {
    int n = 0;
    for (int r = 0; r <= 250; r++)
      if (obj(r, kKind) != 0) n++;
    return n;
  }
};

// ---------------------------------------------------------------------------------------------
// Start and street
// ---------------------------------------------------------------------------------------------

TEST_F(Judo, StartsFrozenForTwentyUpdatesOnTheUpperFloor) {
  EXPECT_EQ(startSfxStep, 21);
  EXPECT_EQ(var(kPlayerX), 0);
  EXPECT_EQ(var(kPlayerY), bb_Zandrolux_jscrh - 160);
  EXPECT_EQ(var(kFloor), 1);
  EXPECT_EQ(var(kFacing), 1);
  EXPECT_EQ(var(kFreeze), 20);
  EXPECT_EQ(var(kAllowance), 1);
  hold(1, 0, false);
  Step(19);
  EXPECT_EQ(var(kPlayerX), 0);
  EXPECT_EQ(robots(), 0);
  Step();
  EXPECT_EQ(var(kPlayerX), 6);
  EXPECT_EQ(var(kFreeze), 0);
}

TEST_F(Judo, TheStreetLoopsEvery1024Units) {
  struct {
    float cam, x, screen;
  } cases[] = {{0, 0, 0},     {0, 767, 767}, {0, 768, -256}, {0, -256, -256},   {0, -257, 767},
               {0, 1023, -1}, {0, 1025, 1},  {-320, 0, 320}, {5000, 5100, 100}, {-3000, -3100, -100}};
  for (const auto& c : cases) {
    app->m_CamX = c.cam;
    EXPECT_FLOAT_EQ(app->p_Judo_Wrap(c.x), c.screen) << c.cam << " " << c.x;
  }
  // Across the seam a robot at 1023 and the wrestler at 1 are two units apart.
  app->m_CamX = -300;
  EXPECT_FLOAT_EQ(app->p_Judo_Wrap(1) - app->p_Judo_Wrap(1023), 2);
}

// ---------------------------------------------------------------------------------------------
// Changing floor
// ---------------------------------------------------------------------------------------------

TEST_F(Judo, FireWithDownOrUpChangesFloorAt12AnUpdate) {
  ready();
  hold(0, 1, true);
  Step();
  EXPECT_EQ(var(kFloor), 0);
  EXPECT_EQ(var(kFloorChange), 1);
  EXPECT_EQ(played(23), 1);
  EXPECT_EQ(var(kPlayerY), T - 32);
  hold(0, 0, false);
  Step(8);
  EXPECT_EQ(var(kPlayerY), B - 32);
  EXPECT_EQ(var(kFloor), 0) << "arriving exactly is not yet past the floor";
  Step();
  EXPECT_EQ(var(kPlayerY), B - 32);
  EXPECT_EQ(var(kFloor), 2);
  EXPECT_EQ(var(kFloorChange), 0);

  // Down again from the lower floor does nothing; up goes back.
  hold(0, 1, true);
  Step(3);
  EXPECT_EQ(var(kFloor), 2);
  EXPECT_EQ(var(kPlayerY), B - 32);
  hold(0, -1, true);
  Step();
  EXPECT_EQ(var(kFloor), 0);
  EXPECT_EQ(played(22), 1);
  Step(10);
  EXPECT_EQ(var(kFloor), 1);
  EXPECT_EQ(var(kPlayerY), T - 32);
  EXPECT_EQ(played(22), 1);
}

// ---------------------------------------------------------------------------------------------
// Attacks and throws
// ---------------------------------------------------------------------------------------------

// A robot walking away is thrown from 59 units or closer, even one level with the wrestler.
TEST_F(Judo, ARobotWalkingAwayIsThrownFromCloseBehind) {
  struct {
    float dx, dir;
    int thrown;
  } cases[] = {{59, 1, 1}, {60, 1, 0}, {-59, -1, 1}, {-60, -1, 0}, {0, 1, 1}, {0, -1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dir);
    ready();
    app->m_Score = 0;
    var(kAttack) = 0;
    var(kKnockOut) = 0;
    robot(3, c.dx, 1, c.dir);
    hold(c.dx < 0 || (c.dx == 0 && c.dir < 0) ? -1 : 1, 0, true);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(var(kAttack), 1);
    EXPECT_EQ(obj(3, kKind), c.thrown ? 2 : 1);
    EXPECT_EQ(app->m_Score, 10 * c.thrown);
    EXPECT_EQ(played(25), c.thrown);
    EXPECT_EQ(var(kKnockOut), 0) << "a robot walking away never zaps";
    hold(0, 0, false);
    Step();
    obj(3, kKind) = 0;
  }
}

// Holding an attack wears it out after 12 updates; letting go of the stick starts a fresh one.
TEST_F(Judo, AnAttackLastsElevenUpdatesOfThrowing) {
  ready();
  hold(1, 0, true);
  Step(12);
  EXPECT_EQ(var(kAttack), 12);
  int shouts = 0;
  for (int n = 26; n <= 31; n++) shouts += played(n);
  EXPECT_EQ(shouts, 1);
  robot(4, 30, 1, 1);
  Step();
  EXPECT_EQ(var(kAttack), 12);
  EXPECT_EQ(obj(4, kKind), 1) << "a worn-out attack throws nothing";
  obj(4, kX) = 30;
  hold(0, 0, true);
  Step();
  EXPECT_EQ(var(kAttack), 0);
  obj(4, kX) = 30;
  hold(1, 0, true);
  Step();
  EXPECT_EQ(obj(4, kKind), 2);
  EXPECT_EQ(app->m_Score, 10);
}

TEST_F(Judo, AThrownRobotTumblesOutOfSightAndIsFreed) {
  ready();
  robot(5, 40, 1, 1);
  hold(1, 0, true);
  Step();
  ASSERT_EQ(obj(5, kKind), 2);
  hold(0, 0, false);
  float last = obj(5, kTimer);
  int updates = 0;
  while (obj(5, kKind) == 2 && updates < 500) {
    Step();
    updates++;
    if (obj(5, kKind) == 2) {
      EXPECT_GE(obj(5, kTimer) - last, 2);
      EXPECT_LT(obj(5, kTimer) - last, 4);
    }
    last = obj(5, kTimer);
  }
  EXPECT_EQ(obj(5, kKind), 0);
  EXPECT_GT(updates, 320 / 4);
  EXPECT_LT(updates, 320 / 2 + 3);
  EXPECT_EQ(app->m_Score, 10);
}

// A thrown robot somersaults 4 degrees per unit it has fallen, clockwise on the screen: the drawing
// keeps turns negated, so a fall of f stores -4 f.
TEST_F(Judo, AThrownRobotSomersaultsClockwiseAsItFalls) {
  ready();
  robot(6, 100, 1, 1);
  obj(6, kKind) = 2;
  obj(6, kTimer) = 15;  // the fall so far
  Step();
  int drawn = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 1 || entry(k, 6) != 11) continue;  // graphic 75
    drawn++;
    EXPECT_FLOAT_EQ(entry(k, 2), T - 32 + 15);
    EXPECT_FLOAT_EQ(entry(k, 3), -60);
  }
  EXPECT_EQ(drawn, 1);
}

// ---------------------------------------------------------------------------------------------
// Being zapped
// ---------------------------------------------------------------------------------------------

// A robot facing the wrestler on the same floor zaps from under 100 units; not from 100, not
// while it is still beaming in, not across floors, and not while the wrestler changes floor.
TEST_F(Judo, ARobotFacingTheWrestlerZapsFromUnder100) {
  struct {
    const char* what;
    float dx, dir, floor, timer, playerFloor;
    int zap;
  } cases[] = {
      {"ahead, facing", 99, -1, 1, 0, 1, 1},  {"too far", 100, -1, 1, 0, 1, 0},
      {"behind, facing", -99, 1, 1, 0, 1, 1}, {"level", 0, -1, 1, 0, 1, 0},
      {"beaming in", 50, -1, 1, 2, 1, 0},     {"other floor", 50, -1, 0, 0, 1, 0},
      {"lower floor", 50, -1, 0, 0, 2, 1},    {"changing floor", 50, -1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ready();
    var(kKnockOut) = 0;
    var(kFloor) = c.playerFloor;
    var(kFloorChange) = 0;
    var(kPlayerY) = c.playerFloor == 2 ? B - 32 : T - 32;
    robot(6, c.dx, c.floor, c.dir, c.timer);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(var(kKnockOut), c.zap ? 2 : 0);
    EXPECT_EQ(played(24), c.zap);
    int lines = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == kDrawLine) lines++;
    EXPECT_EQ(lines, 4 * c.zap);
    obj(6, kKind) = 0;
    var(kFreeze) = 0;
  }
}

// The game ends in the 60th update counted from the last zap; a robot that keeps zapping the
// fallen wrestler keeps putting it off, and the zap sound plays only the first time.
TEST_F(Judo, TheGameEndsSixtyUpdatesAfterTheLastZap) {
  ready();
  robot(7, 50, 1, -1);
  Step();
  ASSERT_EQ(var(kKnockOut), 2);
  EXPECT_EQ(var(kFreeze), 20);
  Step(30);
  obj(7, kX) = 50;  // hold it in range, still facing
  Step();
  EXPECT_EQ(var(kKnockOut), 2) << "zapped again";
  EXPECT_EQ(played(24), 1);
  obj(7, kKind) = 0;
  Step(58);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  // No wrestler any more: no sheet-3 figure in the picture.
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 3) {
      EXPECT_LT(entry(k, 6), 8) << "only street tiles on sheet 3";
    }
}

// ---------------------------------------------------------------------------------------------
// Robots beaming in
// ---------------------------------------------------------------------------------------------

TEST_F(Judo, RobotsBeamInAwayFromTheWrestlerAndTheAllowanceGrows) {
  ready();
  for (int seed : {1, 2, 3, 50, 999}) {
    SetSeed(seed);
    for (float cam : {-320.0f, 0.0f, 700.0f, -5000.0f}) {
      app->m_CamX = cam;
      var(kPlayerX) = cam + 320 + static_cast<float>(seed % 7) * 40;
      for (int i = 0; i < 20; i++) {
        obj(0, kKind) = 0;
        app->p_Judo_Add();
        ASSERT_EQ(obj(0, kKind), 1);
        EXPECT_GT(std::fabs(app->p_Judo_Wrap(obj(0, kX)) - app->p_Judo_Wrap(var(kPlayerX))), 256);
        EXPECT_TRUE(obj(0, kX) >= 0 && obj(0, kX) <= 1024);
        EXPECT_TRUE(obj(0, kRobotFloor) == 0 || obj(0, kRobotFloor) == 1);
        EXPECT_TRUE(obj(0, kDir) == -1 || obj(0, kDir) == 1);
        EXPECT_EQ(obj(0, kTimer), 120);
      }
    }
  }

  // With every placing record taken, an attempt only raises the allowance.
  for (int r = 0; r <= 100; r++) robot(r, 500, 0, 1, 120);
  var(kAllowance) = 2;
  headless::SoundTrace().clear();
  app->p_Judo_Add();
  EXPECT_EQ(var(kAllowance), 2.25f);
  EXPECT_EQ(played(21), 0);
  EXPECT_EQ(obj(101, kKind), 0);
}

TEST_F(Judo, TheStreetHoldsAsManyRobotsAsTheAllowanceSays) {
  ready();
  var(kFloor) = 0;  // caught between floors, out of every robot's reach
  var(kAllowance) = 1;
  int updates = 0;
  while (robots() == 0 && updates < 1000) {
    Step();
    updates++;
  }
  ASSERT_EQ(robots(), 1);
  EXPECT_EQ(played(21), 1);
  EXPECT_EQ(var(kAllowance), 1.25f);
  Step(300);
  EXPECT_EQ(robots(), 1) << "one robot until four attempts have been made";
  var(kAllowance) = 2;
  while (robots() == 1 && updates < 2000) {
    Step();
    updates++;
  }
  EXPECT_EQ(robots(), 2);
}

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

// Throws a robot walking away within reach, dodges to the other floor from one coming on, and
// walks or changes floor at random the rest of the time.
void SteerJ(c_MyApp& app, uint32_t& rng) {
  for (int key : {37, 38, 39, 40, 264, 265, 266, 267, 1}) headless::SetKey(key, false);
  const auto& v = app.m_GameVar;
  const auto& o = app.m_Obj;
  const float px = app.p_Judo_Wrap(v[kPlayerX]);
  if (SoakNext(rng) % 10 < 7) {
    for (int r = 0; r <= 100; r++) {
      if (o[10 * r + kKind] != 1 || o[10 * r + kTimer] >= 1 || 2 - v[kFloor] != o[10 * r + kRobotFloor])
        continue;
      const float dx = app.p_Judo_Wrap(o[10 * r + kX]) - px;
      const float side = dx < 0 ? -1.0f : 1.0f;
      if (o[10 * r + kDir] == side && std::fabs(dx) <= 59) {
        headless::SetJoy(0, 0, side, 0);
        headless::SetKey(kKeyFire, v[kAttack] < 11);  // let go before the attack wears out
        return;
      }
      if (o[10 * r + kDir] == -side && std::fabs(dx) < 160) {
        headless::SetJoy(0, 0, 0, v[kFloor] == 1 ? -1.0f : 1.0f);
        headless::SetKey(kKeyFire, true);
        return;
      }
    }
  }
  if (SoakNext(rng) % 100 >= 20) return;
  const float x = static_cast<float>(static_cast<int>(SoakNext(rng) % 3) - 1);
  const uint32_t what = SoakNext(rng) % 4;
  headless::SetJoy(0, 0, x, what == 0 ? 1.0f : (what == 1 ? -1.0f : 0.0f));
  headless::SetKey(kKeyFire, SoakNext(rng) % 2 == 0);
}

// Some starts begin as a long-played street: room for several robots.
void JumpJ(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) app.m_GameVar[kAllowance] = 6;
}

}  // namespace

ZX_SOAK_PLAN({"J_RobotWrestling", 10, SteerJ, JumpJ});
