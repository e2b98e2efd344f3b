// Game E, platform errands, played on the headless backend: the scaffold and its folk, standing,
// jumping, picking items up, handing them over, the bubbles, the clock and the fall.
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kVelY = 4, kGroundTimer = 6, kWalkPhase = 7, kActionLatch = 9,
              kFacing = 11, kFirstHand = 120, kSecondHand = 121, kWarning = 193, kClock = 195,
              kLastItem = 199;
constexpr int kPole = 0, kPlatform = 1;
constexpr int kKind = 0, kWish1 = 1, kWish2 = 2, kGot1 = 3, kGot2 = 4, kX = 5, kY = 6, kBubble = 8,
              kServed = 9;
constexpr int kItemGfx = 0, kCarried = 9;
constexpr int kFire = 32;

class PlatformErrands : public AppTest {
 protected:
  float W = 0, H = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(5);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& cell(int c, int r, int slot) { return app->m_Store[500 * r + 10 * c + slot]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  int drawsOf(int n) {
    int count = 0;
    for (int k = 0; k < entries(); k++)
      if (entry(k, 0) >= 0 && static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6)) == n)
        count++;
    return count;
  }
  // Everyone and everything out of the way, so a test sets up only what it needs.
  void clearFolk() {
    for (int r = 2; r <= 53; r++) {
      obj(r, kX) = -5000;
      obj(r, kY) = -5000;
      obj(r, kCarried) = 0;
    }
    var(kFirstHand) = var(kSecondHand) = 0;
  }
  // The player standing on row r at x, the camera on him.
  void standAt(float x, int r) {
    var(kPlayerX) = x;
    var(kPlayerY) = 64.0f * r - 42;
    var(kVelY) = 0;
    var(kGroundTimer) = 2;
    app->m_CamX = app->m_CamTargetX = x - W / 2;
    app->m_CamY = app->m_CamTargetY = var(kPlayerY) - H / 2;
  }
  void stick(float x, float y) { headless::SetJoy(0, 0, x, -y); }
  void item(int record, int colour, float x, float y, float carried = 0) {
    obj(record, kItemGfx) = 128.0f + colour;
    obj(record, kX) = x;
    obj(record, kY) = y;
    obj(record, kCarried) = carried;
  }
  void resident(int record, int wish1, int wish2, float x, float y) {
    obj(record, kKind) = 1;
    obj(record, kWish1) = wish1;
    obj(record, kWish2) = wish2;
    obj(record, kGot1) = obj(record, kGot2) = 0;
    obj(record, kX) = x;
    obj(record, kY) = y;
    obj(record, kBubble) = 0;
  }
  // The clock as shown at the top right: "Time" and its three digits (spaces draw nothing).
  std::string timeText() {
    std::string glyphs;
    for (int k = 0; k < entries(); k++)
      if (static_cast<int>(entry(k, 0)) == app->m_FontSlot) glyphs += static_cast<char>(entry(k, 6) + 32);
    const size_t at = glyphs.find("Time");
    return at == std::string::npos ? "" : glyphs.substr(at, 7);
  }
  void carry(int first, int second) {
    var(kFirstHand) = first;
    var(kSecondHand) = second;
    if (first > 0) obj(first, kCarried) = 1;
    if (second > 0) obj(second, kCarried) = 2;
  }
};

// ---------------------------------------------------------------------------------------------
// The level
// ---------------------------------------------------------------------------------------------

TEST_F(PlatformErrands, EveryLevelHasItsScaffoldSeventeenEggsAndTheirThirtyFourItems) {
  for (int ms : {0, 777, 123457, 9999991}) {
    SCOPED_TRACE(ms);
    headless::SetMillisecs(ms);
    app->p_Egg_Prepare();
    EXPECT_EQ(var(kPlayerX), 1024);
    EXPECT_EQ(var(kPlayerY), 528);
    EXPECT_EQ(var(kClock), 9000);
    EXPECT_EQ(var(kWarning), 10);
    EXPECT_EQ(var(kLastItem), 53);
    for (int c = 0; c < 35; c++)
      for (int r = 0; r < 33; r++) {
        const float pole = cell(c, r, kPole), platform = cell(c, r, kPlatform);
        if (c % 5 == 2)
          EXPECT_TRUE(pole >= 114 && pole <= 117) << c << "," << r;
        else
          EXPECT_EQ(pole, 0);
        const int poleColumn = (c / 5) * 5 + 2;  // the pole each cell's platform hangs on
        const bool wanted = r >= 3 && r <= 16 && r % 2 == (poleColumn / 5) % 2;
        if (wanted)
          EXPECT_TRUE(platform == 112 || platform == 113) << c << "," << r;
        else
          EXPECT_EQ(platform, 0) << c << "," << r;
      }

    auto standsOnPlatform = [&](float x, float y) {
      const int c = static_cast<int>(x) / 64, r = static_cast<int>(y + 42) / 64;
      return std::fmod(x, 64.0f) == 0 && std::fmod(y + 42, 64.0f) == 0 && c <= 32 && r <= 16 &&
             cell(c, r, kPlatform) != 0;
    };
    std::multiset<float> wished, lying;
    for (int e = 2; e <= 18; e++) {
      EXPECT_EQ(obj(e, kKind), 1);
      EXPECT_TRUE(obj(e, kWish1) >= 1 && obj(e, kWish1) <= 7);
      EXPECT_TRUE(obj(e, kWish2) >= 8 && obj(e, kWish2) <= 15);
      EXPECT_EQ(obj(e, kGot1), 0);
      EXPECT_EQ(obj(e, kGot2), 0);
      EXPECT_EQ(obj(20 + 2 * (e - 2), kItemGfx), 128 + obj(e, kWish1));
      EXPECT_EQ(obj(21 + 2 * (e - 2), kItemGfx), 128 + obj(e, kWish2));
      wished.insert(obj(e, kWish1));
      wished.insert(obj(e, kWish2));
      EXPECT_TRUE(standsOnPlatform(obj(e, kX), obj(e, kY)));
      for (int q = 2; q < e; q++)
        EXPECT_FALSE(std::fabs(obj(e, kX) - obj(q, kX)) < 96 && std::fabs(obj(e, kY) - obj(q, kY)) < 96);
    }
    for (int i = 20; i <= 53; i++) {
      lying.insert(obj(i, kItemGfx) - 128);
      EXPECT_EQ(obj(i, kCarried), 0);
      EXPECT_TRUE(standsOnPlatform(obj(i, kX), obj(i, kY)));
      for (int e = 2; e <= 18; e++)
        EXPECT_FALSE(std::fabs(obj(i, kX) - obj(e, kX)) < 96 && std::fabs(obj(i, kY) - obj(e, kY)) < 96);
      for (int q = 20; q < i; q++)
        EXPECT_FALSE(std::fabs(obj(i, kX) - obj(q, kX)) < 64 && std::fabs(obj(i, kY) - obj(q, kY)) < 54);
    }
    EXPECT_EQ(wished, lying);
  }
}

TEST_F(PlatformErrands, TheSameMomentBuildsTheSameLevelAndAnotherMomentAnother) {
  headless::SetMillisecs(4242);
  app->p_Egg_Prepare();
  const float x = obj(7, kX), y = obj(7, kY), wish = obj(7, kWish1) * 100 + obj(7, kWish2);
  headless::SetMillisecs(4242);
  app->p_Egg_Prepare();
  EXPECT_EQ(obj(7, kX), x);
  EXPECT_EQ(obj(7, kY), y);
  int differ = 0;
  for (int ms : {5000, 6000, 7000}) {
    headless::SetMillisecs(ms);
    app->p_Egg_Prepare();
    if (obj(7, kX) != x || obj(7, kY) != y || obj(7, kWish1) * 100 + obj(7, kWish2) != wish) differ++;
  }
  EXPECT_GE(differ, 2);
}

// ---------------------------------------------------------------------------------------------
// Standing, running and jumping
// ---------------------------------------------------------------------------------------------

TEST_F(PlatformErrands, ThePlayerDropsOntoThePlatformBelowTheStartAndRuns) {
  clearFolk();
  Step(10);
  EXPECT_EQ(var(kPlayerY), 64 * 9 - 42);
  EXPECT_EQ(var(kVelY), 0);
  EXPECT_EQ(var(kGroundTimer), 2);

  stick(1, 0);
  Step();
  EXPECT_FLOAT_EQ(var(kPlayerX), 1030);
  EXPECT_EQ(var(kFacing), -1);
  EXPECT_GE(var(kWalkPhase), 12);
  stick(-0.5f, 0);
  Step();
  EXPECT_FLOAT_EQ(var(kPlayerX), 1027);
  EXPECT_EQ(var(kFacing), 1);
  stick(0.1f, 0);
  Step();
  EXPECT_EQ(var(kWalkPhase), 0);
  EXPECT_EQ(var(kFacing), 1) << "a light touch keeps the facing";
}

// Feet in the top 20 units of a platform cell land, provided the player is not rising; the
// velocity checked is the one after this update's gravity.
TEST_F(PlatformErrands, LandingNeedsTheFeetNearTheTopAndNoRise) {
  clearFolk();
  const struct {
    float feet;  // units below the top of the row's cell, after this update's fall
    float velY;  // before this update's gravity
    float x;
    bool lands;
  } cases[] = {
      {0, 0, 1024, true},      {19.5f, 0, 1024, true},    {20, 0, 1024, false},
      {10, -0.7f, 1024, true}, {10, -0.75f, 1024, false}, {10, 0, 928, true},
      {10, 0, 927, false},     {10, 0, 1247, true},       {10, 0, 1248, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feet);
    SCOPED_TRACE(c.x);
    var(kPlayerX) = c.x;  // row 9 carries platforms from column 15 to 19
    var(kVelY) = c.velY;
    var(kPlayerY) = 64 * 9 - 42 + c.feet - c.velY;
    var(kGroundTimer) = -5;
    Step();
    EXPECT_EQ(var(kGroundTimer) == 2, c.lands);
    if (c.lands) EXPECT_EQ(var(kPlayerY), 64 * 9 - 42);
  }
}

TEST_F(PlatformErrands, AJumpNeedsGroundWithinTheLastTwoUpdatesAndAFreshPress) {
  clearFolk();
  // Just walked off: the ground timer still allows one more jump.
  for (const auto& [timer, jumps] : {std::pair{2.0f, true}, {1.0f, false}, {0.0f, false}}) {
    var(kPlayerX) = 900;  // between the platforms
    var(kPlayerY) = 300;
    var(kVelY) = 1;
    var(kGroundTimer) = timer;
    var(kActionLatch) = 0;
    headless::SetKey(kFire, true);
    Step();
    headless::SetKey(kFire, false);
    EXPECT_EQ(var(kVelY) == -10, jumps) << timer;
  }

  standAt(1024, 9);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kVelY), -10);
  EXPECT_EQ(var(kActionLatch), 1);
  Step(60);
  EXPECT_EQ(var(kGroundTimer), 2) << "landed again";
  EXPECT_EQ(var(kVelY), 0) << "held fire does not jump again";

  // Holding the stick down keeps the latch even with fire released.
  headless::SetKey(kFire, false);
  stick(0, 1);
  Step();
  EXPECT_EQ(var(kActionLatch), 1);
  stick(0, 0.4f);
  Step();
  EXPECT_EQ(var(kActionLatch), 0);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kVelY), -10);
}

// ---------------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------------

TEST_F(PlatformErrands, UpOrDownPicksUpAnItemWithinReach) {
  const struct {
    float dx, dy, stickY;
    bool picks;
  } cases[] = {
      {23, 0, 1, true}, {-23, 63, -1, true}, {24, 0, 1, false}, {0, -64, 1, false}, {0, 0, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    SCOPED_TRACE(c.dy);
    clearFolk();
    standAt(1024, 9);
    var(kActionLatch) = 0;
    item(30, 4, 1024 + c.dx, var(kPlayerY) + c.dy);
    stick(0, c.stickY);
    Step();
    EXPECT_EQ(obj(30, kCarried) == 1, c.picks);
    EXPECT_EQ(var(kFirstHand) == 30, c.picks);
    EXPECT_EQ(var(kActionLatch) == 1, c.picks);
    stick(0, 0);
    Step();
  }
  EXPECT_EQ(played(3), 2);
}

TEST_F(PlatformErrands, AThirdItemDropsTheOlderOneWhereTheNewOneLay) {
  clearFolk();
  standAt(1024, 9);
  const float y = var(kPlayerY);
  item(20, 1, 1000, y);
  item(21, 9, 1010, y);
  item(22, 3, 1030, y);
  for (int expected : {20, 21, 22}) {
    var(kPlayerX) = obj(expected, kX);
    var(kActionLatch) = 0;
    stick(0, 1);
    Step();
    EXPECT_EQ(var(kFirstHand), expected);
  }
  EXPECT_EQ(var(kSecondHand), 21);
  EXPECT_EQ(obj(22, kCarried), 1);
  EXPECT_EQ(obj(21, kCarried), 2);
  EXPECT_EQ(obj(20, kCarried), 0);
  EXPECT_EQ(obj(20, kX), 1030) << "put down at the third item's place";
  EXPECT_EQ(obj(20, kY), y);
  int carried = 0;
  for (int i = 20; i <= 53; i++) carried += obj(i, kCarried) != 0;
  EXPECT_EQ(carried, 2);

  // One press picks up once, however long it is held.
  Step(10);
  EXPECT_EQ(var(kFirstHand), 22);
  EXPECT_EQ(played(3), 3);
  // Carried items ride beside the player.
  EXPECT_FLOAT_EQ(obj(22, kX), var(kPlayerX) - 24);
  EXPECT_FLOAT_EQ(obj(21, kX), var(kPlayerX) + 24);
  EXPECT_FLOAT_EQ(obj(21, kY), var(kPlayerY) - 16);
}

// ---------------------------------------------------------------------------------------------
// Handing over
// ---------------------------------------------------------------------------------------------

TEST_F(PlatformErrands, AMatchingPairInEitherOrderIsHandedOverForTheSecondsLeft) {
  const struct {
    int first, second;  // colours in the first and second hand
    float dx, dy;
    bool taken;
  } cases[] = {
      {3, 10, 63, 0, true}, {10, 3, -63, 63, true}, {3, 10, 64, 0, false},
      {3, 11, 0, 0, false}, {4, 10, 0, 0, false},   {3, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first * 100 + c.second);
    SCOPED_TRACE(c.dx);
    clearFolk();
    app->m_Score = 7;
    var(kClock) = 4000;
    resident(6, 3, 10, 2000, 534);
    standAt(2000 + c.dx, 9);
    var(kPlayerY) += c.dy;
    item(30, c.first, 0, 0);
    if (c.second > 0) item(31, c.second, 0, 0);
    carry(30, c.second > 0 ? 31 : 0);
    headless::SoundTrace().clear();
    Step();
    EXPECT_EQ(app->m_Score, c.taken ? 7 + 66 : 7);
    EXPECT_EQ(played(95), c.taken ? 1 : 0);
    EXPECT_EQ(var(kFirstHand), c.taken ? 0 : 30);
    EXPECT_EQ(obj(6, kGot1), c.taken ? 3 : 0);
    EXPECT_EQ(obj(6, kGot2), c.taken ? 10 : 0);
    if (c.taken) {
      EXPECT_EQ(obj(30, kX), -5000);
      EXPECT_EQ(obj(31, kX), -5000);
      EXPECT_EQ(obj(30, kCarried), 0);
      Step();
      EXPECT_EQ(obj(6, kServed), 1);
      EXPECT_EQ(drawsOf(104), 1) << "a served egg smiles";
    }
  }
}

TEST_F(PlatformErrands, EggsWithTheSameWishBothTakeAPairAndAServedEggTakesAnother) {
  clearFolk();
  resident(4, 2, 12, 2000, 534);
  resident(5, 2, 12, 2000, 534);
  standAt(2000, 9);
  item(30, 2, 0, 0);
  item(31, 12, 0, 0);
  carry(30, 31);
  Step();
  EXPECT_EQ(obj(4, kGot1), 2);
  EXPECT_EQ(obj(5, kGot1), 0) << "one pair serves one egg";

  // Served already, the first egg still takes a matching pair.
  item(32, 12, 0, 0);
  item(33, 2, 0, 0);
  carry(32, 33);
  int score = app->m_Score;
  Step();
  EXPECT_EQ(var(kFirstHand), 0);
  EXPECT_GT(app->m_Score, score);
  EXPECT_EQ(obj(5, kGot1), 0);

  obj(4, kX) = -5000;
  item(34, 2, 0, 0);
  item(35, 12, 0, 0);
  carry(34, 35);
  score = app->m_Score;
  Step();
  EXPECT_EQ(obj(5, kGot1), 2);
  EXPECT_EQ(obj(5, kGot2), 12);
  EXPECT_GT(app->m_Score, score);
  EXPECT_EQ(played(95), 3);
}

// The bubble grows by one a step while the player is within 96, shows the wish at full size and
// shrinks away when he leaves; a served egg shows none.
TEST_F(PlatformErrands, TheBubbleGrowsNearTheEggAndShowsTheWish) {
  clearFolk();
  resident(6, 5, 14, 2000, 534);
  standAt(2000 + 95, 9);
  var(kPlayerY) -= 95;
  var(kVelY) = -0.5f;  // hovers this update
  Step();
  EXPECT_EQ(obj(6, kBubble), 2);
  EXPECT_EQ(drawsOf(118), 1);
  for (int i = 0; i < 20; i++) {
    var(kPlayerY) = 534 - 95;
    var(kVelY) = -0.5f;
    Step();
  }
  EXPECT_EQ(obj(6, kBubble), 16);
  EXPECT_EQ(drawsOf(128 + 5), 1);
  EXPECT_EQ(drawsOf(128 + 14), 1);

  standAt(2000 + 96, 9);
  Step();
  EXPECT_EQ(obj(6, kBubble), 15);
  EXPECT_EQ(drawsOf(128 + 5), 0);
  Step(20);
  EXPECT_EQ(obj(6, kBubble), 0);
  EXPECT_EQ(drawsOf(118), 0);

  standAt(2000, 9);
  obj(6, kGot1) = 5;
  obj(6, kGot2) = 14;
  Step(5);
  EXPECT_EQ(obj(6, kBubble), 0);
}

// ---------------------------------------------------------------------------------------------
// The figures
// ---------------------------------------------------------------------------------------------

// A positive tilt turns the whole figure clockwise (the draw state stores it negated), the legs
// swing 12 sin(phase) either side of the body, and hat and accessory turn twice as far.
TEST_F(PlatformErrands, ATiltTurnsTheFigureClockwiseAndTheHatTwiceAsFar) {
  obj(9, kGot1) = obj(9, kGot2) = -1;  // resident 9 waits, and wears a hat and an accessory
  app->m_DrawCount = 0;
  app->p_DrawEgg(app->m_CamX + 200, app->m_CamY + 200, 9, 90, 30, 0);
  ASSERT_EQ(entries(), 6);
  for (int k = 0; k < entries(); k++) {
    const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
    SCOPED_TRACE(n);
    float turn = 30;                      // body and face
    if (n >= 97 && n <= 99) turn = 42;    // the leg ahead of the swing
    if (n >= 100 && n <= 102) turn = 18;  // the leg behind it
    if (n == 103 || (n >= 108 && n <= 110)) turn = 60;
    EXPECT_FLOAT_EQ(entry(k, 3), -turn);
  }
}

// In the air the player somersaults the way he runs: clockwise (stored below 0) running right,
// anticlockwise running left, eight degrees more for every update off the ground.
TEST_F(PlatformErrands, ThePlayerSomersaultsForwardThroughAJump) {
  clearFolk();
  for (float run : {1.0f, -1.0f}) {
    SCOPED_TRACE(run);
    standAt(1024, 9);
    var(kActionLatch) = 0;
    stick(run, 0);
    headless::SetKey(kFire, true);
    Step();
    ASSERT_EQ(var(kVelY), -10);
    Step(6);
    ASSERT_EQ(var(kGroundTimer), -4);
    const float tilt = 32 * run;  // 8 a step off the ground, clockwise running right
    const float swing = 12 * static_cast<float>(std::sin(var(kWalkPhase) * M_PI / 180));
    int parts = 0;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != 1) continue;
      const int frame = static_cast<int>(entry(k, 6));
      if (frame == 32 || frame == 42) EXPECT_FLOAT_EQ(entry(k, 3), -tilt);  // body (96), face (106)
      if (frame >= 33 && frame <= 35) EXPECT_NEAR(entry(k, 3), -(swing + tilt), 1e-3);
      if (frame >= 36 && frame <= 38) EXPECT_NEAR(entry(k, 3), -(tilt - swing), 1e-3);
      if (frame == 32 || frame == 42 || (frame >= 33 && frame <= 38)) parts++;
    }
    EXPECT_EQ(parts, 4);
    headless::SetKey(kFire, false);
    stick(0, 0);
  }
}

TEST_F(PlatformErrands, EachEggKeepsItsLooksAndOnlySomeWearHatsOrAccessories) {
  for (int e = 1; e <= 18; e++) {
    SCOPED_TRACE(e);
    obj(e, kGot1) = obj(e, kGot2) = -1;  // not served
    app->m_DrawCount = 0;
    app->p_DrawEgg(app->m_CamX + 100, app->m_CamY + 100, e, 0, 0, 0);
    const int n = entries();
    std::set<int> looks;
    for (int k = 0; k < n; k++)
      looks.insert(static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6)));
    const bool hat = e > 1 && e % 3 != 2, accessory = e > 1 && e % 4 == 1;
    EXPECT_EQ(n, 4 + hat + accessory);
    EXPECT_EQ(looks.count(e == 1 ? 106 : 105), 1u);
    EXPECT_EQ(looks.count(103), accessory ? 1u : 0u);
    int hats = 0;
    for (int g = 108; g <= 110; g++) hats += static_cast<int>(looks.count(g));
    EXPECT_EQ(hats, hat ? 1 : 0);
    app->m_DrawCount = 0;
    app->p_DrawEgg(app->m_CamX + 300, app->m_CamY + 200, e, 45, 10, 0);
    std::set<int> again;
    for (int k = 0; k < entries(); k++)
      again.insert(static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6)));
    EXPECT_EQ(looks, again);
  }
  // Off screen nothing is drawn, but whether it is served is still worked out.
  app->m_DrawCount = 0;
  obj(9, kGot1) = obj(9, kWish1);
  obj(9, kGot2) = obj(9, kWish2);
  app->p_DrawEgg(app->m_CamX - 128, app->m_CamY + 100, 9, 0, 0, 0);
  EXPECT_EQ(entries(), 0);
  EXPECT_EQ(obj(9, kServed), 1);
}

// ---------------------------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------------------------

TEST_F(PlatformErrands, TheLastTenSecondsWarnOncePerSecondAndTheGameEndsBelowZero) {
  clearFolk();
  standAt(1024, 9);
  var(kClock) = 661;
  Step();
  EXPECT_EQ(played(10), 0);
  Step();  // 659 left: ten seconds
  EXPECT_EQ(played(10), 1);
  Step(59);
  EXPECT_EQ(played(10), 1);
  Step();
  EXPECT_EQ(played(10), 2);
  Step(598);  // clock 1
  EXPECT_EQ(var(kClock), 1);
  EXPECT_EQ(played(10), 5);
  EXPECT_EQ(played(4), 5);
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(var(kWarning), -1);
  EXPECT_EQ(app->m_GameOver, 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(var(kClock), 0);
  Step();
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(var(kClock), 0);
  Step(5);
  EXPECT_EQ(played(12), 1);
}

// The clock shows whole seconds in three digits; once time is up it shows 000, never a
// negative second, in the update the game ends and after it.
TEST_F(PlatformErrands, TheClockShowsItsSecondsAndZeroOnceTimeIsUp) {
  clearFolk();
  standAt(1024, 9);
  Step();
  EXPECT_EQ(timeText(), "Time149");
  var(kClock) = 601;
  Step();
  EXPECT_EQ(timeText(), "Time010");
  var(kClock) = 0;
  Step();
  ASSERT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(timeText(), "Time000");
  Step(3);
  EXPECT_EQ(timeText(), "Time000");
}

TEST_F(PlatformErrands, AClockSetLateGivesEveryWarningItHasPassedAtOnce) {
  clearFolk();
  standAt(1024, 9);
  var(kClock) = 200;  // three seconds left and no warning given yet
  Step();
  EXPECT_EQ(played(10), 5);
  EXPECT_EQ(played(4), 3);
  EXPECT_EQ(var(kWarning), 2);
}

TEST_F(PlatformErrands, FallingOffTheBottomEndsTheGame) {
  clearFolk();
  var(kPlayerX) = 900;
  var(kPlayerY) = 1150;
  var(kVelY) = 8;
  int steps = 0;
  while (app->m_GameOver == 0 && steps < 20) {
    Step();
    steps++;
  }
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_GT(var(kPlayerY), 1200);
  EXPECT_LE(var(kPlayerY), 1208);
}

// ---------------------------------------------------------------------------------------------
// The soak: run about, pick things up and hand them in; a later start begins near the end.
// ---------------------------------------------------------------------------------------------

void SteerE(c_MyApp& app, uint32_t& rng) {
  if (SoakNext(rng) % 20 != 0) return;
  // One draw per statement, so a soak seed replays the same run on every compiler.
  const float x = static_cast<float>(SoakNext(rng) % 3) - 1.0f;
  const float y = static_cast<float>(SoakNext(rng) % 3) - 1.0f;
  headless::SetJoy(0, 0, x, y);
  headless::SetKey(32, SoakNext(rng) % 3 == 0);
  (void)app;
}

void JumpE(c_MyApp& app, uint32_t& rng, int start) {
  // A played game: some time gone, an item or a resident's whole wish in hand.
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  v[kClock] = static_cast<float>(600 + SoakNext(rng) % 1800);
  if (start % 3 == 1) {
    v[kFirstHand] = 20;
    o[10 * 20 + kCarried] = 1;
  }
  if (start % 3 == 2) {
    // Resident 2's items are records 20 and 21; walk up to it holding both.
    v[kFirstHand] = 20;
    v[kSecondHand] = 21;
    o[10 * 20 + kCarried] = 1;
    o[10 * 21 + kCarried] = 2;
    v[kPlayerX] = o[10 * 2 + kX];
    v[kPlayerY] = o[10 * 2 + kY];
  }
}

}  // namespace

ZX_SOAK_PLAN({"E_PlatformErrands", 5, SteerE, JumpE});
