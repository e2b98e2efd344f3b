// Game R, ball smashing, played on the headless backend: the opening table, rolling and friction,
// pushing and chasing, collisions, knocking balls off, new racks and the end of the game.
#include <cmath>

#include "app_fixture.h"
#include "games/soak.h"

namespace {

constexpr int kGameR = 18;
constexpr int kSoundLatch = 52, kRack = 99;
constexpr int kKind = 0, kX = 1, kY = 2, kHeading = 3, kSpeed = 4, kVX = 5, kVY = 6;

class Rolly : public AppTest {
 protected:
  float W = 640, H = 480;

  void SetUp() override {
    AppTest::SetUp();
    Boot();
    StartGame(kGameR);
    UseFakeSounds();
    headless::SoundTrace().clear();
    W = bb_Zandrolux_jscrw;
    H = bb_Zandrolux_jscrh;
  }

  float& var(int i) { return app->m_GameVar[i]; }
  float& ball(int record, int slot) { return app->m_Obj[10 * record + slot]; }
  void place(int record, float kind, float x, float y, float heading = 0, float speed = 0) {
    ball(record, kKind) = kind;
    ball(record, kX) = x;
    ball(record, kY) = y;
    ball(record, kHeading) = heading;
    ball(record, kSpeed) = speed;
    ball(record, kVX) = ball(record, kVY) = 0;
  }
  // Only the white ball in the middle and one parked red ball, far from everything, so that the
  // table is not cleared while a test runs.
  void quietTable() {
    for (int r = 1; r <= var(kRack); r++) ball(r, kKind) = 0;
    place(0, 1, W / 2, H / 2);
    place(4, 1, 60, 60);
  }
};

TEST_F(Rolly, OpensWithFourRedBallsAroundTheWhiteOne) {
  EXPECT_EQ(var(kRack), 4);
  EXPECT_EQ(ball(0, kKind), 1);
  EXPECT_EQ(ball(0, kX), W / 2);
  EXPECT_EQ(ball(0, kY), H / 2);
  const float spots[4][2] = {{0.3f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.7f, 0.3f}};
  for (int i = 1; i <= 4; i++) {
    EXPECT_EQ(ball(i, kKind), 1);
    EXPECT_FLOAT_EQ(ball(i, kX), spots[i - 1][0] * W);
    EXPECT_FLOAT_EQ(ball(i, kY), spots[i - 1][1] * H);
    EXPECT_EQ(ball(i, kSpeed), 0);
  }
  EXPECT_EQ(ball(5, kKind), 0);
  Step(100);
  EXPECT_EQ(ball(1, kX), spots[0][0] * W) << "nothing moves untouched";
  EXPECT_EQ(app->m_GameOver, 0);
}

// ---------------------------------------------------------------------------------------------
// Rolling
// ---------------------------------------------------------------------------------------------

TEST_F(Rolly, BallsSlideOnLosingTwoPercentOfTheirSpeedEachUpdate) {
  quietTable();
  place(2, 1, 300, 100, 90, 10);
  Step();
  EXPECT_FLOAT_EQ(ball(2, kX), 304);
  EXPECT_NEAR(ball(2, kY), 100, 1e-4);
  EXPECT_NEAR(ball(2, kSpeed), 9.8f, 1e-4);
  EXPECT_NEAR(ball(2, kHeading), 90, 1e-3);
  Step();
  EXPECT_NEAR(ball(2, kX), 304 + 0.4f * 9.8f, 1e-3);
  EXPECT_NEAR(ball(2, kSpeed), 9.8f * 0.98f, 1e-4);
}

TEST_F(Rolly, TheStickPushesTheWhiteBallAndChasersPullTowardIt) {
  quietTable();
  headless::SetJoy(0, 0, 1, 0);
  Step();
  EXPECT_EQ(ball(0, kX), W / 2) << "the push moves it from the next update on";
  EXPECT_NEAR(ball(0, kSpeed), 0.3f * 0.98f, 1e-5);
  EXPECT_NEAR(ball(0, kHeading), 90, 1e-3);
  headless::SetJoy(0, 0, 0, 0);

  // A chaser level with the white ball on one axis is pulled along the other only.
  struct {
    float x, y, heading;
  } cases[] = {{100, 240, 90}, {500, 240, -90}, {320, 60, 180},
               {320, 420, 0},  {100, 60, 135},  {500, 420, -45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    place(0, 1, W / 2, H / 2);
    place(2, 2, c.x, c.y);
    Step();
    EXPECT_NEAR(ball(2, kHeading), c.heading, 1e-3);
    const float pulled = std::fabs(c.x - W / 2) > 0 && std::fabs(c.y - H / 2) > 0 ? std::sqrt(0.02f) : 0.1f;
    EXPECT_NEAR(ball(2, kSpeed), pulled * 0.98f, 1e-5);
    ball(2, kKind) = 0;
  }
}

// The table has no cushions: a ball past 8 units from any screen edge drops off and scores 5,
// or 10 for a chaser.
TEST_F(Rolly, BallsOverTheEdgeDropOffAndScore) {
  struct {
    float kind, x, y, heading;
    int dropped;
  } cases[] = {
      {1, 8.3f, 200, -90, 1},     {1, 8.5f, 200, -90, 0},     {2, 200, 8.3f, 0, 1},
      {1, 200, 8.5f, 0, 0},       {1, W - 8.3f, 200, 90, 1},  {1, W - 8.5f, 200, 90, 0},
      {2, 200, H - 8.3f, 180, 1}, {1, 200, H - 8.5f, 180, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    quietTable();
    app->m_Score = 0;
    headless::SoundTrace().clear();
    place(2, c.kind, c.x, c.y, c.heading, 1);  // moves 0.4 toward the edge
    Step();
    EXPECT_EQ(ball(2, kKind), c.dropped ? 0 : c.kind);
    EXPECT_EQ(app->m_Score, c.dropped * 5 * static_cast<int>(c.kind));
    EXPECT_EQ(played(3), c.dropped);
  }
  EXPECT_EQ(app->m_GameOver, 0);
}

TEST_F(Rolly, TheWhiteBallOffTheTableEndsTheGameWhileTheOthersRollOn) {
  quietTable();
  place(0, 1, W - 8.3f, 200, 90, 1);
  place(2, 1, 300, 100, 90, 5);
  Step();
  EXPECT_EQ(ball(0, kKind), 0);
  EXPECT_EQ(app->m_GameOver, 1);
  EXPECT_EQ(played(12), 1);
  EXPECT_EQ(played(3), 0);
  EXPECT_EQ(app->m_Score, 0);
  const float x = ball(2, kX);
  Step(10);
  EXPECT_GT(ball(2, kX), x);
}

// ---------------------------------------------------------------------------------------------
// Collisions
// ---------------------------------------------------------------------------------------------

TEST_F(Rolly, TouchingBallsPushEachOtherApart) {
  struct {
    float dx, dy;
    bool touch;
  } cases[] = {{16, 0, true},  {16.1f, 0, false}, {0, -16, true},  {0, 16.1f, false},
               {11, 11, true}, {12, 12, false},   {-11, 11, true}, {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    place(1, 1, 200, 200);
    place(2, 1, 200 + c.dx, 200 + c.dy);
    ball(1, kVX) = 1;
    ball(2, kVY) = -1;
    app->p_SmashBalls(16, 10, 20);
    const float moved = std::fabs(ball(1, kVX) - 1) + std::fabs(ball(1, kVY));
    EXPECT_EQ(moved > 0, c.touch);
  }

  // b rolls into a resting a: the push of half their combined speed along the line b -> a.
  headless::SoundTrace().clear();
  place(1, 1, 100, 100);
  place(2, 1, 112, 100);
  ball(2, kVX) = -2;
  var(kSoundLatch) = 0;
  app->p_SmashBalls(16, 10, 20);
  EXPECT_FLOAT_EQ(ball(1, kVX), -1);
  EXPECT_FLOAT_EQ(ball(2, kVX), -1);
  EXPECT_NEAR(ball(1, kVY), 0, 1e-6);
  EXPECT_NEAR(ball(1, kHeading), -90, 1e-3);
  EXPECT_FLOAT_EQ(ball(1, kSpeed), 1);
  // The other ordering of the pair pushes again: the moving ball hands its speed on.
  app->p_SmashBalls(16, 20, 10);
  EXPECT_FLOAT_EQ(ball(1, kVX), -2);
  EXPECT_NEAR(ball(2, kVX), 0, 1e-6);
  EXPECT_EQ(played(8) + played(9), 1) << "one clack per update";
  EXPECT_EQ(var(kSoundLatch), 1);

  // A ball never collides with itself.
  ball(1, kVX) = 3;
  app->p_SmashBalls(16, 10, 10);
  EXPECT_EQ(ball(1, kVX), 3);
}

// In a full update every touching pair is pushed from both sides, and however many balls meet,
// one clack plays, at a volume that grows with the knock.
TEST_F(Rolly, ManyCollisionsInOneUpdateMakeOneSound) {
  quietTable();
  place(1, 1, 200, 200, -90, 4);
  place(2, 1, 190, 200);
  place(3, 1, 300, 300, 90, 4);
  place(4, 1, 310, 300);
  Step();
  EXPECT_EQ(played(8) + played(9), 1);
  float volume = 0;
  for (const auto& c : headless::SoundTrace())
    if (c.op == "volume") volume = c.a[1];
  EXPECT_NEAR(volume, 0.4f, 1e-4) << "the first knock, a push of 2";
  // Each pair handed the whole speed on: the struck balls roll, the strikers stopped.
  EXPECT_NEAR(ball(2, kSpeed), 4, 1e-3);
  EXPECT_NEAR(ball(1, kSpeed), 0, 1e-3);
  EXPECT_NEAR(ball(4, kSpeed), 4, 1e-3);
  EXPECT_NEAR(ball(3, kSpeed), 0, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Racks
// ---------------------------------------------------------------------------------------------

TEST_F(Rolly, AClearedTableBringsARackWithOneBallMore) {
  place(0, 1, W / 2, H / 2);
  for (int r = 1; r <= 4; r++) ball(r, kKind) = 0;
  Step();
  EXPECT_EQ(var(kRack), 5);
  EXPECT_EQ(ball(1, kKind), 2);
  for (int r = 2; r <= 5; r++) EXPECT_EQ(ball(r, kKind), 1) << r;

  struct {
    int rack, chasers;
  } cases[] = {{6, 1}, {7, 2}, {8, 2}, {9, 3}, {12, 4}};
  for (const auto& c : cases) {
    var(kRack) = static_cast<float>(c.rack - 1);
    app->p_Rolly_Balls();
    int chasers = 0;
    for (int r = 1; r <= c.rack; r++) {
      if (ball(r, kKind) == 2) {
        chasers++;
        EXPECT_LE(r, c.chasers) << "chasers come first";
      }
      EXPECT_GE(ball(r, kX), 48);
      EXPECT_LE(ball(r, kX), W - 48);
      EXPECT_GE(ball(r, kY), 48);
      EXPECT_LE(ball(r, kY), H - 48);
      EXPECT_EQ(ball(r, kSpeed), 0);
    }
    EXPECT_EQ(chasers, c.chasers) << c.rack;
    EXPECT_EQ(ball(c.rack + 1, kKind), 0);
  }
}

// The white ball is put right where the rack's first candidate will land, or just beside it: a
// candidate within 16 units on both axes is drawn again, one 17 units off on either axis is taken.
TEST_F(Rolly, TheFirstBallOfARackKeepsClearOfTheWhiteBall) {
  const struct {
    float dx, dy;
    bool taken;
  } cases[] = {
      {0, 0, false}, {16, -16, false}, {-16, 5, false}, {17, 0, true}, {3, -17, true},
  };
  for (int seed : {7, 99, 2024}) {
    // Where the first ball goes with the white ball out of the way.
    SetSeed(seed);
    place(0, 1, -1000, -1000);
    var(kRack) = 0;
    app->p_Rolly_Balls();
    const float x1 = ball(1, kX), y1 = ball(1, kY);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " white at " << c.dx << "," << c.dy);
      SetSeed(seed);
      place(0, 1, x1 + c.dx, y1 + c.dy);
      var(kRack) = 0;
      app->p_Rolly_Balls();
      EXPECT_EQ(ball(1, kX) == x1 && ball(1, kY) == y1, c.taken);
      EXPECT_TRUE(std::fabs(ball(1, kX) - ball(0, kX)) > 16 || std::fabs(ball(1, kY) - ball(0, kY)) > 16);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Soak
// ---------------------------------------------------------------------------------------------

// Pushes the white ball toward the nearest other ball part of the time.
void SteerR(c_MyApp& app, uint32_t& rng) {
  if (SoakNext(rng) % 4 != 0) return;
  const auto& o = app.m_Obj;
  int best = -1;
  float bestD = 1e9f;
  for (int r = 1; r <= static_cast<int>(app.m_GameVar[kRack]); r++) {
    if (o[10 * r] == 0) continue;
    const float d = std::fabs(o[10 * r + kX] - o[kX]) + std::fabs(o[10 * r + kY] - o[kY]);
    if (d < bestD) {
      bestD = d;
      best = r;
    }
  }
  if (best < 0) return;
  const float dx = o[10 * best + kX] - o[kX], dy = o[10 * best + kY] - o[kY];
  headless::SetJoy(0, 0, dx > 0 ? 1.0f : -1.0f, dy > 0 ? -1.0f : 1.0f);
}

// Some starts are cleared tables deep into the game: the next update lays out a big rack.
void JumpR(c_MyApp& app, uint32_t& rng, int start) {
  if (start % 2 == 0) return;
  app.m_GameVar[kRack] = static_cast<float>(8 + SoakNext(rng) % 12);
  for (int r = 1; r <= 4; r++) app.m_Obj[10 * r] = 0;
}

}  // namespace

ZX_SOAK_PLAN({"R_BallSmashing", 18, SteerR, JumpR});
