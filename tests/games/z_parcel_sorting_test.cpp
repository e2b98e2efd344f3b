// Game Z, parcel sorting, played on the headless backend: the belt and what drops off it, the
// wrapping machine, carrying parcels, the bin and the chute, and the end of the game.
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kPlayerX = 1, kCarried = 6, kBeltOffset = 21, kBusy = 22, kBeltSpeed = 25, kSpeedUp = 35,
              kLives = 99;
// Each record in m_Obj takes 10 floats, and these are its slots. The tests use these kState
// values: 0 while falling from the belt, 1 while sliding through the machine, 2 while lying on the
// floor, 3 when thrown toward the bin at the left edge, and 4 when thrown toward the chute at the
// right edge.
constexpr int kItem = 0, kX = 1, kY = 2, kState = 3, kPaper = 4;
constexpr int kLeft = 37, kRight = 39, kFire = 32;
// These item codes are stored in kItem. drawsOf(154, 154) also counts the bomb's own drawing, so
// the same numbers show up as draw ids.
constexpr float kBomb = 154, kGift = 137;

class ParcelSorting : public AppTest {
 protected:
  // W and H are the screen size and F is the floor line. A parcel on the floor rests at F - 16,
  // and a carried one is held at F - 36.
  float W = 0, H = 0, F = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(26);
    UseFakeSounds();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
    F = H - 16;
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  // Record r is m_Obj[10 * r .. 10 * r + 9]. Every scan here covers records 0 to 100.
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  // The belt's 27 slots, 0 to 26, are the first floats of m_Store.
  float& belt(int slot) { return app->m_Store[slot]; }
  int parcels() {
    int n = 0;
    for (int r = 0; r <= 100; r++) n += obj(r, kItem) != 0;
    return n;
  }
  // Each draw entry is keyed as column 0 times 64 plus column 6. The function counts entries whose
  // key lies in [lo, hi], both ends included. Entries with a negative column 0 are skipped.
  int drawsOf(int lo, int hi) {
    int count = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) >= 0 && n >= lo && n <= hi) count++;
    }
    return count;
  }
  // Fills every slot a test reads. Paper 2 is an arbitrary valid wrapping, within the 0 to 5 range
  // checked below.
  void parcel(int record, float item, float x, float y, float state) {
    obj(record, kItem) = item;
    obj(record, kX) = x;
    obj(record, kY) = y;
    obj(record, kState) = state;
    obj(record, kPaper) = 2;
  }
  // With both values at zero the belt offset never moves. A judgement also leaves the speed alone,
  // so no drop happens during the test.
  void stopBelt() {
    var(kBeltSpeed) = 0;
    var(kSpeedUp) = 0;
  }
  // Pushes pad 0's first stick sideways. The second argument of SetJoy is the pad, as in the
  // controls tests.
  void stick(float x) { headless::SetJoy(0, 0, x, 0); }
};

// ---------------------------------------------------------------------------------------------
// The belt
// ---------------------------------------------------------------------------------------------

TEST_F(ParcelSorting, StartsEmptyHandedInTheMiddleWithThreeLivesAndASlowBelt) {
  EXPECT_EQ(var(kPlayerX), W / 2);
  // kCarried holds -1 when the hands are empty. Otherwise it holds the m_Obj offset of the carried
  // record, 10 * record, so record 4 reads 40.
  EXPECT_EQ(var(kCarried), -1);
  EXPECT_EQ(var(kBeltOffset), 0);
  EXPECT_EQ(var(kBeltSpeed), 1.5f);
  EXPECT_EQ(var(kSpeedUp), 0.1f);
  EXPECT_EQ(var(kLives), 3);
  Step();
  // The offset falls by the belt speed on each update: 0 - 1.5.
  EXPECT_FLOAT_EQ(var(kBeltOffset), -1.5f);
  // The player's drawings fall in the range 328 to 333. Exactly one is drawn at rest, and 331 to
  // 333 are only ever checked while carrying.
  EXPECT_EQ(drawsOf(328, 328), 1);
}

// A fire press held over from the menu must not count as holding a parcel: the first parcel to
// drop would be thrown out of the belt at the walls.
TEST_F(ParcelSorting, FireHeldFromTheStartCarriesNothing) {
  headless::SetKey(kFire, true);
  headless::SetKey(kLeft, true);
  parcel(0, kGift, 100, 40, 0);
  Step(60);
  // Sixty updates are more than enough to reach the left limit, 32, where walking stops.
  EXPECT_EQ(var(kPlayerX), 32);
  EXPECT_NE(obj(0, kState), 3);
  EXPECT_EQ(drawsOf(331, 333), 0);
}

TEST_F(ParcelSorting, TheBeltShiftsASlotAtATimeAndRefillsWithGiftsBombsAndGaps) {
  var(kBeltSpeed) = 6;
  var(kSpeedUp) = 0;
  std::map<float, int> seen;
  int shifts = 0;
  for (int i = 0; i < 3000; i++) {
    const float before = var(kBeltOffset), first = belt(1);
    // Emptying every record each update keeps the machine free to accept a drop. It also means
    // parcels() counts only what dropped in this update.
    for (int r = 0; r <= 100; r++) obj(r, kItem) = 0;  // keep the machine free
    Step();
    ASSERT_GE(var(kBeltOffset), -32);
    ASSERT_LE(var(kBeltOffset), 0);
    if (var(kBeltOffset) > before) {
      shifts++;
      // A shift is seen when the offset wraps back up by one slot width. For example, -28 - 6
      // gives -34, and adding 32 gives -2.
      ASSERT_FLOAT_EQ(var(kBeltOffset), before - 6 + 32);
      // When nothing dropped, the whole belt moved one slot toward index 0.
      if (parcels() == 0) ASSERT_EQ(belt(0), first);
      // Slot 26 is refilled on every shift, so its value is the new roll.
      seen[belt(26)]++;
    }
  }
  const std::set<float> allowed = {0, 129, 136, 137, 143, 134, 138, 140, 154};
  for (const auto& [item, n] : seen) EXPECT_EQ(allowed.count(item), 1u) << item;
  EXPECT_EQ(seen.size(), allowed.size());
  // Eight rolls in twenty bring a bomb, five a gap, one each gift.
  EXPECT_NEAR(seen[154] / static_cast<float>(shifts), 0.40f, 0.05f);
  EXPECT_NEAR(seen[0] / static_cast<float>(shifts), 0.25f, 0.05f);
  // The seven codes that are neither bomb nor gap take one chance in twenty each: 8 + 5 + 7 = 20.
  EXPECT_NEAR(seen[136] / static_cast<float>(shifts), 0.05f, 0.025f);
}

TEST_F(ParcelSorting, ItemsDropOnlyFromTheOuterStretchesOfTheBeltOneAtATime) {
  var(kBeltSpeed) = 6;
  var(kSpeedUp) = 0;
  std::set<int> from;
  for (int i = 0; i < 3000; i++) {
    // A full belt means every slot could drop, so only the rule for which slots may drop limits
    // the result.
    for (int s = 0; s < 27; s++) belt(s) = 140;
    for (int r = 0; r <= 100; r++) obj(r, kItem) = 0;
    headless::SoundTrace().clear();
    Step();
    if (parcels() == 0) {
      EXPECT_EQ(played(16), 0);
      continue;
    }
    ASSERT_EQ(parcels(), 1);
    EXPECT_EQ(played(16), 1);
    EXPECT_EQ(obj(0, kItem), 140);
    EXPECT_EQ(obj(0, kState), 0);
    EXPECT_EQ(obj(0, kY), 34) << "it fell two units in the update it dropped";
    // An item drops from slot j at x = offset + 32 * j. Recovering a whole j proves it left
    // exactly from a slot position.
    const float j = (obj(0, kX) - var(kBeltOffset)) / 32;
    ASSERT_EQ(j, std::floor(j));
    from.insert(static_cast<int>(j));
    EXPECT_EQ(belt(static_cast<int>(j)), 0) << "the slot it left is empty";
    EXPECT_TRUE(obj(0, kPaper) >= 0 && obj(0, kPaper) <= 5);
  }
  // Only two stretches of four slots, 2 to 5 and 14 to 17, ever let an item fall.
  EXPECT_EQ(from, (std::set<int>{2, 3, 4, 5, 14, 15, 16, 17}));
}

TEST_F(ParcelSorting, NothingDropsWhileTheMachineIsBusyOrEveryRecordIsTaken) {
  var(kBeltSpeed) = 6;
  var(kSpeedUp) = 0;
  // An item sliding in keeps the machine busy...
  parcel(50, 129, 100, 80, 1);
  Step();
  for (int i = 0; i < 300; i++) {
    for (int s = 0; s < 27; s++) belt(s) = 140;
    // Setting state 1 again every update keeps the record sliding for all 300 steps, so the
    // machine never frees up.
    parcel(50, 129, 100, 80, 1);
    Step();
    ASSERT_EQ(parcels(), 1) << i;
  }
  // ...and so does one still dropping; the flag is cleared once they are through.
  obj(50, kState) = 0;
  obj(50, kY) = 40;
  Step();
  EXPECT_EQ(var(kBusy), 1);
  obj(50, kItem) = 0;
  Step();
  EXPECT_EQ(var(kBusy), 0);

  // All 101 records are filled with floor parcels far off screen. A new drop has no free record,
  // so the drop sound 16 never plays.
  for (int r = 0; r <= 100; r++) parcel(r, 129, -5000, F - 16, 2);
  for (int i = 0; i < 300; i++) {
    for (int s = 0; s < 27; s++) belt(s) = 140;
    Step();
  }
  EXPECT_EQ(played(16), 0);
}

// ---------------------------------------------------------------------------------------------
// The machine
// ---------------------------------------------------------------------------------------------

TEST_F(ParcelSorting, AnItemFallsOntoTheLipSlidesInIsWrappedAndDropsToTheFloor) {
  var(kBeltSpeed) = 2;
  var(kSpeedUp) = 0;
  // Emptying the belt stops other items from dropping onto the machine while record 5 is followed.
  for (int s = 0; s < 27; s++) belt(s) = 0;  // nothing else drops
  parcel(5, kBomb, 100, 78, 0);
  Step();
  // Two units per update take the bomb from 78 to 80, the lip. It turns into state 1 only on the
  // next update, which also plays sound 9.
  EXPECT_EQ(obj(5, kY), 80);
  EXPECT_EQ(obj(5, kState), 0);
  Step();
  EXPECT_EQ(obj(5, kY), 80);
  EXPECT_EQ(obj(5, kState), 1);
  EXPECT_EQ(played(9), 1);
  EXPECT_EQ(drawsOf(154, 154), 2) << "the bin's sign and the bomb itself, still bare";

  // It slides 1.4 a step toward the middle, sinking 1.7 a step once within 44 of it.
  Step();
  // The bomb moves from 100 toward the middle, at W / 2, by 1.4 per update: 101.4. It is still
  // more than 44 away, so y is unchanged.
  EXPECT_FLOAT_EQ(obj(5, kX), 101.4f);
  EXPECT_EQ(obj(5, kY), 80);
  int steps = 0;
  while (obj(5, kState) == 1 && steps < 1000) {
    const float y = obj(5, kY);
    Step();
    steps++;
    // A rising y while still in state 1 must match being within 44 of the middle, and only then.
    if (obj(5, kState) == 1) EXPECT_EQ(obj(5, kY) > y, std::fabs(obj(5, kX) - W / 2) < 44) << obj(5, kX);
  }
  ASSERT_EQ(obj(5, kState), 2);
  EXPECT_EQ(obj(5, kX), W / 2);
  EXPECT_GT(obj(5, kY), 144);
  EXPECT_EQ(played(11), 1);
  for (int i = 0; i < 100; i++) {
    for (int s = 0; s < 27; s++) belt(s) = 0;
    Step();
  }
  EXPECT_EQ(obj(5, kY), F - 16);
  // Once it is wrapped, the bomb's own drawing is replaced by the parcel drawing 322.
  EXPECT_EQ(drawsOf(154, 154), 1) << "only the bin's sign shows a bomb now";
  EXPECT_EQ(drawsOf(322, 322), 1) << "the parcel in its paper";
}

// ---------------------------------------------------------------------------------------------
// Carrying
// ---------------------------------------------------------------------------------------------

TEST_F(ParcelSorting, FirePicksUpAParcelWithin15AndReleasingDropsItWhereYouStand) {
  stopBelt();
  const struct {
    float dx;
    bool picks;
  } cases[] = {{14.5f, true}, {-14.5f, true}, {15, false}, {-15.5f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    // Releasing fire and emptying the records before each case starts a fresh press. It also drops
    // whatever the last case held.
    headless::SetKey(kFire, false);
    for (int r = 0; r <= 100; r++) obj(r, kItem) = 0;
    Step();
    var(kPlayerX) = 300;
    parcel(4, kGift, 300 + c.dx, F - 16, 2);
    headless::SetKey(kFire, true);
    Step();
    // Record 4 is held as offset 40, that is 10 * 4.
    EXPECT_EQ(var(kCarried), c.picks ? 40 : -1);
    Step();
    if (c.picks) {
      EXPECT_EQ(obj(4, kX), 300);
      // A held parcel rides at the player's x, 20 above its floor height of F - 16.
      EXPECT_EQ(obj(4, kY), F - 36);
      EXPECT_EQ(drawsOf(331, 331), 1);
    }
  }
  headless::SetKey(kFire, false);
  Step();
  EXPECT_EQ(var(kCarried), -1);
  Step(10);
  // Letting go leaves the parcel where he stands. Within 10 updates it is back on the floor.
  EXPECT_EQ(obj(4, kY), F - 16);
}

// The parcel is judged once it is past the screen edge by more than 32; the belt speeds up.
TEST_F(ParcelSorting, TheBinAndTheChuteJudgeWhatWasReallyInside) {
  const struct {
    float item;
    bool bin;
    int points;
    int lives;
    int sounds[3];
  } cases[] = {
      {kBomb, true, 50, 3, {7, 0, 0}},
      {kGift, true, -50, 2, {12, 0, 0}},
      {kBomb, false, -250, 2, {7, 17, 12}},
      {kGift, false, 125, 3, {2, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    for (int s = 0; s < 27; s++) belt(s) = 0;
    // Clearing the particle type slots means the spark count covers only this judgement.
    for (int p = 0; p <= 250; p++) app->m_Particles[10 * p] = 0;
    app->m_Score = 1000;
    var(kLives) = 3;
    var(kBeltSpeed) = 2;
    // The bin is off the left edge and the chute off the right. Each parcel starts 24 past its
    // edge, so it crosses 32 past the edge on the third update and not before.
    parcel(9, c.item, c.bin ? -24 : W + 24, F - 36, c.bin ? 3 : 4);
    headless::SoundTrace().clear();
    Step(2);
    EXPECT_NE(obj(9, kItem), 0) << "still on its way at the edge plus 32";
    EXPECT_EQ(app->m_Score, 1000);
    Step();
    EXPECT_EQ(obj(9, kItem), 0);
    EXPECT_EQ(app->m_Score, 1000 + c.points);
    EXPECT_EQ(var(kLives), c.lives);
    // The belt started this case at 2 and gains the start-up speed-up of 0.1 once per judged
    // parcel.
    EXPECT_FLOAT_EQ(var(kBeltSpeed), 2.1f);
    for (int s : c.sounds)
      if (s != 0) EXPECT_EQ(played(s), 1) << s;
    int sparks = 0;
    for (int p = 0; p <= 250; p++) sparks += app->m_Particles[10 * p] == 1 || app->m_Particles[10 * p] == 2;
    // Every judgement that scores, and a bomb sent down the chute, bursts 65 sparks of type 1 or
    // 2. A gift in the bin bursts none.
    EXPECT_EQ(sparks, c.points > 0 || c.points == -250 ? 65 : 0);
  }
}

TEST_F(ParcelSorting, WalkingIntoAWallThrowsTheCarriedParcelThatWay) {
  stopBelt();
  for (const auto& [dir, state] : {std::pair{-1.0f, 3.0f}, {1.0f, 4.0f}}) {
    SCOPED_TRACE(dir);
    var(kPlayerX) = dir < 0 ? 38 : W - 38;  // one step of 8 takes him past the wall
    parcel(12, kGift, var(kPlayerX), F - 36, 2);
    // This is the offset of record 12: 10 * 12.
    var(kCarried) = 120;
    headless::SetKey(kFire, true);
    stick(dir);
    Step();
    // He stops 32 from the wall, and that same step throws the parcel: 38 - 8 would reach 30.
    EXPECT_EQ(var(kPlayerX), dir < 0 ? 32 : W - 32);
    EXPECT_EQ(obj(12, kState), state);
    EXPECT_EQ(var(kCarried), -1) << "thrown, so no longer held";
    Step();
    EXPECT_EQ(obj(12, kState), state);
    stick(0);
    headless::SetKey(kFire, false);
    // Releasing everything and waiting lets the thrown parcel leave before the other side's case.
    Step(40);
  }
}

// ---------------------------------------------------------------------------------------------
// Score, speed and the end
// ---------------------------------------------------------------------------------------------

TEST_F(ParcelSorting, TheScoreNeverShowsBelowZeroAndTheBeltTopsOutAtSix) {
  stopBelt();
  app->m_Score = 20;
  parcel(9, kGift, -30, F - 36, 3);
  Step();
  // The gift in the bin costs 50 from a score of 20. The score is held at 0 rather than going to
  // -30.
  EXPECT_EQ(app->m_Score, 0);

  var(kBeltSpeed) = 5.95f;
  var(kSpeedUp) = 0.1f;
  parcel(9, kGift, W + 30, F - 36, 4);
  Step();
  // 5.95 + 0.1 would give 6.05, but it is capped at 6.
  EXPECT_EQ(var(kBeltSpeed), 6);
}

TEST_F(ParcelSorting, TheFourthMistakeEndsTheGameAndTheSorterLeaves) {
  stopBelt();
  for (int mistake = 1; mistake <= 4; mistake++) {
    parcel(9, kBomb, W + 30, F - 36, 4);
    Step();
    // The count is 3, 2, 1, then -1 on the fourth bomb, and game over comes only with that one.
    EXPECT_EQ(var(kLives), 3 - mistake);
    EXPECT_EQ(app->m_GameOver, mistake == 4 ? 1 : 0);
  }
  // Whatever the player holds, he now carries nothing and is not drawn.
  parcel(3, kGift, W / 2, F - 16, 2);
  headless::SetKey(kFire, true);
  Step(2);
  EXPECT_EQ(var(kCarried), -1);
  EXPECT_EQ(drawsOf(328, 333), 0);
}

// ---------------------------------------------------------------------------------------------
// The soak: walk to a parcel on the floor, pick it up and take it to either side; later starts
// begin with the belt fast and the lives nearly gone.
// ---------------------------------------------------------------------------------------------

void SteerZ(c_MyApp& app, uint32_t& rng) {
  // Being static, side keeps its value between calls and between soak runs. It is rolled again on
  // every update with empty hands, so a carried parcel goes the way rolled last before the pickup.
  static int side = 1;
  const float W = bb_Zandrolux_jscrw;
  const float x = app.m_GameVar[kPlayerX];
  float target = x;
  if (app.m_GameVar[kCarried] >= 0) {
    target = side < 0 ? 0 : W;
  } else {
    // Every floor parcel overwrites the target, so the one in the highest record wins.
    for (int r = 0; r <= 100; r++)
      if (app.m_Obj[10 * r + kItem] != 0 && app.m_Obj[10 * r + kState] == 2) target = app.m_Obj[10 * r + kX];
    side = SoakNext(rng) % 2 == 0 ? -1 : 1;
  }
  // The band of 4 either side stops him stepping back and forth around the target.
  headless::SetKey(kLeft, target < x - 4);
  headless::SetKey(kRight, target > x + 4);
  // Fire is held on 15 updates in 16. The odd release drops a carried parcel wherever he stands.
  headless::SetKey(kFire, SoakNext(rng) % 16 != 0);
}

void JumpZ(c_MyApp& app, uint32_t& rng, int start) {
  // Even starts run as is. Odd starts begin with 0 or 1 lives and the belt at 4.
  if (start % 2 == 0) return;
  app.m_GameVar[kLives] = static_cast<float>(SoakNext(rng) % 2);
  app.m_GameVar[kBeltSpeed] = 4;
}

}  // namespace

// The game number, 26, matches the one started in SetUp.
ZX_SOAK_PLAN({"Z_ParcelSorting", 26, SteerZ, JumpZ});
