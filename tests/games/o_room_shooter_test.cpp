// Game O, room shooter, played on the headless backend: the rooms and their crawlers, doorways
// and the clearing of a room, walking and turning, shooting, hits, touches, the back wall and the
// end of the game.
#include <algorithm>
#include <cmath>
#include <set>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kCharX = 1, kCharY = 2, kHeading = 5, kCoolDown = 8, kWalkCycle = 9, kBackWall = 10,
              kHighestLowest = 28, kLowestHome = 29, kLives = 99;
constexpr int kHalfWidth = 0, kHalfHeight = 1, kPopulated = 2;
constexpr int kKind = 0, kX = 1, kY = 2, kTurnSign = 3, kSpeed = 4, kDir = 5, kWallTurn = 6, kHitPoints = 8,
              kHome = 9;
constexpr int kVelX = 3, kVelY = 4, kSpin = 6, kShotRoom = 9;
constexpr int kFire = 32;

class RoomShooter : public AppTest {
 protected:
  int startSfxStep = 0;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(15);
    startSfxStep = app->m_SfxLoadStep;
    app->m_SfxLoadStep = 0;  // keep the stand-in sounds in their slots
    UseFakeSounds();
    headless::SoundTrace().clear();
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& room(int u, int slot) { return app->m_Store[3 * u + slot]; }
  float& obj(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  float A(int u) { return room(u, kHalfWidth); }
  float B(int u) { return room(u, kHalfHeight); }
  int drawsOf(int lo, int hi) {
    int count = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) >= 0 && n >= lo && n <= hi) count++;
    }
    return count;
  }
  // Wall tiles drawn at world (x, y).
  int wallTilesAt(float x, float y) {
    int count = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) >= 0 && n >= 32 && n <= 39 && std::fabs(entry(k, 1) + app->m_CamX - x) < 0.01f &&
          std::fabs(entry(k, 2) + app->m_CamY - y) < 0.01f)
        count++;
    }
    return count;
  }
  int living() {
    int n = 0;
    for (int r = 0; r <= 100; r++)
      if (obj(r, kKind) >= 1 && obj(r, kKind) <= 9) n++;
    return n;
  }
  int shots() {
    int n = 0;
    for (int r = 0; r <= 100; r++)
      if (obj(r, kKind) > 9) n++;
    return n;
  }
  void clearObjects() {
    for (int r = 0; r <= 100; r++) obj(r, kKind) = 0;
  }
  void placeCrawler(int r, float kind, float x, float y, float dir, float speed, float home) {
    obj(r, kKind) = kind;
    obj(r, kX) = x;
    obj(r, kY) = y;
    obj(r, kTurnSign) = 1;
    obj(r, kSpeed) = speed;
    obj(r, kDir) = dir;
    obj(r, kWallTurn) = 40;
    obj(r, kHitPoints) = 2;
    obj(r, kHome) = home;
  }
  void placeShot(int r, float x, float y, float vx, float vy, float shotRoom) {
    obj(r, kKind) = 11;
    obj(r, kX) = x;
    obj(r, kY) = y;
    obj(r, kVelX) = vx;
    obj(r, kVelY) = vy;
    obj(r, kSpin) = 0;
    obj(r, kShotRoom) = shotRoom;
  }
};

// ---------------------------------------------------------------------------------------------
// Rooms and crawlers
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, StartsInRoomZeroWithRoomTwoFilledAndLoadsItsOwnSounds) {
  EXPECT_EQ(startSfxStep, 21);
  EXPECT_EQ(var(kLives), 3);
  EXPECT_EQ(var(kCharX), 0);
  EXPECT_EQ(var(kCharY), 0);
  std::set<float> widths, heights;
  for (int u = 0; u <= 1000000; u++) {
    widths.insert(A(u));
    heights.insert(B(u));
    ASSERT_EQ(room(u, kPopulated), u < 3 ? 1 : 0) << u;
  }
  EXPECT_EQ(widths, (std::set<float>{3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(heights, (std::set<float>{4, 5, 6, 7}));
  EXPECT_EQ(living(), 5);
  for (int r = 0; r < 5; r++) {
    EXPECT_EQ(obj(r, kKind), 1);
    EXPECT_EQ(obj(r, kHome), 2);
    EXPECT_LE(std::fabs(obj(r, kX) - 1280), 32 * A(2));
    EXPECT_LE(std::fabs(obj(r, kY)), 32 * B(2));
    EXPECT_TRUE(obj(r, kHitPoints) >= 2 && obj(r, kHitPoints) <= 4);
    EXPECT_TRUE(obj(r, kSpeed) >= 1 && obj(r, kSpeed) < 3);
    EXPECT_TRUE(obj(r, kWallTurn) >= 30 && obj(r, kWallTurn) < 60);
    EXPECT_EQ(std::fabs(obj(r, kTurnSign)), 1);
  }
}

// Deeper rooms hold more crawlers and more hunters; past room 40 they all belong to room 40.
// Over many seeds every count of a room's range turns up, and the middle rooms mix both kinds
// within one room.
TEST_F(RoomShooter, DeeperRoomsGetMoreCrawlersAndMoreHunters) {
  const struct {
    int room;
    int fewest, most;
    std::set<float> kinds;
    float home;
  } cases[] = {
      {3, 5, 5, {1}, 3},      {4, 5, 5, {1}, 4},      {5, 6, 6, {1, 2}, 5}, {9, 6, 6, {1, 2}, 9},
      {10, 6, 7, {1, 2}, 10}, {16, 6, 8, {1, 2}, 16}, {17, 6, 8, {2}, 17},  {40, 6, 13, {2}, 40},
      {41, 6, 13, {2}, 40},   {500, 6, 101, {2}, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room);
    std::set<int> counts;
    std::set<float> kinds;
    bool mixed = false;
    for (unsigned i = 1; i <= 60; i++) {
      SetSeed(static_cast<int>(i * 2654435761u));  // seeds far apart: a fill's first draw varies
      clearObjects();
      app->p_Otaku_Fill(c.room);
      const int n = living();
      counts.insert(n);
      std::set<float> here;
      for (int r = 0; r < n; r++) {
        here.insert(obj(r, kKind));
        EXPECT_EQ(obj(r, kHome), c.home);
        EXPECT_LE(std::fabs(obj(r, kX) - 640.0f * c.room), 32 * A(c.room));
      }
      kinds.insert(here.begin(), here.end());
      mixed = mixed || here.size() == 2;
    }
    EXPECT_GE(*counts.begin(), c.fewest);
    EXPECT_LE(*counts.rbegin(), c.most);
    if (c.most - c.fewest < 10) {
      EXPECT_EQ(counts.size(), static_cast<size_t>(c.most - c.fewest + 1)) << "every count turns up";
    } else {
      EXPECT_GT(counts.size(), 25u) << "a deep room's count spreads far";
      EXPECT_EQ(*counts.rbegin(), 101) << "the table fills up";
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(mixed, c.kinds.size() == 2) << "each crawler draws its own kind";
  }
}

TEST_F(RoomShooter, AFullObjectTableDropsTheCrawlersThatFindNoRecord) {
  for (int r = 0; r <= 100; r++) placeShot(r, 0, 0, 0, 0, 0);
  obj(98, kKind) = 0;
  obj(99, kKind) = 0;
  app->p_Otaku_Fill(7);  // six crawlers, two records
  EXPECT_EQ(living(), 2);
  EXPECT_EQ(obj(101, kKind), 0) << "record 101 is not the game's";
}

TEST_F(RoomShooter, RoomsAheadAreFilledOnceWhenTheyComeWithinTwoRooms) {
  clearObjects();
  var(kLowestHome) = 5000;
  var(kHighestLowest) = 5000;
  var(kCharX) = 1280 + 32 * A(2) - 40;  // inside room 2, near its right wall
  Step();
  EXPECT_EQ(room(3, kPopulated), 1);
  EXPECT_EQ(room(4, kPopulated), 1);
  EXPECT_EQ(room(5, kPopulated), 0);
  const int n = living();
  EXPECT_EQ(n, 10);
  clearObjects();
  Step();
  EXPECT_EQ(living(), 0) << "a room is filled only once";
}

// ---------------------------------------------------------------------------------------------
// Doorways and clearing a room
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, DoorwaysOpenAsTheRoomsBeforeThemAreCleared) {
  // First update: nothing has reported its home room yet, so room 0's and 1's doorways are shut.
  Step();
  EXPECT_EQ(wallTilesAt(32 * A(0), 0), 1);
  EXPECT_EQ(wallTilesAt(32 * A(0), 64), 1);
  EXPECT_EQ(played(2), 0);
  Step();
  EXPECT_EQ(played(2), 1);
  EXPECT_EQ(played(15), 1);
  EXPECT_EQ(var(kHighestLowest), 2);
  for (int j = -2; j <= 2; j++) EXPECT_EQ(wallTilesAt(32 * A(0), 32.0f * j), 0) << j;
  EXPECT_EQ(wallTilesAt(32 * A(0), 96), 1);
  EXPECT_EQ(wallTilesAt(640 + 32 * A(1), 0), 0);
  EXPECT_EQ(wallTilesAt(1280 + 32 * A(2), 0), 1) << "room 2 still has crawlers";
  EXPECT_EQ(wallTilesAt(1280 - 32 * A(2), 0), 0) << "left doorways behind the back wall stay open";
  EXPECT_EQ(wallTilesAt(-32 * A(0), 0), 1) << "room 0's left doorway is the back wall";

  // Room 2 cleared: the next update finds no crawler at home there, room 2 opens up.
  clearObjects();
  Step(2);
  EXPECT_EQ(wallTilesAt(1280 + 32 * A(2), 0), 0);
  EXPECT_EQ(played(2), 2);
  EXPECT_EQ(var(kHighestLowest), 5000);
}

// ---------------------------------------------------------------------------------------------
// Walking, turning and being held in
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, TheStickWalksAndTurnsTheCharacterAtMost24DegreesAnUpdate) {
  clearObjects();
  headless::SetJoy(0, 0, 1, 0);  // right: the character wants heading -90
  std::vector<float> headings;
  for (int u = 0; u < 5; u++) {
    Step();
    headings.push_back(var(kHeading));
  }
  EXPECT_EQ(headings, (std::vector<float>{-24, -48, -72, -90, -90}));
  EXPECT_FLOAT_EQ(var(kCharX), 20);
  EXPECT_GT(var(kWalkCycle), 0);
  headless::SetJoy(0, 0, 0.19f, 0.19f);  // inside the centre: no turn, the legs come together
  Step();
  EXPECT_EQ(var(kWalkCycle), 0);
  EXPECT_EQ(var(kHeading), -90);
  headless::SetJoy(0, 0, 0, -1);  // down: heading 0, reached the short way round
  Step(3);
  EXPECT_EQ(var(kHeading), -18);
  Step();
  EXPECT_EQ(var(kHeading), 0);
}

TEST_F(RoomShooter, RoomsAndTheCorridorHoldTheCharacterIn) {
  const float a0 = 32 * A(0), b0 = 32 * B(0);
  const struct {
    float x, y;
    float wantX, wantY;
  } cases[] = {
      {0, -400, 0, -b0},         // the room's top wall
      {0, 400, 0, b0},           // the bottom wall
      {a0 + 8, 60, a0 + 8, 56},  // corridor: pushed back toward the middle
      {a0 + 8, -53, a0 + 8, -49},
      {a0 + 8, 52, a0 + 8, 52},  // not beyond 52
      {a0 + 8, 66, a0 + 8, 62},  // pushed back inside 64: free to walk the corridor
      {a0 + 8, 100, a0, 96},     // beyond 64 the room's side holds it
      {-a0 - 50, 0, -a0, 0},     // the back wall
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    var(kLowestHome) = 1;  // room 1's doorway open, the character held left of room 1's right edge
    var(kCharX) = c.x;
    var(kCharY) = c.y;
    Step();
    EXPECT_FLOAT_EQ(var(kCharX), c.wantX);
    EXPECT_FLOAT_EQ(var(kCharY), c.wantY);
  }
  // A room with living crawlers holds the character at its right edge.
  var(kCharX) = 1280 + 32 * A(2) + 100;
  var(kCharY) = 0;
  Step(2);
  EXPECT_FLOAT_EQ(var(kCharX), 1280 + 32 * A(2));
}

// ---------------------------------------------------------------------------------------------
// Shooting
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, HeldFireShootsEveryEighthUpdateAndAFreshPressAtOnce) {
  clearObjects();
  headless::SetKey(kFire, true);
  std::vector<int> firedAt;
  for (int u = 1; u <= 17; u++) {
    const int before = played(5);
    Step();
    if (played(5) > before) firedAt.push_back(u);
  }
  EXPECT_EQ(firedAt, (std::vector<int>{1, 9, 17}));
  // Facing down at heading 0, the first shot flies straight down.
  EXPECT_FLOAT_EQ(obj(0, kVelX), 0);
  EXPECT_FLOAT_EQ(obj(0, kVelY), 12);
  EXPECT_EQ(obj(0, kShotRoom), 0);

  headless::SetKey(kFire, false);
  Step();
  EXPECT_EQ(var(kCoolDown), 0);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(played(5), 4);
}

// The character shoots toward (-sin, cos) of its heading: 90 is left, -90 right, 180 up, and
// the turns in between lean the shot the same way.
TEST_F(RoomShooter, ShotsFlyTheWayTheCharacterFaces) {
  const struct {
    float heading, vx, vy;
  } cases[] = {
      {30, -6, 10.3923f}, {-30, 6, 10.3923f}, {90, -12, 0}, {-90, 12, 0}, {150, -6, -10.3923f}, {180, 0, -12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    clearObjects();
    var(kHeading) = c.heading;
    var(kCoolDown) = 0;
    headless::SetKey(kFire, true);
    Step();
    headless::SetKey(kFire, false);
    ASSERT_EQ(obj(0, kKind), 11);
    EXPECT_NEAR(obj(0, kVelX), c.vx, 1e-3);
    EXPECT_NEAR(obj(0, kVelY), c.vy, 1e-3);
  }
}

// The character's sprite faces where it shoots and a crawler's where it crawls: the draw state
// holds -(heading + 180) for the character and -heading for a crawler.
TEST_F(RoomShooter, TheCharacterAndTheCrawlersAreDrawnFacingTheirWay) {
  for (float heading : {30.0f, -60.0f}) {
    SCOPED_TRACE(heading);
    clearObjects();
    var(kHeading) = heading;
    var(kCharX) = var(kCharY) = 0;
    placeCrawler(0, 1, 1280, 0, -heading + 90, 1, 2);
    Step();
    int characters = 0, bodies = 0;
    for (int k = 0; k < entries(); k++) {
      const int n = static_cast<int>(entry(k, 0)) * 64 + static_cast<int>(entry(k, 6));
      if (entry(k, 0) != 0) continue;
      if (n >= 56 && n <= 59) {
        characters++;
        EXPECT_FLOAT_EQ(entry(k, 3), -(heading + 180));
      }
      if (n >= 40 && n <= 47) {
        bodies++;
        EXPECT_FLOAT_EQ(entry(k, 3), -(-heading + 90));
      }
    }
    EXPECT_EQ(characters, 1);
    EXPECT_EQ(bodies, 1);
    // The crawler moved along its heading (0 up, 90 right).
    const float rad = (-heading + 90) * static_cast<float>(M_PI) / 180;
    EXPECT_NEAR(obj(0, kX) - 1280, std::sin(rad), 1e-3);
    EXPECT_NEAR(obj(0, kY), -std::cos(rad), 1e-3);
  }
}

TEST_F(RoomShooter, WithNoFreeRecordFiringOnlyWaits) {
  for (int r = 0; r <= 100; r++) placeShot(r, 1280, 0, 0, 0, 2);
  headless::SetKey(kFire, true);
  Step();
  EXPECT_EQ(var(kCoolDown), 8);
  EXPECT_EQ(played(5), 0);
}

TEST_F(RoomShooter, ShotsAreFreedAtTheirRoomsEdgeTwiceSoundingThroughACorner) {
  clearObjects();
  const float a2 = 32 * A(2), b2 = 32 * B(2);
  placeShot(10, 1280 + a2 - 5, 0, 6, 0, 2);       // leaves through the side
  placeShot(11, 1280 + a2 - 7, 0, 6, 0, 2);       // stays, just
  placeShot(12, 1280 + a2 - 5, b2 - 5, 6, 6, 2);  // through the corner
  placeShot(13, 700, 0, 0, 0, 0);                 // fired in the corridor, outside room 0's span
  Step();
  EXPECT_EQ(obj(10, kKind), 0);
  EXPECT_EQ(obj(11, kKind), 11);
  EXPECT_EQ(obj(12, kKind), 0);
  EXPECT_EQ(obj(13, kKind), 0);
  EXPECT_EQ(played(16), 4);
  EXPECT_EQ(drawsOf(54, 54), 4) << "a shot is drawn in the update it goes";
}

// ---------------------------------------------------------------------------------------------
// Hits and touches
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, ACrawlerTakesHitsOfFiveAndDiesToOneOfTwentyFiveGettingFaster) {
  clearObjects();
  // The crawler steps 1 to the right first (heading 90, speed 1), to x = 1281.
  const struct {
    float dx, dy;
    bool hits;
  } boxes[] = {{23.5f, 0, true}, {24.5f, 0, false}, {-23.5f, 23.5f, true}, {0, -24.5f, false}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.dx << "," << b.dy);
    clearObjects();
    placeCrawler(0, 1, 1280, 0, 90, 1, 2);
    placeShot(1, 1281 + b.dx, b.dy, 0, 0, 2);
    const int score = app->m_Score;
    Step();
    EXPECT_EQ(obj(1, kKind), b.hits ? 0 : 11);
    EXPECT_EQ(obj(0, kHitPoints), b.hits ? 1 : 2);
    EXPECT_EQ(app->m_Score - score, b.hits ? 5 : 0);
  }

  clearObjects();
  app->m_Score = 0;
  headless::SoundTrace().clear();
  placeCrawler(0, 1, 1280, 0, 90, 1, 2);
  float speed = 1;
  for (int hit = 1; hit <= 3; hit++) {
    placeShot(1, obj(0, kX) + obj(0, kSpeed), 0, 0, 0, 2);
    obj(0, kDir) = 90;
    Step();
    EXPECT_GE(obj(0, kSpeed), speed + 0.5f);
    speed = obj(0, kSpeed);
  }
  EXPECT_EQ(app->m_Score, 35);
  EXPECT_EQ(obj(0, kKind), 0);
  EXPECT_EQ(played(8) + played(9), 2);
  EXPECT_EQ(played(7), 1);
}

TEST_F(RoomShooter, ATouchCostsALifeAndTheCrawlerWithoutPoints) {
  const struct {
    float dx, dy;
    bool touches;
  } boxes[] = {{19.5f, 0, true}, {20.5f, 0, false}, {-19.5f, -19.5f, true}, {0, 20.5f, false}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(testing::Message() << b.dx << "," << b.dy);
    clearObjects();
    headless::SoundTrace().clear();
    var(kLives) = 3;
    var(kCharX) = 0;
    var(kCharY) = 0;
    placeCrawler(0, 1, b.dx, b.dy, 0, 0, 0);  // speed 0: stays put
    Step();
    EXPECT_EQ(var(kLives), b.touches ? 2 : 3);
    EXPECT_EQ(obj(0, kKind), b.touches ? 0 : 1);
    EXPECT_EQ(played(26), b.touches ? 1 : 0);
    EXPECT_EQ(played(5), b.touches ? 1 : 0);
    EXPECT_EQ(app->m_Score, 0);
  }
  // A shot in the same update still scores the kill.
  clearObjects();
  placeCrawler(0, 1, 10, 0, 0, 0, 0);
  placeShot(1, 10, 0, 0, 0, 0);
  Step();
  EXPECT_EQ(app->m_Score, 25);
}

TEST_F(RoomShooter, TheFourthTouchEndsTheGameAndTheCharacterIsGone) {
  clearObjects();
  for (int lives : {2, 1, 0, -1}) {
    placeCrawler(0, 1, 5, 5, 0, 0, 0);
    Step();
    EXPECT_EQ(var(kLives), lives);
    EXPECT_EQ(app->m_GameOver, lives < 0 ? 1 : 0);
  }
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(played(26), 4);
  headless::SetJoy(0, 0, 1, 0);
  headless::SetKey(kFire, true);
  placeCrawler(0, 2, 5, 5, 0, 1, 0);
  Step(5);
  EXPECT_EQ(var(kCharX), 0);
  EXPECT_EQ(shots(), 0);
  EXPECT_EQ(var(kLives), -1);
  EXPECT_EQ(drawsOf(56, 59), 0);
  EXPECT_GE(drawsOf(40, 47), 1) << "the crawlers crawl on";
}

// ---------------------------------------------------------------------------------------------
// Crawlers
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, HuntersTurnTowardTheCharacterByHalfTheirSpeedWanderersDoNot) {
  clearObjects();
  var(kCharX) = 0;
  var(kCharY) = 0;
  placeCrawler(0, 2, 1280, 0, 0, 3, 2);  // straight up; the character lies to the left (270)
  placeCrawler(1, 1, 1280, 40, 0, 3, 2);
  Step();
  EXPECT_FLOAT_EQ(obj(0, kDir), -1.5f);
  EXPECT_FLOAT_EQ(obj(1, kDir), 0);
}

TEST_F(RoomShooter, HomeRoomWallsTurnCrawlersAndHoldThoseFromBeyondRoomForty) {
  const float a2 = 32 * A(2), b2 = 32 * B(2);
  const struct {
    float x, y, dir, home;
    float wantX, wantY, wantDir;
  } cases[] = {
      {1280 + a2 - 8.5f, 0, 90, 2, 1280 + a2 - 8, 0, 91},  // side wall: one degree
      {1280 - a2 + 8.5f, 0, 270, 2, 1280 - a2 + 8, 0, 271},
      {1280 + a2 - 10, 0, 90, 2, 1280 + a2 - 9, 0, 90},  // not there yet
      {1280, -b2 + 0.5f, 0, 2, 1280, -b2, 40},           // top: the wall turn
      {1280, b2 - 0.5f, 180, 2, 1280, b2, 220},
      {640 * 45, 0, 90, 40, 640 * 40 + 32 * A(40) - 8, 0, 91},  // pushed back into room 40
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    clearObjects();
    placeCrawler(0, 1, c.x, c.y, c.dir, 1, c.home);
    Step();
    EXPECT_FLOAT_EQ(obj(0, kX), c.wantX);
    EXPECT_NEAR(obj(0, kY), c.wantY, 1e-4f);
    EXPECT_FLOAT_EQ(obj(0, kDir), c.wantDir);
  }
}

// ---------------------------------------------------------------------------------------------
// The back wall
// ---------------------------------------------------------------------------------------------

TEST_F(RoomShooter, TheBackWallFollowsThreeRoomsBehindAndSealsOffWhatLiesBehindIt) {
  clearObjects();
  placeCrawler(0, 1, 640, 0, 0, 0, 1);
  placeCrawler(1, 1, 1280, 0, 0, 0, 2);
  placeShot(2, 640, 100, 0, 0, 1);
  placeCrawler(3, 1, 2560, 0, 0, 0, 4);
  var(kLowestHome) = 4;
  var(kHighestLowest) = 4;
  var(kCharX) = 640 * 4 - 330;  // room 3: not yet more than three past the wall
  Step();
  EXPECT_EQ(var(kBackWall), 0);
  var(kCharX) = 640 * 5 - 300;  // room 5
  Step();
  EXPECT_EQ(var(kBackWall), 2);
  int slams = 0;
  for (int n = 21; n <= 31; n++) slams += played(n);
  EXPECT_EQ(slams, 1);
  EXPECT_EQ(obj(0, kKind), 0);
  EXPECT_EQ(obj(2, kKind), 0);
  EXPECT_EQ(obj(1, kKind), 1);
  EXPECT_EQ(obj(3, kKind), 1);
  // The character cannot walk back past it (once the crawler of room 1, which still reported
  // its home in the update it went, is forgotten), and room 2's left doorway is shut.
  var(kCharX) = 0;
  Step(2);
  EXPECT_FLOAT_EQ(var(kCharX), 1280 - 32 * A(2));
  EXPECT_EQ(wallTilesAt(1280 - 32 * A(2), 0), 1);
}

}  // namespace

namespace {

// Turns toward the nearest crawler and shoots, or walks right along the corridor when none lives.
void SteerO(c_MyApp& app, uint32_t& rng) {
  const auto& v = app.m_GameVar;
  float tx = v[kCharX] + 300, ty = 0, best = 1e9f;
  for (int r = 0; r <= 100; r++) {
    const float kind = app.m_Obj[10 * r];
    if (!(kind >= 1 && kind <= 9)) continue;
    const float dx = app.m_Obj[10 * r + 1] - v[kCharX], dy = app.m_Obj[10 * r + 2] - v[kCharY];
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      tx = app.m_Obj[10 * r + 1];
      ty = app.m_Obj[10 * r + 2];
    }
  }
  // Rooms are entered through the doorway band along y = 0.
  const auto roomOf = [](float x) { return static_cast<int>(std::trunc((x + 320) / 640)); };
  if (roomOf(tx) != roomOf(v[kCharX])) ty = 0;
  float dx = tx - v[kCharX], dy = ty - v[kCharY];
  const float len = std::sqrt(dx * dx + dy * dy) + 0.001f;
  dx /= len;
  dy /= len;
  if (best < 1e9f && len < 200 && roomOf(tx) == roomOf(v[kCharX])) {
    // Close enough: a light push turns the character toward it without walking much.
    const float most = std::max(std::fabs(dx), std::fabs(dy));
    dx *= 0.25f / most;
    dy *= 0.25f / most;
  }
  if (SoakNext(rng) % 5 == 0) {
    dx = static_cast<float>(SoakNext(rng) % 201) / 100 - 1;
    dy = static_cast<float>(SoakNext(rng) % 201) / 100 - 1;
  }
  headless::SetJoy(0, 0, dx, -dy);
  headless::SetKey(kFire, SoakNext(rng) % 4 != 0);
}

// Some runs start deep in the rooms, where every crawler hunts, on the last life.
void JumpO(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 0) return;
  auto& v = app.m_GameVar;
  const int r = 15 + static_cast<int>(SoakNext(rng) % 30);
  for (int k = 0; k <= 100; k++) app.m_Obj[10 * k] = 0;
  for (int u = 0; u <= r + 2; u++) app.m_Store[3 * u + 2] = 1;
  v[kBackWall] = static_cast<float>(r - 3);
  v[kCharX] = 640.0f * r - 32 * app.m_Store[3 * r];
  v[kCharY] = 0;
  v[kLives] = 0;
  app.p_Otaku_Fill(r);
  app.m_CamX = app.m_CamTargetX = v[kCharX] - 320;
}

}  // namespace

ZX_SOAK_PLAN({"O_RoomShooter", 15, SteerO, JumpO});
