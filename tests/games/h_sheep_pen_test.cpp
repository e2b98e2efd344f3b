// Game H, sheep pen, played on the headless backend: the meadow and the pen, the one-way gate,
// counting penned sheep and the score they bring, sheep bolting from the shepherd, the shepherd
// against walls and gate, the level-clear pause and the clock running out.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameH = 8;
constexpr int kPlayerX = 1, kPlayerY = 2, kCellSize = 9, kSheepCount = 10, kPenned = 11, kPause = 12,
              kClock = 13, kWalked = 52, kFacing = 53, kLevel = 95;
constexpr int kInUse = 0, kX = 1, kY = 2, kPhase = 3, kSpeed = 4, kHeading = 5, kTurn = 6, kShyness = 7,
              kFlight = 8, kWasPenned = 9;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

class SheepPen : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameH);
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int c, int r) { return app->m_Store[500 * r + c]; }
  float& sheep(int s, int slot) { return app->m_Obj[10 * s + slot]; }
  // Only sheep 1, standing still in the middle of cell (c, r), calm and not yet penned; the
  // shepherd is parked in a far corner so nobody bolts.
  void loneSheep(int c, int r, float heading = 0, float speed = 0) {
    for (int s = 0; s <= 120; s++) sheep(s, kInUse) = 0;
    var(kSheepCount) = 1;
    sheep(1, kInUse) = 1;
    sheep(1, kX) = 12.0f * c + 6;
    sheep(1, kY) = 12.0f * r + 6;
    sheep(1, kHeading) = heading;
    sheep(1, kSpeed) = speed;
    sheep(1, kTurn) = 0;
    sheep(1, kShyness) = 80;
    sheep(1, kWasPenned) = 0;
    var(kPlayerX) = 40;
    var(kPlayerY) = 1400;
  }
};

// ---------------------------------------------------------------------------------------------
// The meadow
// ---------------------------------------------------------------------------------------------

TEST_F(SheepPen, TheMeadowIsWalledWithAPenWhoseRightWallIsMostlyGate) {
  EXPECT_EQ(var(kCellSize), 12);
  int walls = 0, gates = 0;
  for (int r = 0; r <= 120; r++)
    for (int c = 0; c <= 120; c++) {
      const bool ring = c == 0 || c == 120 || r == 0 || r == 120;
      const bool penSide = (c == 50 || c == 70) && r >= 50 && r <= 70;
      const bool penTopBottom = (r == 50 || r == 70) && c >= 50 && c <= 70;
      const bool gate = c == 70 && r >= 53 && r <= 67;
      const float want = gate ? 2.0f : (ring || penSide || penTopBottom) ? 1.0f : 0.0f;
      ASSERT_EQ(cell(c, r), want) << c << "," << r;
      walls += want == 1;
      gates += want == 2;
    }
  EXPECT_EQ(gates, 15);
  EXPECT_EQ(walls, 480 + 4 * 20 - 15);
}

TEST_F(SheepPen, TheFirstLevelHasOneSheepOutsideThePenAndTheShepherdInside) {
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_EQ(var(kSheepCount), 1);
  EXPECT_EQ(var(kClock), 5400);
  EXPECT_EQ(var(kFacing), 1);
  EXPECT_EQ(var(kPlayerX), 720);
  EXPECT_EQ(var(kPlayerY), 720);
  EXPECT_EQ(sheep(0, kInUse), 0);
  EXPECT_EQ(sheep(1, kInUse), 1);
  EXPECT_EQ(sheep(2, kInUse), 0);
  Step();
  EXPECT_EQ(var(kClock), 5399);
}

// Levels bring 1, 3, 6, 9 ... sheep, never more than 100, all scattered clear of the pen.
TEST_F(SheepPen, EachLevelScattersItsSheepClearOfThePen) {
  const struct {
    float level, sheep;
  } levels[] = {{1, 1}, {2, 3}, {3, 6}, {4, 9}, {34, 99}, {35, 100}, {60, 100}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.level);
    sheep(100, kInUse) = 1;  // a leftover from an earlier level is cleared too
    var(kLevel) = l.level;
    var(kClock) = 10;
    var(kPause) = 50;
    var(kPlayerX) = 100;
    app->p_Wrangler_Spread();
    EXPECT_EQ(var(kSheepCount), l.sheep);
    EXPECT_EQ(var(kClock), 5400);
    EXPECT_EQ(var(kPause), 0);
    EXPECT_EQ(var(kPlayerX), 720);
    EXPECT_EQ(var(kWalked), 0);
    int inUse = 0;
    for (int s = 0; s <= 120; s++) {
      if (sheep(s, kInUse) == 0) continue;
      inUse++;
      EXPECT_GE(s, 1);
      EXPECT_LE(s, l.sheep);
      const float c = sheep(s, kX) / 12, r = sheep(s, kY) / 12;
      EXPECT_EQ(c, std::floor(c));
      EXPECT_TRUE(c >= 2 && c <= 118 && r >= 2 && r <= 118);
      EXPECT_FALSE(std::fabs(c - 60) <= 15 && std::fabs(r - 60) <= 15) << c << "," << r;
      EXPECT_TRUE(sheep(s, kShyness) >= 80 && sheep(s, kShyness) < 180);
      EXPECT_TRUE(sheep(s, kSpeed) >= 0 && sheep(s, kSpeed) < 2);
      EXPECT_EQ(sheep(s, kWasPenned), 0);
    }
    EXPECT_EQ(inUse, l.sheep);
  }
}

// ---------------------------------------------------------------------------------------------
// The gate and the walls, for sheep
// ---------------------------------------------------------------------------------------------

// One update of a slow sheep next to the pen's walls: it moves, then is pushed 4 off any wall
// beside it; the gate only pushes a sheep that has it on its right, i.e. one inside the pen.
TEST_F(SheepPen, TheGateLetsSheepInButNotOut) {
  const struct {
    const char* what;
    int c, r;
    float heading, dx, dy;
    bool bumped;
  } cases[] = {
      {"outside, walking in through the gate", 71, 60, 270, -1.5f, 0, false},
      {"in the gateway, turning back out", 70, 60, 90, 1.5f, 0, false},
      {"inside, walking out into the gate", 69, 60, 90, -2.5f, 0, true},
      {"inside, at the far end of the gate", 69, 67, 90, -2.5f, 0, true},
      {"inside, against the left wall", 51, 60, 270, 2.5f, 0, true},
      {"inside, against the top wall", 60, 51, 0, 0, 2.5f, true},
      {"inside, against the bottom wall", 60, 69, 180, 0, -2.5f, true},
      {"outside, against the left wall of the pen", 49, 60, 90, -2.5f, 0, true},
      {"outside, walking in beside the gate's wall post", 71, 52, 270, 2.5f, 0, true},
      {"out on the grass", 90, 90, 90, 1.5f, 0, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    loneSheep(k.c, k.r, k.heading, 1.5f);
    sheep(1, kTurn) = 10;
    const float x = sheep(1, kX), y = sheep(1, kY);
    Step();
    EXPECT_NEAR(sheep(1, kX) - x, k.dx, 1e-3f);
    EXPECT_NEAR(sheep(1, kY) - y, k.dy, 1e-3f);
    // A bump turns the sheep by its turn; wandering may add the turn once more.
    const float turned = sheep(1, kHeading) - k.heading;
    if (k.bumped)
      EXPECT_TRUE(turned == 10 || turned == 20) << turned;
    else
      EXPECT_TRUE(turned == 0 || turned == 10) << turned;
  }
}

TEST_F(SheepPen, SheepStayOnTheMeadowAndTurnWhenTheyHitItsEdge) {
  loneSheep(3, 3, 315, 4);
  sheep(1, kX) = 33;
  sheep(1, kY) = 33;
  sheep(1, kTurn) = 12;
  Step();
  EXPECT_EQ(sheep(1, kX), 32);
  EXPECT_EQ(sheep(1, kY), 32);
  const float turned = sheep(1, kHeading) - 315;
  EXPECT_TRUE(turned == 24 || turned == 36) << turned;

  loneSheep(100, 100, 135, 4);
  sheep(1, kX) = 1406;
  sheep(1, kY) = 1406;
  Step();
  EXPECT_EQ(sheep(1, kX), 1408);
  EXPECT_EQ(sheep(1, kY), 1408);
}

// ---------------------------------------------------------------------------------------------
// Penning and scoring
// ---------------------------------------------------------------------------------------------

// A sheep counts once it has stood within three cells inside the gate.
TEST_F(SheepPen, ASheepIsPennedWithinThreeCellsInsideTheGate) {
  const struct {
    int c, r;
    bool penned;
  } cases[] = {{67, 60, true},  {69, 53, true},  {69, 67, true},  {66, 60, false},
               {69, 52, false}, {69, 68, false}, {70, 60, false}, {71, 60, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.c << "," << k.r);
    loneSheep(k.c, k.r);
    var(kSheepCount) = 2;  // a second sheep still out there keeps the level going
    var(kClock) = 3000;
    app->m_Score = 7;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(sheep(1, kWasPenned), k.penned ? 1 : 0);
    EXPECT_EQ(var(kPenned), k.penned ? 1 : 0);
    EXPECT_EQ(app->m_Score, k.penned ? 57 : 7);
    EXPECT_EQ(played(1), k.penned ? 1 : 0);
    EXPECT_EQ(played(13), k.penned ? 1 : 0);
  }
}

TEST_F(SheepPen, APennedSheepScoresOnceAndStaysCountedWhereverItGoes) {
  loneSheep(68, 60);
  var(kSheepCount) = 2;
  var(kClock) = 1000;
  Step();
  EXPECT_EQ(app->m_Score, 16);  // 1000 / 60 seconds, truncated
  Step(3);
  EXPECT_EQ(app->m_Score, 16);
  EXPECT_EQ(played(1), 1);

  sheep(1, kX) = 300;
  sheep(1, kY) = 300;
  Step();
  EXPECT_EQ(var(kPenned), 1);
  EXPECT_EQ(app->m_Score, 16);
}

// The last sheep in scores the seconds left twice over; a quick level therefore scores more.
TEST_F(SheepPen, ClearingTheMeadowScoresTheSecondsLeftAgain) {
  const struct {
    float clock;
    int score;
  } cases[] = {{5399, 89 + 89}, {3061, 51 + 51}, {600, 10 + 10}, {59, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.clock);
    loneSheep(68, 60);
    var(kPause) = 0;
    var(kClock) = k.clock;
    app->m_Score = 0;
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_Score, k.score);
    EXPECT_EQ(played(95), 1);
    EXPECT_EQ(var(kPause), 1);
    EXPECT_EQ(var(kClock), k.clock) << "the clock stops for the pause";
  }
}

TEST_F(SheepPen, AfterTheClearPauseTheNextLevelBringsMoreSheep) {
  loneSheep(68, 60);
  var(kClock) = 2000;
  Step();
  ASSERT_EQ(var(kPause), 1);
  Step(89);
  EXPECT_EQ(var(kPause), 90);
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_EQ(var(kClock), 2000);
  EXPECT_EQ(played(95), 1);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(var(kLevel), 2);
  EXPECT_EQ(var(kSheepCount), 3);
  EXPECT_EQ(var(kPause), 0);
  EXPECT_EQ(var(kClock), 5400);
  EXPECT_EQ(var(kPlayerX), 720);
  Step();
  EXPECT_EQ(var(kClock), 5399);
  EXPECT_EQ(var(kPenned), 0);
}

// ---------------------------------------------------------------------------------------------
// Sheep and shepherd
// ---------------------------------------------------------------------------------------------

// A sheep bolts, fast and away from the shepherd, when he is within its shyness on both axes.
TEST_F(SheepPen, SheepBoltAwayFromTheShepherdOnlyWhenHeIsNear) {
  const struct {
    float dx, dy;
    bool flees;
    float away;
  } cases[] = {{-99, 0, true, 90},  {-101, 0, false, 0},  {99, 0, true, 270},   {0, 99, true, 0},
               {0, -99, true, 180}, {30, -101, false, 0}, {-99, -99, true, 135}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
    loneSheep(25, 25, 0, 0.3f);
    sheep(1, kShyness) = 100;
    sheep(1, kFlight) = -1000;
    var(kPlayerX) = sheep(1, kX) + k.dx;
    var(kPlayerY) = sheep(1, kY) - 0.3f + k.dy;  // the sheep steps 0.3 up first
    Step();
    if (k.flees) {
      EXPECT_TRUE(sheep(1, kSpeed) >= 2.99f && sheep(1, kSpeed) < 3.99f) << sheep(1, kSpeed);
      const int off = c_MyApp::m_WhichWayDoIGo(k.away, sheep(1, kFlight), 0, 359);
      EXPECT_LE(std::abs(off), 16) << sheep(1, kFlight);
      EXPECT_LE(std::abs(sheep(1, kTurn)), 16);
    } else {
      EXPECT_LT(sheep(1, kSpeed), 2);
      EXPECT_EQ(sheep(1, kFlight), -1000);
    }
  }
}

// A bolting sheep steers toward its flight heading, at most 16 degrees an update, the short way
// round: the turn is exactly +-16 when the flight lies far off, and the remaining gap when close.
TEST_F(SheepPen, ABoltingSheepTurnsTowardItsFlightTheShortWay) {
  const struct {
    const char* what;
    float heading, dx, dy;  // the shepherd from the sheep
    float turn;             // -3717: the gap to the flight heading, whatever the scatter
  } cases[] = {
      {"facing up, shepherd to the left: turns right", 0, -60, 0, 16},
      {"facing down, shepherd to the left: turns left", 180, -60, 0, -16},
      {"facing left, shepherd below: turns right", 270, 0, 60, 16},
      {"facing 60, shepherd to the right: turns left", 60, 60, 0, -16},
      {"facing 350, shepherd below: across north", 350, 0, 60, -3717},
      {"facing 100, shepherd to the left: nearly there", 100, -60, 0, -3717},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    loneSheep(25, 25, k.heading, 0);
    sheep(1, kShyness) = 100;
    var(kPlayerX) = sheep(1, kX) + k.dx;
    var(kPlayerY) = sheep(1, kY) + k.dy;
    Step();
    ASSERT_GE(sheep(1, kSpeed), 2.9f) << "it bolted";
    if (k.turn != -3717) {
      EXPECT_EQ(sheep(1, kTurn), k.turn);
    } else {
      // The heading the sheep steered from is the one it had, before this update's turn.
      const int gap = c_MyApp::m_WhichWayDoIGo(k.heading, sheep(1, kFlight), 0, 359);
      EXPECT_EQ(sheep(1, kTurn), std::clamp(gap, -16, 16)) << sheep(1, kFlight);
    }
    // Wandering may take the turn at once; otherwise the heading waits.
    const float turned = sheep(1, kHeading) - k.heading;
    EXPECT_TRUE(turned == 0 || turned == sheep(1, kTurn)) << turned;
  }
}

// A sheep is drawn facing the way it walks: the drawing keeps turns negated, so a sheep heading
// h stores -h.
TEST_F(SheepPen, SheepFaceTheWayTheyWalk) {
  for (float heading : {30.0f, 240.0f}) {
    SCOPED_TRACE(heading);
    loneSheep(25, 25, heading, 1);
    Step();
    ASSERT_EQ(sheep(1, kHeading), heading);
    int drawn = 0;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != 0 || (entry(k, 6) != 14 && entry(k, 6) != 15) || entry(k, 4) != 1) continue;
      drawn++;
      EXPECT_FLOAT_EQ(entry(k, 1), sheep(1, kX) - app->m_CamX);
      EXPECT_FLOAT_EQ(entry(k, 3), -heading);
    }
    EXPECT_EQ(drawn, 1);
  }
}

// The dial in the corner turns with the clock: a full turn over the 90 seconds, storing -clock/15.
TEST_F(SheepPen, TheClockDialTurnsWithTheTimeLeft) {
  var(kClock) = 900;
  Step();
  int dials = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 0 || entry(k, 6) != 14 || entry(k, 4) != 2) continue;
    dials++;
    EXPECT_FLOAT_EQ(entry(k, 1), bb_Zandrolux_jscrw - 48);
    EXPECT_FLOAT_EQ(entry(k, 3), -60);
    EXPECT_FLOAT_EQ(entry(k, 7), 0.5f);
  }
  EXPECT_EQ(dials, 1);
}

// The shepherd walks through the gate both ways at full speed, but no wall lets him through.
TEST_F(SheepPen, TheShepherdPassesTheGateButNoWall) {
  for (int s = 0; s <= 120; s++) sheep(s, kInUse) = 0;
  var(kSheepCount) = 5;
  auto hold = [&](int key, int updates) {
    headless::SetKey(key, true);
    for (int i = 0; i < updates; i++) {
      Step();
      const int c = static_cast<int>(var(kPlayerX) / 12), r = static_cast<int>(var(kPlayerY) / 12);
      ASSERT_NE(cell(c, r), 1) << "inside a wall at " << c << "," << r;
    }
    headless::SetKey(key, false);
    Step(10);
  };
  hold(kKeyRight, 60);
  EXPECT_GT(var(kPlayerX), 71 * 12) << "out through the gate";
  EXPECT_EQ(var(kFacing), 1);
  hold(kKeyLeft, 120);
  EXPECT_EQ(var(kFacing), -1);
  EXPECT_LT(var(kPlayerX), 54 * 12) << "back in through the gate";
  EXPECT_GE(var(kPlayerX), 51 * 12) << "stopped by the pen's left wall";
  hold(kKeyUp, 120);
  EXPECT_GE(var(kPlayerY), 51 * 12) << "stopped by the pen's top wall";
  hold(kKeyDown, 120);
  EXPECT_LT(var(kPlayerY), 70 * 12) << "stopped by the pen's bottom wall";

  // Out on the meadow, the outer wall holds too.
  var(kPlayerX) = 200;
  var(kPlayerY) = 200;
  hold(kKeyLeft, 60);
  hold(kKeyUp, 60);
  EXPECT_GE(var(kPlayerX), 12);
  EXPECT_GE(var(kPlayerY), 12);
  EXPECT_GT(var(kWalked), 0);
}

// ---------------------------------------------------------------------------------------------
// The clock
// ---------------------------------------------------------------------------------------------

TEST_F(SheepPen, TheGameEndsWhenTheClockRunsOut) {
  var(kClock) = 1;
  Step();
  EXPECT_EQ(var(kClock), 0);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(var(kClock), 0);
  EXPECT_EQ(app->m_GameOver, 1);
  // The meadow carries on under the game-over overlay.
  const float x = sheep(1, kX), y = sheep(1, kY);
  sheep(1, kSpeed) = 1.5f;
  Step();
  EXPECT_TRUE(sheep(1, kX) != x || sheep(1, kY) != y);
  EXPECT_EQ(var(kClock), 0);
}

}  // namespace

namespace {

// Steer: walk round behind the first sheep still out, on the side away from the gate, so it bolts
// toward the pen; now and then stand still.
void SteerH(c_MyApp& app, uint32_t& rng) {
  auto& v = app.m_GameVar;
  float tx = 720, ty = 720;
  for (int s = 1; s <= 100; s++) {
    if (app.m_Obj[10 * s] == 0 || app.m_Obj[10 * s + kWasPenned] == 1) continue;
    const float sx = app.m_Obj[10 * s + kX], sy = app.m_Obj[10 * s + kY];
    tx = sx + (sx > 840 ? 70.0f : -70.0f);
    ty = sy + (sy < 660 ? -70.0f : sy > 780 ? 70.0f : 0.0f);
    break;
  }
  const bool idle = SoakNext(rng) % 10 == 0;
  headless::SetKey(kKeyLeft, !idle && v[kPlayerX] > tx + 8);
  headless::SetKey(kKeyRight, !idle && v[kPlayerX] < tx - 8);
  headless::SetKey(kKeyUp, !idle && v[kPlayerY] > ty + 8);
  headless::SetKey(kKeyDown, !idle && v[kPlayerY] < ty - 8);
}

// Most starts begin on a later, crowded level with part of the clock already gone.
void JumpH(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 3 == 2) return;
  app.m_GameVar[kLevel] = static_cast<float>(2 + SoakNext(rng) % 40);
  app.p_Wrangler_Spread();
  app.m_GameVar[kClock] = static_cast<float>(600 + SoakNext(rng) % 2400);
}

}  // namespace

ZX_SOAK_PLAN({"H_SheepPen", kGameH, SteerH, JumpH});

namespace {

// What a new player needs at a glance: an arrow at the screen's edge toward the nearest sheep
// still out when none is in view, and the dial's numbers named.
class SheepPenHelps : public SheepPen {
 protected:
  void shepherdAt(float x, float y) {
    var(kPlayerX) = x;
    var(kPlayerY) = y;
    app->m_CamX = app->m_CamTargetX = x - bb_Zandrolux_jscrw / 2;
    app->m_CamY = app->m_CamTargetY = y - bb_Zandrolux_jscrh / 2;
  }
  std::vector<int> pointers() {
    std::vector<int> found;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == 0 && entry(k, 6) == 29) found.push_back(k);
    return found;
  }
  std::string textLeftOf(float x, float y) {
    std::string text;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) == app->m_FontSlot && entry(k, 1) < x && std::fabs(entry(k, 2) - y) < 4)
        text += static_cast<char>(entry(k, 6) + 32);
    return text;
  }
};

TEST_F(SheepPenHelps, AnArrowAtTheEdgePointsToTheNearestSheepOutOfView) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const struct {
    const char* what;
    int c, r;          // the sheep's cell
    float x, y, turn;  // where the arrow stands and its stored turn (negated)
  } cases[] = {
      {"far right", 115, 60, W - 26, H / 2, -90},
      {"far up", 60, 3, W / 2, 26, 0},
      {"far left", 3, 60, 26, H / 2, 90},
      {"far down", 60, 117, W / 2, H - 26, -180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    loneSheep(c.c, c.r);
    // Level with the sheep, so the arrow stands mid-edge.
    if (c.r == 60)
      shepherdAt(720, 726);
    else
      shepherdAt(726, 720);
    Step();
    const std::vector<int> found = pointers();
    ASSERT_EQ(found.size(), 1u);
    const int k = found[0];
    EXPECT_NEAR(entry(k, 1), c.x, 8);
    EXPECT_NEAR(entry(k, 2), c.y, 8);
    EXPECT_NEAR(std::fmod(entry(k, 3) - c.turn + 540, 360) - 180, 0, 3);
  }

  // A sheep in view needs no arrow, nor one already penned.
  loneSheep(80, 60);
  shepherdAt(720, 726);
  Step();
  EXPECT_TRUE(pointers().empty());
  loneSheep(115, 60);
  sheep(1, kWasPenned) = 1;
  shepherdAt(720, 726);
  Step();
  EXPECT_TRUE(pointers().empty());

  // Of two sheep out of view, the nearer one is pointed at.
  loneSheep(115, 60);
  var(kSheepCount) = 2;
  sheep(2, kInUse) = 1;
  sheep(2, kX) = 12.0f * 60 + 6;
  sheep(2, kY) = 12.0f * 2 + 6;
  sheep(2, kShyness) = 80;
  sheep(2, kWasPenned) = 0;
  shepherdAt(720, 726);
  Step();
  ASSERT_EQ(pointers().size(), 1u);
  EXPECT_NEAR(entry(pointers()[0], 1), W - 26, 8) << "right, 666 away, rather than up, 694 away";
}

TEST_F(SheepPenHelps, TheDialsNumbersAreNamed) {
  Step();
  const float W = bb_Zandrolux_jscrw;
  EXPECT_EQ(textLeftOf(W - 86, 22), "SHEEPLEFT");  // right-aligned at W - 96, left of the dial
  EXPECT_EQ(textLeftOf(W - 86, 42), "SECONDS");
}

}  // namespace
