// The particle pool, score pop-ups, random whole numbers and the object table searches.
#include <cmath>
#include <set>

#include "app_fixture.h"

namespace {

// Compared with field 0 of the draw entry for a spark (and a star in the scenery tests) as a fixed
// value.
constexpr int kSheet = 96;

class Particles : public AppTest {
 protected:
  // Zeroing m_DrawCount after the base SetUp makes each test's first draw land in entry 0.
  void SetUp() override {
    AppTest::SetUp();
    app->m_DrawCount = 0;
  }
  // Each particle record is 10 consecutive floats in m_Particles, so field k of record r sits at
  // index 10*r + k; record 7, field 1 is index 71. Field 0 is the kind, and 0 marks the record
  // free.
  float& slot(int record, int k) { return app->m_Particles[10 * record + k]; }
  // Kind 1 in field 0 of records 0 through m_ParticleLast marks them all used, so m_ParticleLast
  // is an inclusive top index.
  void fillPool() {
    for (int i = 0; i <= app->m_ParticleLast; i++) slot(i, 0) = 1;
  }
  // Runs the particle update until record `record` is freed; returns how many updates it took.
  int updatesToLive(int record, int limit = 1000) {
    for (int n = 1; n <= limit; n++) {
      // Resetting the count on every pass stops up to 1000 updates' worth of draws from piling up
      // in the draw list.
      app->m_DrawCount = 0;
      app->p_DoParticles(1);
      // Returns on the first update after which field 0 reads 0, and gives -1 if that never
      // happens within `limit` updates.
      if (slot(record, 0) == 0) return n;
    }
    return -1;
  }
};

// p_Rand(lo, hi) must give whole numbers with both ends reachable: 20000 draws over 0..255 should
// hit all 256 values. Equal bounds give that bound, and a range below zero stays in range.
TEST_F(Particles, RandGivesEveryWholeNumberOfTheInclusiveRange) {
  std::set<int> seen;
  for (int i = 0; i < 20000; i++) {
    const float v = app->p_Rand(0, 255);
    ASSERT_EQ(v, std::floor(v));
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 255);
    seen.insert(static_cast<int>(v));
  }
  EXPECT_EQ(seen.size(), 256u);
  for (int i = 0; i < 200; i++) {
    EXPECT_EQ(app->p_Rand(5, 5), 5);
    const float v = app->p_Rand(-3, 3);
    EXPECT_TRUE(v >= -3 && v <= 3) << v;
  }
}

// The free search runs from the top down and returns the index of field 0, not the record number.
// With records 3 and 7 free it gives 70. The add then takes record 7 and the throw takes record 3,
// leaving nothing free, so the search returns -1.
TEST_F(Particles, NewParticlesTakeTheHighestFreeRecord) {
  fillPool();
  slot(3, 0) = 0;
  slot(7, 0) = 0;
  EXPECT_EQ(app->p_FreeParticle(), 70);
  app->p_AddParticle(1, 10, 20, 0, 0, 5, 2, 0);
  EXPECT_EQ(slot(7, 0), 1);
  EXPECT_EQ(slot(7, 1), 10);
  app->p_ThrowParticle(0, 0, 2, 1, 0, 5);
  EXPECT_EQ(slot(3, 0), 2);
  EXPECT_EQ(app->p_FreeParticle(), -1);

  // A top index of -1 is an empty search range, so there is never a free record.
  app->m_ParticleLast = -1;
  EXPECT_EQ(app->p_FreeParticle(), -1);
}

// With every record used, the add and the throw change nothing, but p_Gimme still adds its 10
// points: 7 + 10 = 17.
TEST_F(Particles, AFullPoolDropsNewParticlesButKeepsThePoints) {
  fillPool();
  // A snapshot of the first 510 records, compared whole afterwards to prove that nothing was
  // written.
  const std::vector<float> before(app->m_Particles.data(), app->m_Particles.data() + 5100);
  app->p_AddParticle(1, 10, 20, 1, 1, 5, 2, 3);
  app->p_ThrowParticle(10, 20, 2, 1, kUnset, kUnset);
  app->m_Score = 7;
  app->p_Gimme(10, 50, 50);
  EXPECT_EQ(app->m_Score, 17);
  EXPECT_EQ(std::vector<float>(app->m_Particles.data(), app->m_Particles.data() + 5100), before);
}

// The argument order traced here is (kind, x, y, vx, vy, field 9, field 8, extra life). Field 7
// starts at 1 plus the extra life. Field 5 is a random whole angle from 0 to 360, and field 6 is a
// random turn from -7 to 7.
TEST_F(Particles, AddedParticleCarriesItsArgumentsAndExtraLife) {
  app->p_AddParticle(5, 10, 20, 1.5f, -2, 42, 4, 1);
  const int r = app->m_ParticleLast;  // the pool is empty, so the top record is taken
  EXPECT_EQ(slot(r, 0), 5);
  EXPECT_EQ(slot(r, 1), 10);
  EXPECT_EQ(slot(r, 2), 20);
  EXPECT_EQ(slot(r, 3), 1.5f);
  EXPECT_EQ(slot(r, 4), -2);
  EXPECT_EQ(slot(r, 5), std::floor(slot(r, 5)));
  EXPECT_TRUE(slot(r, 5) >= 0 && slot(r, 5) <= 360);
  EXPECT_TRUE(slot(r, 6) >= -7 && slot(r, 6) <= 7);
  EXPECT_EQ(slot(r, 7), 2);
  EXPECT_EQ(slot(r, 8), 4);
  EXPECT_EQ(slot(r, 9), 42);
  // Extra life 1: fully opaque for about 100 updates, then a fade over about 100 more.
  EXPECT_NEAR(updatesToLive(r), 201, 1);
}

// Angles run clockwise from straight up, with vx = speed*sin(angle) and vy = -speed*cos(angle); 90
// at speed 5 gives (5, 0). The throw's argument order is (x, y, kind, field 8, angle, speed).
// Field 7 is random in 0.7..1.3, and field 9 is a random whole number from 0 to 255.
TEST_F(Particles, ThrowGoesInTheGivenDirection) {
  struct Case {
    float angle, speed, vx, vy;
  } cases[] = {{0, 5, 0, -5}, {90, 5, 5, 0}, {180, 2, 0, 2}, {270, 4, -4, 0}};
  for (const Case& c : cases) {
    // Resetting to 250 before each case empties the pool, so each throw lands in record 250, the
    // top one.
    app->p_ResetParticles(250);
    app->p_ThrowParticle(100, 200, 1, 9, c.angle, c.speed);
    const int r = app->m_ParticleLast;
    EXPECT_NEAR(slot(r, 3), c.vx, 1e-4) << c.angle;
    EXPECT_NEAR(slot(r, 4), c.vy, 1e-4) << c.angle;
    EXPECT_TRUE(slot(r, 7) >= 0.7f && slot(r, 7) <= 1.3f);
    EXPECT_EQ(slot(r, 8), 9);
    EXPECT_TRUE(slot(r, 9) >= 0 && slot(r, 9) <= 255 && slot(r, 9) == std::floor(slot(r, 9)));
  }
}

TEST_F(Particles, UnsetDirectionAndSpeedAreRandom) {
  // 400 throws into an empty pool with top 499 fill records 499 down to 100, the records checked
  // below.
  app->p_ResetParticles(499);
  float minAngle = 360, maxAngle = 0;
  for (int i = 0; i < 400; i++) app->p_ThrowParticle(0, 0, 2, 1, kUnset, kUnset);
  for (int i = 100; i <= 499; i++) {
    const float vx = slot(i, 3), vy = slot(i, 4);
    const float speed = std::hypot(vx, vy);
    ASSERT_TRUE(speed >= 3 - 1e-4 && speed <= 8 + 1e-4) << speed;
    // atan2(vx, -vy) undoes the throw formula: a velocity of (5, 0) gives 90 degrees.
    float a = std::atan2(vx, -vy) * 180 / 3.14159265f;
    if (a < 0) a += 360;
    minAngle = std::min(minAngle, a);
    maxAngle = std::max(maxAngle, a);
  }
  EXPECT_LT(minAngle, 20);
  EXPECT_GT(maxAngle, 340);
}

TEST_F(Particles, EachKindMovesByItsLaunchVelocityThenFeelsItsForces) {
  struct Case {
    int kind;
    float vx1, vy1;  // velocity after one update
  } cases[] = {{1, 2, -4}, {4, 2, -4}, {16, 2, -4}, {2, 2 * 0.95f, -4 + 0.2f}, {3, 2 * 0.98f, -4 + 0.2f}};
  for (const Case& c : cases) {
    app->p_ResetParticles(250);
    app->p_AddParticle(c.kind, 100, 100, 2, -4, 0, 1, 0);
    const int r = app->m_ParticleLast;
    if (c.kind == 3) slot(r, 5) = 1000;  // floor far below: no bounce in this case
    app->p_DoParticles(1);
    EXPECT_FLOAT_EQ(slot(r, 1), 102) << c.kind;
    EXPECT_FLOAT_EQ(slot(r, 2), 96) << c.kind;
    EXPECT_FLOAT_EQ(slot(r, 3), c.vx1) << c.kind;
    EXPECT_FLOAT_EQ(slot(r, 4), c.vy1) << c.kind;
  }
}

// A kind-3 throw starts with no turn (field 6 is 0) and gets a floor in field 5 within 16 of its
// start y: 184..216 for y 200. On each update whose move would take y past the floor, vy is
// replaced by an upward value between -3 and -1. The floor itself stays fixed.
TEST_F(Particles, BouncerKicksUpEachUpdateBelowItsFloorAndKeepsItsTilt) {
  app->p_ThrowParticle(100, 200, 3, 1, 180, 6);  // thrown straight down
  const int r = app->m_ParticleLast;
  EXPECT_EQ(slot(r, 6), 0);
  EXPECT_TRUE(slot(r, 5) >= 184 && slot(r, 5) <= 216) << slot(r, 5);
  slot(r, 5) = 205;  // a known floor
  int bounces = 0;
  for (int n = 0; n < 60; n++) {
    // The landing y is worked out before the update, because the bounce replaces vy and the
    // position only shows the result.
    const float y = slot(r, 2) + slot(r, 4);  // where this update moves it
    app->m_DrawCount = 0;
    app->p_DoParticles(1);
    EXPECT_EQ(slot(r, 5), 205);
    EXPECT_LT(slot(r, 2), 212);  // never sinks far through the floor
    if (y > 205) {
      bounces++;
      EXPECT_TRUE(slot(r, 4) >= -3 && slot(r, 4) <= -1) << slot(r, 4);
    }
  }
  EXPECT_GE(bounces, 2);
}

// Update counts with no extra life and a step of 1, each within ±1: 101 for most kinds and for a
// score pop-up, about 334 for kind 4, and about 77 for kind 16.
TEST_F(Particles, LifetimeDependsOnKind) {
  struct Case {
    int kind, updates;
  } cases[] = {{1, 101}, {2, 101}, {7, 101}, {4, 334}, {16, 77}, {50, 101}};
  for (const Case& c : cases) {
    app->p_ResetParticles(250);
    app->p_AddParticle(c.kind, 300, 200, 0, 0, 0, 1, 0);
    EXPECT_NEAR(updatesToLive(app->m_ParticleLast), c.updates, 1) << c.kind;
  }
  app->p_ResetParticles(250);
  app->p_Gimme(5, 300, 200);
  EXPECT_NEAR(updatesToLive(app->m_ParticleLast), 101, 1);
}

TEST_F(Particles, SparkIsDrawnRelativeToTheCameraWithItsState) {
  app->m_CamX = 10;
  app->m_CamY = 20;
  app->p_AddParticle(1, 100, 50, 3, 4, 17, 1, 0);
  const int r = app->m_ParticleLast;
  slot(r, 5) = 30;
  slot(r, 6) = 5;
  slot(r, 7) = 0.5f;
  app->p_DoParticles(0.5f);
  ASSERT_EQ(entries(), 1);
  EXPECT_EQ(entry(0, 0), kSheet);
  EXPECT_FLOAT_EQ(entry(0, 1), 93);
  EXPECT_FLOAT_EQ(entry(0, 2), 34);
  EXPECT_FLOAT_EQ(entry(0, 3), -35);  // turned clockwise by its angle, kept negated
  EXPECT_FLOAT_EQ(entry(0, 4), 0.5f);
  EXPECT_FLOAT_EQ(entry(0, 5), 0.5f);
  EXPECT_EQ(entry(0, 6), 17);
  EXPECT_FLOAT_EQ(entry(0, 7), 0.5f);
  EXPECT_FLOAT_EQ(entry(0, 10), 255);
  EXPECT_FLOAT_EQ(entry(0, 11), 25.5f);
  EXPECT_FLOAT_EQ(entry(0, 12), 25.5f);
  // The draw state is left clean for whatever draws next.
  EXPECT_EQ(app->m_SizeX, 1);
  EXPECT_EQ(app->m_Rot, 0);
  EXPECT_EQ(app->m_Alpha, 1);
  EXPECT_EQ(app->m_ColG, 255);
}

// A life of 1 + 2 = 3 is drawn at alpha 1, not at 3.
TEST_F(Particles, OpaqueWhileLifeIsAboveOne) {
  app->p_AddParticle(1, 100, 50, 0, 0, 0, 9, 2);
  app->p_DoParticles(1);
  ASSERT_EQ(entries(), 1);
  EXPECT_EQ(entry(0, 7), 1);
}

// The kind-16 block at screen (40-5, -3) snaps down to multiples of 16: 35 becomes 32, and -3
// becomes -16. It is drawn 16 by 16 with kUnset as its sheet. Kind 50 draws nothing, so there is
// exactly one entry.
TEST_F(Particles, BlocksSnapToTheScreenGridAndOtherKindsDrawNothing) {
  app->m_CamX = 5;
  app->p_AddParticle(16, 40, -3, 0, 0, 0, 4, 0);
  app->p_AddParticle(50, 40, 40, 0, 0, 0, 4, 0);
  app->p_DoParticles(1);
  ASSERT_EQ(entries(), 1);
  EXPECT_EQ(entry(0, 0), kUnset);
  EXPECT_EQ(entry(0, 1), 32);
  EXPECT_EQ(entry(0, 2), -16);
  EXPECT_EQ(entry(0, 4), 16);
  EXPECT_EQ(entry(0, 5), 16);
  EXPECT_FLOAT_EQ(entry(0, 11), 255);               // green
  EXPECT_EQ(slot(app->m_ParticleLast - 1, 1), 40);  // the invisible one still lives
  EXPECT_EQ(slot(app->m_ParticleLast - 1, 0), 50);
}

// p_Gimme adds the value to m_Score (100 - 25 = 75) and adds a kind-99 record that holds the value
// in field 9, with life 1. Over four updates y rises by 1 in total (200 to 199) while x stays the
// same.
TEST_F(Particles, ScorePopUpRisesUnrotatedInYellow) {
  app->m_Score = 100;
  app->p_Gimme(-25, 300, 200);
  EXPECT_EQ(app->m_Score, 75);
  const int r = app->m_ParticleLast;
  EXPECT_EQ(slot(r, 0), 99);
  EXPECT_EQ(slot(r, 9), -25);
  EXPECT_EQ(slot(r, 7), 1);
  for (int n = 0; n < 4; n++) app->p_DoParticles(1);
  EXPECT_FLOAT_EQ(slot(r, 2), 199);
  EXPECT_EQ(slot(r, 1), 300);
  // The number is text ("-25": three glyphs per update), every glyph upright and yellow.
  EXPECT_EQ(entries(), 4 * 3);
  for (int k = 0; k < entries(); k++) {
    EXPECT_EQ(entry(k, 0), app->m_FontSlot);
    EXPECT_EQ(entry(k, 3), 0);
    EXPECT_FLOAT_EQ(entry(k, 12), 25.5f);
    EXPECT_FLOAT_EQ(entry(k, 11), 255);
  }
  // Centred on the particle: the middle glyph of the last update sits on it.
  EXPECT_NEAR(entry(10, 1), 300, 4);
  EXPECT_NEAR(entry(10, 2), 199, 4);
}

// A count from 1 to 499 becomes the new m_ParticleLast. Counts of 0, 500 or below zero keep the
// old one, here 250. Either way, field 0 of every record up to the limit is cleared and m_HudFlip
// is set to 0. The top record then comes back free as index 10*limit.
TEST_F(Particles, ResetEmptiesThePoolAndKeepsTheLimitWhenOutOfRange) {
  struct Case {
    int n, limit;
  } cases[] = {{0, 250}, {500, 250}, {-4, 250}, {1, 1}, {499, 499}, {40, 40}};
  for (const Case& c : cases) {
    app->m_ParticleLast = 250;
    app->m_HudFlip = 1;
    // Filling all 500 records with kind 2 lets the test see exactly which records the reset
    // cleared.
    for (int i = 0; i <= 499; i++) slot(i, 0) = 2;
    app->p_ResetParticles(c.n);
    EXPECT_EQ(app->m_ParticleLast, c.limit) << c.n;
    EXPECT_EQ(app->m_HudFlip, 0);
    for (int i = 0; i <= c.limit; i++) ASSERT_EQ(slot(i, 0), 0) << c.n << " record " << i;
    EXPECT_EQ(app->p_FreeParticle(), 10 * c.limit);
  }
  app->m_ParticleLast = -1;
  app->p_ResetParticles(0);
  EXPECT_EQ(app->m_ParticleLast, -1);
}

// Object records are also 10 floats wide. p_FreeObj(n) returns the lowest free record from 0 to n
// inclusive, as an index of field 0; record 3 gives 30, and a bound of 0 still finds record 0.
// p_FreeObjB skips records 3 and 7 and finds record 55 only when its bound is at least 55. Once
// record 55 is used, it moves on to record 500.
TEST_F(Particles, ObjectSearchesReturnTheLowestFreeRecordInTheirRange) {
  auto& obj = app->m_Obj;
  for (int i = 0; i <= 500; i++) obj[10 * i] = 1;
  EXPECT_EQ(app->p_FreeObj(500), -1);
  EXPECT_EQ(app->p_FreeObjB(500), -1);
  obj[30] = 0;
  obj[70] = 0;
  obj[550] = 0;
  obj[5000] = 0;
  EXPECT_EQ(app->p_FreeObj(500), 30);
  EXPECT_EQ(app->p_FreeObj(2), -1);
  EXPECT_EQ(app->p_FreeObj(-1), -1);
  EXPECT_EQ(app->p_FreeObjB(60), 550);
  EXPECT_EQ(app->p_FreeObjB(54), -1);
  EXPECT_EQ(app->p_FreeObjB(49), -1);
  obj[550] = 3;
  EXPECT_EQ(app->p_FreeObjB(500), 5000);
  obj[0] = 0;
  EXPECT_EQ(app->p_FreeObj(0), 0);
}

// Index 4999999 is checked so that the reset is shown to reach the far end of m_Store, not just
// its start.
TEST_F(Particles, GridResetClearsTheWholeStore) {
  app->m_Store[0] = 1;
  app->m_Store[123456] = -2;
  app->m_Store[4999999] = 3;
  app->p_ResetGrid();
  EXPECT_EQ(app->m_Store[0], 0);
  EXPECT_EQ(app->m_Store[123456], 0);
  EXPECT_EQ(app->m_Store[4999999], 0);
}

}  // namespace
