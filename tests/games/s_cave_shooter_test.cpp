// Game S, cave shooter, played on the headless backend: the cave and its channels, the scroll
// that speeds up, the shots and their pace, shooting creatures, and dying on rock or a creature.
#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameS = 19;
constexpr int kScroll = 1, kHeadY = 2, kSteer = 3, kSpeed = 7, kShotCool = 8, kNextShotCool = 18,
              kFirstChannel = 53, kDeathTimer = 95, kTailX = 100, kTailY = 200;
constexpr int kKind = 0, kX = 1, kY = 2, kVelX = 3, kVelY = 4;

class CaveShooter : public AppTest {
 protected:
  float W = 0, H = 0, top = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameS);
    app->m_SfxLoadStep = 0;
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    top = H / 2 - 160;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& block(int c, int r, int slot = 0) { return app->m_Store[10 * c + 500 * r + slot]; }
  float& obj(int i, int slot) { return app->m_Obj[10 * i + slot]; }
  // An open cave with no rock anywhere, and nothing swimming in it; new columns come in open too.
  void openCave() {
    for (int c = 0; c < 30; c++)
      for (int r = 0; r < 11; r++) block(c, r) = 0;
    for (int i = 0; i <= 250; i++) obj(i, kKind) = 0;
    for (int i = 0; i < 5; i++) var(kFirstChannel + i) = 10;
  }
  void place(int i, float kind, float x, float y, float vx = 0, float vy = 0) {
    obj(i, kKind) = kind;
    obj(i, kX) = x;
    obj(i, kY) = y;
    obj(i, kVelX) = vx;
    obj(i, kVelY) = vy;
  }
  // Updates in a cave kept open, so no rock ever reaches the serpent.
  void stepOpen(int n) {
    for (int i = 0; i < n; i++) {
      openCave();
      Step();
    }
  }
  int count(float kind) {
    int n = 0;
    for (int i = 0; i <= 250; i++)
      if (obj(i, kKind) == kind) n++;
    return n;
  }
};

// ---------------------------------------------------------------------------------------------
// The cave
// ---------------------------------------------------------------------------------------------

TEST_F(CaveShooter, StartsInTheMiddleWithWaterExactlyAlongTheChannels) {
  EXPECT_EQ(var(kScroll), 64);
  EXPECT_EQ(var(kHeadY), H / 2);
  EXPECT_EQ(var(kSpeed), 2);
  EXPECT_EQ(var(kNextShotCool), 6);
  EXPECT_EQ(var(kDeathTimer), 0);
  const float heights[] = {6, 8, 10, 12, 14};
  for (int i = 0; i < 5; i++) EXPECT_EQ(var(kFirstChannel + i), heights[i]);
  for (int c = 0; c < 30; c++)
    for (int r = 0; r < 11; r++) {
      const bool channel = r >= 3 && r <= 7;  // heights 6..14 open rows 3 to 7 at setup
      const float k = block(c, r);
      EXPECT_EQ(k == 0, channel) << c << "," << r;
      if (!channel) {
        EXPECT_TRUE(k == 1 || k == 2);
      }
      EXPECT_EQ(std::fmod(block(c, r, 5), 90.0f), 0);
    }
}

// New columns come in on the right with channels two half-rows wider than at the start; the
// channels wander by at most one half-row each time and stay within 2 to 18.
TEST_F(CaveShooter, NewColumnsShiftTheCaveAndOpenWiderChannels) {
  const float old = block(5, 2, 5);
  block(5, 2, 7) = 123;
  var(kFirstChannel) = 2;
  var(kFirstChannel + 1) = 18;
  for (int i = 2; i < 5; i++) var(kFirstChannel + i) = 2;
  app->p_Space_NextRow();
  EXPECT_EQ(block(4, 2, 5), old);
  EXPECT_EQ(block(4, 2, 7), 123) << "every slot moves along";
  // Height 2 opens rows 0 to 2 and height 18 rows 8 to 10 (the wide test); the rest is rock.
  for (int r = 0; r < 11; r++) EXPECT_EQ(block(29, r) == 0, r <= 2 || r >= 8) << r;

  for (int n = 0; n < 300; n++) {
    float before[5];
    for (int i = 0; i < 5; i++) before[i] = var(kFirstChannel + i);
    app->p_Space_NextRow();
    for (int i = 0; i < 5; i++) {
      const float h = var(kFirstChannel + i);
      EXPECT_LE(std::fabs(h - before[i]), 1);
      EXPECT_TRUE(h >= 2 && h <= 18) << h;
    }
  }
  // Creatures come in on the right, in the water, swimming left.
  int creatures = 0;
  for (int i = 0; i <= 100; i++) {
    if (obj(i, kKind) == 0) continue;
    creatures++;
    EXPECT_TRUE(obj(i, kKind) == 1 || obj(i, kKind) == 2);
    EXPECT_FLOAT_EQ(obj(i, kX), 29 * 32 + var(kScroll));
    EXPECT_TRUE(obj(i, kVelX) <= -0.3f && obj(i, kVelX) > -1.5f) << obj(i, kVelX);
  }
  EXPECT_GT(creatures, 0);
  for (int i = 101; i <= 250; i++) EXPECT_EQ(obj(i, kKind), 0);
}

TEST_F(CaveShooter, TheBlockUnderAPointCountsFromTheBlockCornerWith12UnitsOfSlack) {
  block(3, 4) = 2;
  var(kScroll) = -100;
  const float x0 = 3 * 32 - 100, y0 = 4 * 32 + top - 12;
  const struct {
    float x, y;
    int kind;
  } cases[] = {
      {x0, y0, 2},       {x0 + 31.9f, y0 + 31.9f, 2}, {x0 - 0.1f, y0, static_cast<int>(block(2, 4))},
      {x0, y0 + 32, -1}, {-100 + 30 * 32, y0, 99},    {x0, top + 11 * 32 - 12, 99},
  };
  for (const auto& c : cases) {
    const int expected = c.kind == -1 ? static_cast<int>(block(3, 5)) : c.kind;
    EXPECT_EQ(app->p_Space_At(c.x, c.y), expected) << c.x << "," << c.y;
  }
}

TEST_F(CaveShooter, TheCaveScrollsFasterUpToFiveAndWrapsEveryColumn) {
  stepOpen(1);
  EXPECT_FLOAT_EQ(var(kSpeed), 2.005f);
  EXPECT_FLOAT_EQ(var(kScroll), 64 - 2.005f);
  stepOpen(598);
  EXPECT_LT(var(kSpeed), 5);
  stepOpen(2);
  EXPECT_FLOAT_EQ(var(kSpeed), 5);
  for (int i = 0; i < 200; i++) {
    stepOpen(1);
    ASSERT_GE(var(kScroll), -128);
    ASSERT_LT(var(kScroll), -96);
  }
}

// ---------------------------------------------------------------------------------------------
// Shooting
// ---------------------------------------------------------------------------------------------

// Held from the very first update the shots come 6, 7, 8 ... updates apart; after letting go
// they come 8, 9, 10, 11, 13 ... apart (8, 9.3, 10.6, 11.9, 13.2 counted down in whole updates).
TEST_F(CaveShooter, HeldFireShootsEverMoreSlowly) {
  openCave();
  auto gaps = [&](int shots) {
    std::vector<int> out;
    int last = -1;
    for (int u = 0; u < 400 && static_cast<int>(out.size()) < shots; u++) {
      const int before = played(16);
      Step();
      if (played(16) > before) {
        if (last >= 0) out.push_back(u - last);
        last = u;
      }
    }
    return out;
  };
  // Restart with fire held before the first update.
  headless::SetKey(32, true);
  StartGame(kGameS);
  openCave();
  headless::SoundTrace().clear();
  EXPECT_EQ(gaps(3), (std::vector<int>{6, 7, 8}));
  headless::SetKey(32, false);
  Step();
  EXPECT_EQ(var(kNextShotCool), 8);
  EXPECT_EQ(var(kShotCool), 0);
  headless::SetKey(32, true);
  EXPECT_EQ(gaps(5), (std::vector<int>{8, 9, 10, 11, 13}));
  ASSERT_GT(count(99), 0);
}

// One bubble passes through every creature it touches (5 for a floater, 10 for a crawler) and
// flies on until it meets rock, where it bursts.
TEST_F(CaveShooter, AShotPassesThroughCreaturesAndBurstsOnRock) {
  openCave();
  var(kSpeed) = 0;  // speed still creeps up by 0.005 per update
  var(kHeadY) = H / 2 + 100;
  const float y = H / 2 - 60;
  place(0, 99, 190, y, 10, 0);          // it reaches 200 before the creatures are checked
  place(1, 1, 200 + 15.5f, y + 11.5f);  // just inside the box
  place(2, 2, 200 - 15.5f, y - 11.5f);
  place(3, 1, 200 + 16.5f, y);  // just outside across
  place(4, 2, 200, y + 12.5f);  // just outside down
  Step();
  EXPECT_EQ(app->m_Score, 15);
  EXPECT_EQ(obj(1, kKind), 0);
  EXPECT_EQ(obj(2, kKind), 0);
  EXPECT_EQ(obj(3, kKind), 1);
  EXPECT_EQ(obj(4, kKind), 2);
  EXPECT_EQ(obj(0, kKind), 99) << "the shot flies on";
  EXPECT_EQ(played(8) + played(9), 2);

  // Rock ahead: the shot bursts in it.
  obj(3, kKind) = obj(4, kKind) = 0;
  const float sx = obj(0, kX);
  const int col = static_cast<int>((sx + 40 - var(kScroll)) / 32);
  const int row = static_cast<int>((y + 12 - top) / 32);
  block(col, row) = 1;
  int steps = 0;
  while (obj(0, kKind) == 99 && steps < 20) {
    Step();
    steps++;
  }
  EXPECT_EQ(obj(0, kKind), 0);
  EXPECT_LE(steps, 6);
}

TEST_F(CaveShooter, ThingsLeavingTheScreenAreFreedUnlessTheyHeadBack) {
  openCave();
  var(kSpeed) = 0;
  var(kHeadY) = H / 2 + 150;
  place(10, 1, -130, H / 2 - 100, -0.5f);
  place(11, 1, -140, H / 2 - 100, 3);
  place(12, 99, W + 130, H / 2 - 100, 10);
  place(13, 2, 300, H + 140, 0, -1);  // below the screen, moving up
  Step();
  EXPECT_EQ(obj(10, kKind), 0);
  EXPECT_EQ(obj(11, kKind), 1);
  EXPECT_EQ(obj(12, kKind), 0);
  EXPECT_EQ(obj(13, kKind), 2);
}

// ---------------------------------------------------------------------------------------------
// Swimming and dying
// ---------------------------------------------------------------------------------------------

TEST_F(CaveShooter, SteeringEasesTheHeadUpAndDownWithinTheCave) {
  headless::SetKey(40, true);
  stepOpen(300);
  EXPECT_FLOAT_EQ(var(kHeadY), H / 2 + 163.2f);
  EXPECT_GT(var(kSteer), 0.9f);
  headless::SetKey(40, false);
  headless::SetKey(38, true);
  stepOpen(300);
  EXPECT_FLOAT_EQ(var(kHeadY), H / 2 - 163.2f);
  // The tail trails to the left of the head, every fourth segment drawn.
  EXPECT_FLOAT_EQ(var(kTailX + 98), 32 - 1.5f);
  EXPECT_FLOAT_EQ(var(kTailX + 0), 32 - 1.5f * 99);
  int segments = 0;
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 0 && entry(k, 6) == 21) segments++;
  EXPECT_EQ(segments, 24);
  // The head tilts with the steering: nose up (turned anticlockwise) while climbing.
  int heads = 0;
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 0 && entry(k, 6) == 20) {
      heads++;
      EXPECT_NEAR(entry(k, 3), -32 * var(kSteer), 1e-3f);
      EXPECT_GT(entry(k, 3), 25);
    }
  EXPECT_EQ(heads, 1);
}

// The tail starts in the top left corner, where the reset leaves it, and grows out of the head
// one segment per update while the rest slips away off the left edge.
TEST_F(CaveShooter, TheTailGrowsOutOfTheHead) {
  for (int k = 0; k < 99; k++) {
    ASSERT_EQ(var(kTailX + k), 0) << k;
    ASSERT_EQ(var(kTailY + k), 0) << k;
  }
  stepOpen(10);
  for (int k = 89; k < 99; k++) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(var(kTailX + k), 32 - 1.5f * static_cast<float>(99 - k));
    EXPECT_NEAR(var(kTailY + k), H / 2, 3);
  }
  // The rest has slipped 15 units off the left edge, bending down toward the grown part.
  for (int k = 0; k < 89; k++) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(var(kTailX + k), -15);
    EXPECT_GE(var(kTailY + k), -3);
    EXPECT_LE(var(kTailY + k), H / 2);
  }
  EXPECT_NEAR(var(kTailY + 0), 0, 3);
}

// Creatures in a cave standing still, one block of rock placed above or below them.
TEST_F(CaveShooter, FloatersAndCrawlersTurnAwayFromRockWithWaterBeyondIt) {
  // Row r of the cave covers y from 32r + top - 12 to 32r + top + 20 (p_Space_At's 12 of slack).
  const struct {
    float kind, y, vy;
    std::vector<int> rockRows;
    float lowVy, highVy;  // the velocity after the update (a crawler: the move down)
  } cases[] = {
      // Floaters: rock just above while rising: sent down at 0.8 to 1.5.
      {1, 140, -0.5f, {4}, 0.8f, 1.5f},
      // ...but not when sinking already, or with rock rather than water beyond.
      {1, 140, 0.5f, {4}, 0.439f, 0.471f},
      {1, 140, -0.5f, {4, 5}, -0.561f, -0.529f},
      // Rock just below while sinking: sent up at 0.4 to 0.8.
      {1, 180, 0.5f, {6}, -0.8f, -0.4f},
      {1, 180, -0.5f, {6}, -0.561f, -0.529f},
      // Open water: it only rises a little faster.
      {1, 160, -0.5f, {}, -0.561f, -0.529f},
      // Crawlers: one unit down away from rock above, up away from rock below, still otherwise.
      {2, 140, 0, {4}, 1, 1},
      {2, 180, 0, {6}, -1, -1},
      {2, 140, 0, {4, 5}, 0, 0},
      {2, 160, 0, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " y " << c.y << " vy " << c.vy);
    openCave();
    var(kSpeed) = -0.005f;
    var(kScroll) = 0;
    for (int r : c.rockRows) block(10, r) = 1;
    place(0, c.kind, 32 * 10 + 16, top + c.y - c.vy, 0, c.vy);
    Step();
    ASSERT_EQ(obj(0, kKind), c.kind);
    EXPECT_FLOAT_EQ(obj(0, kX), 32 * 10 + 16);
    const float result = c.kind == 1 ? obj(0, kVelY) : obj(0, kY) - (top + c.y);
    EXPECT_GE(result, c.lowVy);
    EXPECT_LE(result, c.highVy);
  }
}

// Rock or a creature within 16 of the head on both axes starts the end.
TEST_F(CaveShooter, RockOrACreatureTouchingTheHeadKillsTheSerpent) {
  const struct {
    bool rock;
    float dx, dy;
    bool dies;
  } cases[] = {{false, 15.5f, -15.5f, true},
               {false, -16.5f, 0, false},
               {false, 0, 16.5f, false},
               {true, 15.5f, 15.5f, true},
               {true, 0, -16.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    SCOPED_TRACE(c.dy);
    SCOPED_TRACE(c.rock);
    StartGame(kGameS);
    openCave();
    var(kSpeed) = -0.005f;  // the cave stands still for this update
    var(kScroll) = 0;
    var(kHeadY) = H / 2;
    if (c.rock) {
      // A block centred at (32 + dx, head y + dy): place the cave so block (3, 5) lands there.
      var(kScroll) = 32 + c.dx - 3 * 32;
      var(kHeadY) = 5 * 32 + top - c.dy;
      block(3, 5) = 1;
    } else {
      place(40, 2, 32 + c.dx, H / 2 + c.dy);
    }
    Step();
    EXPECT_EQ(var(kDeathTimer) > 0, c.dies);
  }
}

TEST_F(CaveShooter, DyingBurstsSlowsTheCaveAndEndsTheGameAfterThirtyUpdates) {
  openCave();
  var(kSpeed) = 5;
  var(kDeathTimer) = 1;
  headless::SetKey(32, true);
  Step();
  EXPECT_EQ(played(7), 1);
  EXPECT_FLOAT_EQ(var(kSpeed), 4.505f);
  EXPECT_EQ(count(99), 0) << "no shots while dying";
  int bubbles = 0;
  for (int p = 0; p <= 250; p++)
    if (app->m_Particles[10 * p] == 1) bubbles++;
  EXPECT_EQ(bubbles, 48);
  Step(7);
  EXPECT_EQ(played(12), 0);
  Step();
  EXPECT_EQ(var(kDeathTimer), 10);
  EXPECT_EQ(played(12), 1);
  Step(20);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_NEAR(var(kSpeed), 0.505f, 1e-4f);
  for (int k = 0; k < entries(); k++) EXPECT_FALSE(entry(k, 0) == 0 && entry(k, 6) == 20) << "head drawn";
}

// Steering: head for the open water ahead and keep firing in bursts.
void SteerS(c_MyApp& app, uint32_t& rng) {
  const float H = bb_Zandrolux_jscrh, top = H / 2 - 160;
  const float y = app.m_GameVar[kHeadY];
  float best = y, bestDist = 1e9f;
  for (int r = 0; r < 11; r++) {
    const float wy = 32.0f * r + top;
    if (app.p_Space_At(96, wy) == 0 && app.p_Space_At(48, wy) == 0 && std::fabs(wy - y) < bestDist) {
      bestDist = std::fabs(wy - y);
      best = wy;
    }
  }
  headless::SetKey(38, best < y - 4);
  headless::SetKey(40, best > y + 4);
  headless::SetKey(32, SoakNext(rng) % 3 != 0);
}

// Some starts begin at full speed, as a long swim would have it.
void JumpS(c_MyApp& app, uint32_t&, int start) {
  if (start % 2 == 1) app.m_GameVar[kSpeed] = 5;
}

}  // namespace

ZX_SOAK_PLAN({"S_CaveShooter", kGameS, SteerS, JumpS});
