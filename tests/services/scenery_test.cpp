// The speck field in its three uses (stars, ground specks, vortex) and the segment test.
#include <cmath>
#include <limits>

#include "app_fixture.h"

namespace {

// Compared with field 0 of a star's draw entry as a fixed value.
constexpr int kSheet = 96;

class Scenery : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app->m_DrawCount = 0;
  }
  // Speck records are 10 floats: frame, x, y, depth, then angle at field 5 and turn at field 6.
  float& star(int record, int k) { return app->m_Stars[10 * record + k]; }
  // One speck with values no renewal could produce, so a renewal is easy to see.
  void placeOnly(float x, float y, float depth = 0.5f) {
    app->m_StarLast = 0;
    star(0, 0) = 300;
    star(0, 1) = x;
    star(0, 2) = y;
    star(0, 3) = depth;
  }
  // True only once the speck has been renewed: the frame is a whole number from 0 to 255 and the
  // depth is from 0.2 to 0.8. A frame of 300 fails this check.
  bool renewed() const {
    const float depth = app->m_Stars[3], frame = app->m_Stars[0];
    return depth >= 0.2f && depth <= 0.8f && frame >= 0 && frame <= 255 && frame == std::floor(frame);
  }
};

// After a reset of 50, records 0 to 50 hold x in -8..648, y in -8..488, depth in 0.2..0.8, angle
// in 0..360 and turn in ±0.5. Counts of 0, 500 or -1 keep the old top of 50, while 499 is
// accepted.
TEST_F(Scenery, ResetScattersTheStarsOverTheScreen) {
  app->p_ResetStars(50);
  EXPECT_EQ(app->m_StarLast, 50);
  for (int i = 0; i <= 50; i++) {
    EXPECT_TRUE(star(i, 0) >= 0 && star(i, 0) <= 255 && star(i, 0) == std::floor(star(i, 0)));
    EXPECT_TRUE(star(i, 1) >= -8 && star(i, 1) <= 648);
    EXPECT_TRUE(star(i, 2) >= -8 && star(i, 2) <= 488);
    EXPECT_TRUE(star(i, 3) >= 0.2f && star(i, 3) <= 0.8f);
    EXPECT_TRUE(star(i, 5) >= 0 && star(i, 5) <= 360);
    EXPECT_TRUE(star(i, 6) >= -0.5f && star(i, 6) <= 0.5f);
  }
  for (int n : {0, 500, -1}) {
    app->p_ResetStars(n);
    EXPECT_EQ(app->m_StarLast, 50) << n;
  }
  app->p_ResetStars(499);
  EXPECT_EQ(app->m_StarLast, 499);
  EXPECT_TRUE(star(499, 3) >= 0.2f);
}

// Stars move by depth times the shift: 0.25*8 = 2 and 0.25*-4 = -1, giving (102, 99). The angle
// gains the turn: 10 + 0.5. All 11 records, 0 to 10, are drawn, each at alpha equal to its depth.
TEST_F(Scenery, StarsMoveWithParallaxAndShineByDepth) {
  app->p_ResetStars(10);
  star(3, 1) = 100;
  star(3, 2) = 100;
  star(3, 3) = 0.25f;
  star(3, 5) = 10;
  star(3, 6) = 0.5f;
  // A rotation of 45 is set first, so the zero rotation in entry 3 shows that stars are drawn
  // upright whatever the current rotation is.
  app->p_SetRot(45);
  app->p_DoStars(8, -4);
  EXPECT_FLOAT_EQ(star(3, 1), 102);
  EXPECT_FLOAT_EQ(star(3, 2), 99);
  EXPECT_FLOAT_EQ(star(3, 5), 10.5f);  // the snow reads this turn
  ASSERT_EQ(entries(), 11);
  EXPECT_EQ(entry(3, 0), kSheet);
  EXPECT_FLOAT_EQ(entry(3, 1), 102);
  EXPECT_FLOAT_EQ(entry(3, 2), 99);
  EXPECT_EQ(entry(3, 3), 0);
  EXPECT_EQ(entry(3, 4), 1);
  EXPECT_EQ(entry(3, 6), star(3, 0));
  EXPECT_FLOAT_EQ(entry(3, 7), 0.25f);
  EXPECT_EQ(entry(3, 10) + entry(3, 11) + entry(3, 12), 3 * 255);
  EXPECT_EQ(app->m_Alpha, 1);
}

// Ground specks ignore their depth of 0.3 and move by the whole shift, to (108, 96).
TEST_F(Scenery, GroundSpecksMoveRigidlyAtHalfAlpha) {
  app->p_ResetStars(10);
  star(2, 1) = 100;
  star(2, 2) = 100;
  star(2, 3) = 0.3f;
  app->p_DoGrass(8, -4);
  EXPECT_FLOAT_EQ(star(2, 1), 108);
  EXPECT_FLOAT_EQ(star(2, 2), 96);
  ASSERT_EQ(entries(), 11);
  for (int k = 0; k < entries(); k++) EXPECT_EQ(entry(k, 7), 0.5f);
}

// The band runs from -16 to 656 in x and from -16 to 496 in y. A speck that moves past it jumps
// one span back, and its other coordinate and its frame and depth are renewed. For example, -10
// moved by -10 gives -20, and -20 + 672 = 652.
TEST_F(Scenery, SpecksLeavingTheBandComeBackAcrossTheScreenRenewed) {
  // Band margin M = 16, spans W = 672 and H = 512 with no overscan.
  struct Case {
    float x, y, dx, dy;
    float wantX, wantY;  // NAN where the coordinate is renewed at random
    bool alongX;         // the renewed coordinate is x (a vertical wrap)
  } cases[] = {
      {-10, 200, -10, 0, -20 + 672, NAN, false},
      {650, 200, 10, 0, 660 - 672, NAN, false},
      {300, -10, 0, -10, NAN, -20 + 512, true},
      {300, 490, 0, 10, NAN, 500 - 512, true},
  };
  for (const Case& c : cases) {
    placeOnly(c.x, c.y);
    app->p_DoGrass(c.dx, c.dy);
    ASSERT_TRUE(renewed()) << c.x << "," << c.y;
    if (c.alongX) {
      EXPECT_FLOAT_EQ(star(0, 2), c.wantY);
      EXPECT_TRUE(star(0, 1) >= -8 && star(0, 1) <= 648);
    } else {
      EXPECT_FLOAT_EQ(star(0, 1), c.wantX);
      EXPECT_TRUE(star(0, 2) >= -8 && star(0, 2) <= 488);
      EXPECT_NE(star(0, 2), 200);
    }
  }
  // Right at the edge of the band nothing happens.
  placeOnly(-6, 200);
  app->p_DoGrass(-10, 0);
  EXPECT_EQ(star(0, 1), -16);
  EXPECT_EQ(star(0, 3), 0.5f);
}

TEST_F(Scenery, OverscanWidensTheBand) {
  // bb_Zandrolux_overscan is a global set here and not restored by this test.
  bb_Zandrolux_overscan = 10;  // M = 26, W = 692
  placeOnly(-20, 200, 1);
  // With depth 1, stars move by the full shift: -20 to -25 is still inside -26. The next step, to
  // -30, is past it and wraps to -30 + 692 = 662.
  app->p_DoStars(-5, 0);
  EXPECT_EQ(star(0, 1), -25);
  app->p_DoStars(-5, 0);
  EXPECT_FLOAT_EQ(star(0, 1), -30 + 692);
  EXPECT_TRUE(renewed());
}

TEST_F(Scenery, VortexTurnsSpecksByTheirDepthAndPullsThemIn) {
  // A speck 100 units above the centre (320, 240) is turned by its depth in degrees, then pulled
  // one unit toward the centre. It is drawn at alpha equal to its depth and with no rotation.
  placeOnly(320, 240 - 100, 0.8f);  // straight above the centre, 100 out
  app->p_DoVortex(0, 0);
  const float a = 0.8f * 3.14159265f / 180;
  // Turned 0.8 degrees clockwise on the screen, then one unit toward the centre.
  EXPECT_NEAR(star(0, 1), 320 + 100 * std::sin(a), 1e-3);
  EXPECT_NEAR(star(0, 2), 240 - 100 * std::cos(a) + 1, 1e-3);
  ASSERT_EQ(entries(), 1);
  EXPECT_NEAR(entry(0, 7), 0.8f, 1e-6);
  EXPECT_EQ(entry(0, 3), 0);

  // The arguments have no effect.
  placeOnly(100, 100, 0.4f);
  app->p_DoVortex(0, 0);
  const float x0 = star(0, 1), y0 = star(0, 2);
  placeOnly(100, 100, 0.4f);
  app->p_DoVortex(50, -70);
  EXPECT_EQ(star(0, 1), x0);
  EXPECT_EQ(star(0, 2), y0);
}

// A speck within 3 units of the centre on both axes restarts on one of the four edge lines, x =
// -64, x = 704, y = -64 or y = 544, at a random point along that line. Each edge must come up more
// than 20 times in 200 tries.
TEST_F(Scenery, VortexSpeckReachingTheCentreRestartsOutsideAnEdge) {
  int sides[4] = {};
  for (int n = 0; n < 200; n++) {
    placeOnly(322, 241, 0.5f);
    app->p_DoVortex(0, 0);
    ASSERT_TRUE(renewed());
    const float x = star(0, 1), y = star(0, 2);
    if (x == -64) sides[0]++;
    else if (x == 704) sides[1]++;
    else if (y == -64) sides[2]++;
    else if (y == 544) sides[3]++;
    else FAIL() << x << "," << y;
    if (x == -64 || x == 704) EXPECT_TRUE(y >= -64 && y <= 544);
    else EXPECT_TRUE(x >= -64 && x <= 704);
  }
  for (int s : sides) EXPECT_GT(s, 20);

  // Still outside the 3-unit box on one axis: it keeps swirling.
  placeOnly(320, 245, 0.5f);
  app->p_DoVortex(0, 0);
  EXPECT_EQ(star(0, 3), 0.5f);
}

// p_LinesCollide takes two segments, (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4). Touching ends count as a
// hit, and m_HitX/m_HitY get the meeting point. Parallel, collinear-overlapping, zero-length and
// NaN inputs all count as misses and set both to kUnset.
TEST_F(Scenery, SegmentTest) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float s[8];
    bool hit;
    float hx, hy;
  } cases[] = {
      {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, true, 5, 5},
      {"end on end", {0, 0, 10, 0, 10, 0, 10, 10}, true, 10, 0},
      {"end on middle", {5, -5, 5, 0, 0, 0, 10, 0}, true, 5, 0},
      {"start on start", {3, 4, 9, 9, 3, 4, -2, 7}, true, 3, 4},
      {"short of the other", {0, 0, 4, 4, 0, 10, 10, 0}, false, kUnset, kUnset},
      {"other falls short", {0, 0, 10, 10, 0, 10, 4, 6}, false, kUnset, kUnset},
      {"parallel", {0, 0, 10, 0, 0, 1, 10, 1}, false, kUnset, kUnset},
      {"collinear overlapping", {0, 0, 10, 0, 5, 0, 15, 0}, false, kUnset, kUnset},
      {"zero length", {5, 5, 5, 5, 0, 0, 10, 10}, false, kUnset, kUnset},
      {"not a number", {nan, 0, 10, 10, 0, 10, 10, 0}, false, kUnset, kUnset},
  };
  for (const Case& c : cases) {
    // Presetting 99 shows that a miss overwrites the hit point rather than leaving the old value.
    app->m_HitX = app->m_HitY = 99;
    const bool hit = app->p_LinesCollide(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7]);
    EXPECT_EQ(hit, c.hit) << c.name;
    EXPECT_FLOAT_EQ(app->m_HitX, c.hx) << c.name;
    EXPECT_FLOAT_EQ(app->m_HitY, c.hy) << c.name;
  }
}

}  // namespace
