// Game M, dungeon crawl, played on the headless backend: the tombs it digs, stepping from cell to
// cell, chests, the key and the door, guardians and the end of the game.
#include <algorithm>
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kSlideX = 3, kSlideY = 4, kWobble = 5, kKeyHeld = 10, kOpened = 20,
              kLives = 90, kProtected = 91, kLevel = 92, kStepCoolDown = 99;
constexpr int kFloor = 0, kChest = 1;
constexpr int kKind = 0, kX = 1, kY = 2, kOffX = 3, kOffY = 4, kSpin = 5, kWaking = 9;

class DungeonCrawl : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(13);
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int x, int y, int slot) { return app->m_Store[3000 * y + 10 * x + slot]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  int drawsOf(int gfx) {
    int count = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) >= 0 && static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6)) == gfx)
        count++;
    return count;
  }
  // Stick held for the next updates (pad 0's left stick; up is positive on the pad).
  void stick(float x, float y) { headless::SetJoy(0, 0, x, -y); }
  // The explorer standing still at (x, y), free to step at once.
  void standAt(int x, int y) {
    var(kPlayerX) = static_cast<float>(x);
    var(kPlayerY) = static_cast<float>(y);
    var(kSlideX) = var(kSlideY) = 0;
    var(kStepCoolDown) = 0;
  }
  void placeGuardian(int g, float kind, int x, int y, float waking) {
    obj(g, kKind) = kind;
    obj(g, kX) = static_cast<float>(x);
    obj(g, kY) = static_cast<float>(y);
    obj(g, kOffX) = obj(g, kOffY) = 0;
    obj(g, kWaking) = waking;
  }
  int guardians() {
    int n = 0;
    for (int g = 0; g <= 50; g++)
      if (obj(g, kKind) != 0) n++;
    return n;
  }
  // A fresh level with nothing around the start room's centre but floor.
  void clearChests() {
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) cell(x, y, kChest) = 0;
  }
};

// ---------------------------------------------------------------------------------------------
// The tomb
// ---------------------------------------------------------------------------------------------

TEST_F(DungeonCrawl, StartsOnLevelOneWithThreeLivesProtectedInTheStartRoom) {
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(var(kLevel), 1);
  EXPECT_EQ(var(kLives), 3);
  EXPECT_EQ(var(kProtected), 150);
  EXPECT_EQ(var(kStepCoolDown), 500);
  EXPECT_EQ(var(kPlayerX), 100);
  EXPECT_EQ(var(kPlayerY), 100);
  for (int x = 96; x <= 104; x++)
    for (int y = 96; y <= 104; y++) EXPECT_EQ(cell(x, y, kFloor), 1) << x << "," << y;
  EXPECT_FLOAT_EQ(app->m_CamX, 3200 - bb_Zandrolux_jscrw / 2);
  EXPECT_FLOAT_EQ(app->m_CamY, 3200 - bb_Zandrolux_jscrh / 2);
}

// Whatever the dice say: two chests on level one and ten later, exactly one of them with the key,
// each in the middle of room floor; one door in the rock with floor below it.
TEST_F(DungeonCrawl, EveryTombHasItsChestsOneKeyAndADoorIntoTheRock) {
  for (int seed : {1, 99, 2024, 31337}) {
    SetSeed(seed);
    var(kLevel) = 0;
    for (int level : {1, 2, 3}) {
      app->p_Treasure_Spawn();
      SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
      ASSERT_EQ(var(kLevel), level);
      int chests = 0, keys = 0, doors = 0;
      for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
          const float chest = cell(x, y, kChest), floor = cell(x, y, kFloor);
          if (chest != 0) {
            chests++;
            if (chest == 7) keys++;
            EXPECT_TRUE((chest >= 1 && chest <= 5) || chest == 7) << chest;
            for (int nx = x - 1; nx <= x + 1; nx++)
              for (int ny = y - 1; ny <= y + 1; ny++) {
                EXPECT_EQ(cell(nx, ny, kFloor), 1);
                if (nx != x || ny != y) {
                  EXPECT_EQ(cell(nx, ny, kChest), 0);
                }
              }
          }
          if (floor == -1) {
            doors++;
            EXPECT_GT(cell(x, y + 1, kFloor), 0);
            EXPECT_TRUE(x >= 5 && x <= 250 && y >= 5 && y <= 250);
          }
          EXPECT_TRUE(floor >= -1 && floor <= 2);
          if (floor != 0) {
            EXPECT_TRUE(x >= 1 && x <= 254 && y >= 1 && y <= 254) << x << "," << y;
          }
        }
      }
      EXPECT_EQ(chests, level == 1 ? 2 : 10);
      EXPECT_EQ(keys, 1);
      EXPECT_EQ(doors, 1);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Stepping
// ---------------------------------------------------------------------------------------------

TEST_F(DungeonCrawl, TheStickHeldFromTheStartDoesNothingUntilItIsCentred) {
  clearChests();
  stick(1, 0);
  Step(100);
  EXPECT_EQ(var(kPlayerX), 100);
  EXPECT_EQ(var(kStepCoolDown), 400);
  stick(0.29f, -0.29f);  // inside the centre on both axes
  Step();
  EXPECT_EQ(var(kStepCoolDown), 0);
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kPlayerX), 101);
  EXPECT_EQ(var(kSlideX), -1) << "slides in from the old cell";
  EXPECT_EQ(var(kStepCoolDown), 8);
}

// Held, one step every 8 updates; let go and pushed again, the next step comes as soon as the
// slide has finished.
TEST_F(DungeonCrawl, HoldingStepsEveryEighthUpdateAndRecentringOnlyWaitsForTheSlide) {
  clearChests();
  standAt(96, 100);
  stick(1, 0);
  std::vector<int> stepsAt;
  for (int u = 1; u <= 17; u++) {
    const float x = var(kPlayerX);
    Step();
    if (var(kPlayerX) != x) stepsAt.push_back(u);
  }
  EXPECT_EQ(stepsAt, (std::vector<int>{1, 9, 17}));

  // Centred right after the step at update 17: the slide still has four updates to go.
  stick(0, 0);
  Step();
  stick(0, 1);
  int waited = 0;
  while (var(kPlayerY) == 100 && waited < 20) {
    Step();
    waited++;
  }
  EXPECT_EQ(var(kPlayerY), 101);
  EXPECT_EQ(waited, 4);
  EXPECT_EQ(var(kSlideY), -1);
}

TEST_F(DungeonCrawl, ADiagonalPushStepsTheFirstOpenWayOfLeftUpRightDown) {
  const struct {
    float sx, sy;
    bool rockLeft, rockUp, rockRight;
    int toX, toY;
    float slideX, slideY;
  } cases[] = {
      {-1, -1, false, false, false, 99, 100, 1, 0},  // left before up
      {-1, -1, true, false, false, 100, 99, 0, 1},   // left walled: up
      {-1, -1, true, true, false, 100, 100, 0, 0},   // both walled: stays
      {1, -1, false, false, false, 100, 99, 0, 1},   // up before right
      {1, -1, false, true, false, 101, 100, -1, 0},  // up walled: right
      {1, 1, false, false, false, 101, 100, -1, 0},  // right before down
      {1, 1, false, false, true, 100, 101, 0, -1},   // right walled: down
      {0.51f, 0, false, false, false, 101, 100, -1, 0},
      {0.49f, 0, false, false, false, 100, 100, 0, 0},  // not pushed far enough
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " walls " << c.rockLeft << c.rockUp
                                    << c.rockRight);
    app->p_Treasure_Spawn();
    clearChests();
    standAt(100, 100);
    cell(99, 100, kFloor) = c.rockLeft ? 0 : 1;
    cell(100, 99, kFloor) = c.rockUp ? 0 : 1;
    cell(101, 100, kFloor) = c.rockRight ? 0 : 1;
    stick(c.sx, c.sy);
    Step();
    EXPECT_EQ(var(kPlayerX), c.toX);
    EXPECT_EQ(var(kPlayerY), c.toY);
    EXPECT_FLOAT_EQ(var(kSlideX), c.slideX);
    EXPECT_FLOAT_EQ(var(kSlideY), c.slideY);
  }
}

TEST_F(DungeonCrawl, WalkableCellsAreFloorInsideTheTombAndTheDoorOnlyWithTheKey) {
  cell(50, 50, kFloor) = 1;
  cell(51, 50, kFloor) = 2;
  cell(52, 50, kFloor) = -1;
  cell(1, 1, kFloor) = 1;
  cell(255, 255, kFloor) = 2;
  cell(0, 50, kFloor) = 1;
  cell(50, 0, kFloor) = 1;
  EXPECT_EQ(app->p_Treasure_Walk(50, 50, 1), 1);
  EXPECT_EQ(app->p_Treasure_Walk(51, 50, 1), 1);
  EXPECT_EQ(app->p_Treasure_Walk(53, 50, 1), 0) << "rock";
  EXPECT_EQ(app->p_Treasure_Walk(1, 1, 1), 1);
  EXPECT_EQ(app->p_Treasure_Walk(255, 255, 1), 1);
  EXPECT_EQ(app->p_Treasure_Walk(0, 50, 1), 0);
  EXPECT_EQ(app->p_Treasure_Walk(50, 0, 1), 0);
  EXPECT_EQ(app->p_Treasure_Walk(256, 50, 1), 0);
  EXPECT_EQ(app->p_Treasure_Walk(-1, 50, 1), 0);
  EXPECT_EQ(app->p_Treasure_Walk(52, 50, 1), 0) << "locked";
  var(kKeyHeld) = 1;
  EXPECT_EQ(app->p_Treasure_Walk(52, 50, 1), 1);
  EXPECT_EQ(app->p_Treasure_Walk(52, 50, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Chests, the key and the door
// ---------------------------------------------------------------------------------------------

TEST_F(DungeonCrawl, ChestsScoreMoreEachTimeAndOrdinaryOnesWakeAGuardian) {
  clearChests();
  cell(101, 100, kChest) = 3;
  cell(102, 100, kChest) = 5;
  standAt(100, 100);
  stick(1, 0);
  Step();
  EXPECT_EQ(var(kPlayerX), 101);
  Step();  // the chest opens once the explorer stands on it
  EXPECT_EQ(cell(101, 100, kChest), 13);
  EXPECT_EQ(app->m_Score, 5);
  EXPECT_EQ(var(kOpened), 1);
  EXPECT_EQ(played(2), 1);
  EXPECT_EQ(played(13), 1);
  EXPECT_EQ(obj(0, kKind), 3);
  EXPECT_EQ(obj(0, kX), 101);
  EXPECT_EQ(obj(0, kY), 99);
  EXPECT_GT(obj(0, kWaking), 115);

  Step(8);
  ASSERT_EQ(var(kPlayerX), 102);
  EXPECT_GE(drawsOf(84), 1);
  EXPECT_EQ(app->m_Score, 15);
  EXPECT_EQ(obj(1, kKind), 5);
  EXPECT_EQ(played(13), 2);

  // An opened chest gives nothing more.
  stick(-1, 0);
  Step(16);
  EXPECT_EQ(var(kPlayerX), 100);
  EXPECT_EQ(app->m_Score, 15);
  EXPECT_EQ(guardians(), 2);
}

TEST_F(DungeonCrawl, TheKeyChestGivesTheKeyAndNoGuardian) {
  clearChests();
  cell(100, 100, kChest) = 7;
  var(kOpened) = 2;
  Step();
  EXPECT_EQ(var(kKeyHeld), 1);
  EXPECT_EQ(app->m_Score, 15);
  EXPECT_EQ(cell(100, 100, kChest), 17);
  EXPECT_EQ(played(14), 1);
  EXPECT_EQ(played(2), 0);
  EXPECT_EQ(guardians(), 0);
  Step(20);
  EXPECT_EQ(drawsOf(87), 1) << "the key floats beside the explorer";
}

TEST_F(DungeonCrawl, WithEveryGuardianRecordTakenAChestStillOpensAndScores) {
  clearChests();
  for (int g = 0; g <= 50; g++) placeGuardian(g, 1, 10, 10, 1000);
  obj(51, kKind) = 0;
  cell(100, 100, kChest) = 2;
  Step();
  EXPECT_EQ(cell(100, 100, kChest), 12);
  EXPECT_EQ(app->m_Score, 5);
  EXPECT_EQ(obj(51, kKind), 0) << "record 51 is not a guardian's";
  EXPECT_EQ(guardians(), 51);
}

TEST_F(DungeonCrawl, TheDoorOpensOnlyWithTheKeyAndLeadsToABiggerLevel) {
  clearChests();
  standAt(100, 96);
  cell(100, 95, kFloor) = -1;
  stick(0, -1);
  Step(3);
  EXPECT_EQ(var(kPlayerY), 96) << "locked";
  EXPECT_GE(drawsOf(90), 1);

  var(kKeyHeld) = 1;
  var(kOpened) = 2;
  placeGuardian(4, 2, 97, 97, 0);
  app->m_Score = 100;
  Step();
  ASSERT_EQ(var(kPlayerY), 95);
  EXPECT_GE(drawsOf(91), 1);
  Step();
  EXPECT_EQ(var(kLevel), 2);
  EXPECT_EQ(app->m_Score, 150);
  EXPECT_EQ(played(95), 1);
  EXPECT_EQ(var(kKeyHeld), 0);
  EXPECT_EQ(var(kOpened), 0);
  EXPECT_EQ(var(kPlayerX), 100);
  EXPECT_EQ(var(kPlayerY), 100);
  EXPECT_EQ(var(kProtected), 149);
  EXPECT_EQ(var(kStepCoolDown), 499) << "pushed the whole time, so it waits for the stick to centre";
  EXPECT_EQ(obj(4, kKind), 0);
  EXPECT_EQ(var(kLives), 3);
}

// ---------------------------------------------------------------------------------------------
// Guardians
// ---------------------------------------------------------------------------------------------

// The catch is a box of 16 units around the explorer's drawn position: he slides in from the
// cell to the right, toward the guardian standing there.
TEST_F(DungeonCrawl, AnAwakeGuardianWithinSixteenUnitsCostsALife) {
  const struct {
    float slide;       // before this update's settling by 0.2
    float waking;      // drops by 0.7..1.3 before the test
    float protection;  // drops by 1 before the test
    bool caught;
  } cases[] = {
      {0.75f, 0, 0, true},      // 14.4 units apart
      {0.65f, 0, 0, false},     // 17.6 units apart
      {0.75f, 2.4f, 0, false},  // still waking
      {0.75f, 1.6f, 0, true},   // wakes this update
      {0.75f, 0, 2, false},     // protected
      {0.75f, 0, 1, true},      // protection runs out this update
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slide << " " << c.waking << " " << c.protection);
    app->p_Treasure_Spawn();
    clearChests();
    standAt(100, 100);
    var(kSlideX) = c.slide;
    var(kLives) = 2;
    var(kProtected) = c.protection;
    placeGuardian(0, 1, 101, 100, c.waking);
    Step();
    EXPECT_EQ(var(kLives), c.caught ? 1 : 2);
    EXPECT_EQ(obj(0, kKind), c.caught ? 0 : 1);
    EXPECT_EQ(played(12), c.caught ? 1 : 0);
    if (c.caught) {
      EXPECT_EQ(var(kProtected), 150);
    }
    headless::SoundTrace().clear();
  }
}

TEST_F(DungeonCrawl, GuardiansCrossACellFasterTheHigherTheirKind) {
  const struct {
    float kind;
    int updates;
  } cases[] = {{1, 58}, {2, 29}, {5, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    placeGuardian(0, c.kind, 50, 50, 1000);  // asleep, so it does not step again
    obj(0, kOffX) = 1;
    int n = 0;
    while (obj(0, kOffX) != 0 && n < 100) {
      Step();
      n++;
    }
    EXPECT_EQ(n, c.updates);
  }
}

TEST_F(DungeonCrawl, GuardiansWakeBlinkingAndThenHuntOnlyThroughWalkableCells) {
  clearChests();
  var(kProtected) = 100000;  // let them come
  placeGuardian(0, 5, 97, 97, 120);
  placeGuardian(1, 3, 103, 103, 120);
  // While waking a guardian shows only when its delay mod 15 is below 7; awake, always.
  int shown = 0, hidden = 0;
  for (int i = 0; i < 150; i++) {
    Step();
    int expected = 0;
    for (int g : {0, 1}) {
      const bool visible = std::fmod(obj(g, kWaking), 15.0f) < 7;
      expected += visible ? 1 : 0;
      (visible ? shown : hidden)++;
    }
    ASSERT_EQ(drawsOf(85), expected) << "update " << i << " delays " << obj(0, kWaking) << " "
                                     << obj(1, kWaking);
    if (i < 60) {
      EXPECT_EQ(obj(0, kX), 97) << "still waking";
    }
  }
  EXPECT_GT(hidden, 60);
  EXPECT_GT(shown, 100);
  int near = 0;
  for (int i = 0; i < 3000; i++) {
    Step();
    for (int g : {0, 1}) {
      ASSERT_EQ(app->p_Treasure_Walk(static_cast<int>(obj(g, kX)), static_cast<int>(obj(g, kY)), 1), 1);
      if (std::fabs(obj(g, kX) - 100) <= 1 && std::fabs(obj(g, kY) - 100) <= 1) near++;
    }
  }
  EXPECT_GT(near, 1500) << "they home in on the explorer";
}

// The explorer and the guardians lean by their wobble; the draw state keeps the turn negated,
// so a wobble of 10 is stored as -10.
TEST_F(DungeonCrawl, TheExplorerAndTheGuardiansLeanByTheirWobble) {
  clearChests();
  var(kProtected) = 0;
  placeGuardian(0, 1, 90, 90, 0);
  standAt(98, 100);
  stick(1, 0);
  int explorerChecked = 0, guardianChecked = 0;
  for (int i = 0; i < 200 && (explorerChecked < 3 || guardianChecked < 3); i++) {
    if (var(kPlayerX) > 102) standAt(98, 100);
    Step();
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != 1) continue;
      if (entry(k, 6) == 22 && std::fabs(var(kWobble)) > 1) {
        EXPECT_FLOAT_EQ(entry(k, 3), -var(kWobble));
        explorerChecked++;
      }
      if (entry(k, 6) == 21 && std::fabs(obj(0, kSpin)) > 1) {
        EXPECT_FLOAT_EQ(entry(k, 3), -obj(0, kSpin));
        guardianChecked++;
      }
    }
  }
  EXPECT_GE(explorerChecked, 3);
  EXPECT_GE(guardianChecked, 3);
}

// ---------------------------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------------------------

TEST_F(DungeonCrawl, TheFourthCatchEndsTheGameAndTheExplorerVanishes) {
  clearChests();
  for (int lives : {2, 1, 0, -1}) {
    var(kProtected) = 0;
    placeGuardian(0, 1, 100, 100, 0);
    Step();
    EXPECT_EQ(var(kLives), lives);
    EXPECT_EQ(app->m_GameOver, lives < 0 ? 1 : 0);
  }
  EXPECT_EQ(played(12), 4);
  stick(1, 0);
  Step(20);
  EXPECT_EQ(drawsOf(86), 0);
  EXPECT_EQ(var(kPlayerX), 100);
  EXPECT_FLOAT_EQ(var(kSlideX), 0.01f);
}

}  // namespace

namespace {

// Walks toward the nearest closed chest, or toward the door once the key is held.
void SteerM(c_MyApp& app, uint32_t& rng) {
  const auto& v = app.m_GameVar;
  const int px = static_cast<int>(v[kPlayerX]), py = static_cast<int>(v[kPlayerY]);
  int tx = px, ty = py, best = 1 << 30;
  // Only the part of the tomb around the explorer: the soak must stay quick under the sanitizer.
  for (int y = std::max(1, py - 40); y <= std::min(255, py + 40); y++)
    for (int x = std::max(1, px - 40); x <= std::min(255, px + 40); x++) {
      const float floor = app.m_Store[3000 * y + 10 * x + kFloor];
      const float chest = app.m_Store[3000 * y + 10 * x + kChest];
      const bool goal = v[kKeyHeld] == 1 ? floor == -1 : (chest > 0 && chest < 10);
      const int d = std::abs(x - px) + std::abs(y - py);
      if (goal && d < best) {
        best = d;
        tx = x;
        ty = y;
      }
    }
  float sx = tx > px ? 1.f : tx < px ? -1.f : 0.f;
  float sy = ty > py ? 1.f : ty < py ? -1.f : 0.f;
  if (SoakNext(rng) % 4 == 0) {
    sx = static_cast<float>(SoakNext(rng) % 3) - 1;
    sy = static_cast<float>(SoakNext(rng) % 3) - 1;
  }
  if (SoakNext(rng) % 10 == 0) sx = sy = 0;  // centre now and then, so the next step may come
  headless::SetJoy(0, 0, sx, -sy);
}

// Some runs start on a later level with the last life.
void JumpM(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 0) return;
  app.m_GameVar[kLevel] = static_cast<float>(2 + SoakNext(rng) % 5);
  app.p_Treasure_Spawn();
  app.m_GameVar[kLives] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"M_DungeonCrawl", 13, SteerM, JumpM});
