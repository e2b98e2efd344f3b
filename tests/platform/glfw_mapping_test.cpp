// The rules of the real backend that need no window: key codes, pad buttons and sticks, sprite
// corners and frame cutting, pan positions and the fixed-rate stepping of the loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/glfw/mapping.h"

using namespace zxglfw;

TEST(GlfwMapping, KeysGiveTheGameCodes) {
  const struct {
    int glfw, code;
  } cases[] = {
      {GLFW_KEY_A, 'A'},          {GLFW_KEY_Z, 'Z'},           {GLFW_KEY_0, '0'},
      {GLFW_KEY_9, '9'},          {GLFW_KEY_KP_5, '5'},        {GLFW_KEY_LEFT, 37},
      {GLFW_KEY_UP, 38},          {GLFW_KEY_RIGHT, 39},        {GLFW_KEY_DOWN, 40},
      {GLFW_KEY_F1, 112},         {GLFW_KEY_F2, 113},          {GLFW_KEY_F4, 115},
      {GLFW_KEY_F11, 122},        {GLFW_KEY_ESCAPE, 27},       {GLFW_KEY_ENTER, 13},
      {GLFW_KEY_KP_ENTER, 13},    {GLFW_KEY_SPACE, 32},        {GLFW_KEY_LEFT_CONTROL, 17},
      {GLFW_KEY_RIGHT_CONTROL, 17}, {GLFW_KEY_LEFT_SHIFT, 16}, {GLFW_KEY_RIGHT_SHIFT, 16},
      {GLFW_KEY_DELETE, 46},      {GLFW_KEY_BACKSPACE, 8},     {GLFW_KEY_GRAVE_ACCENT, 192},
      // Keys the game never reads, and GLFW's "unknown key".
      {GLFW_KEY_COMMA, 0},        {GLFW_KEY_LEFT_ALT, 0},      {GLFW_KEY_UNKNOWN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeFromGlfw(c.glfw), c.code) << "GLFW key " << c.glfw;
}

TEST(GlfwMapping, GamepadButtonsFollowTheGameNumbering) {
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_A], 0);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_Y], 3);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_BACK], 6);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_START], 7);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_DPAD_LEFT], 8);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_DPAD_UP], 9);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT], 10);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_DPAD_DOWN], 11);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_LEFT_THUMB], 12);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_RIGHT_THUMB], 13);
  EXPECT_EQ(kPadButtonFromGamepad[GLFW_GAMEPAD_BUTTON_GUIDE], 14);
  // Every game button is reached exactly once.
  std::set<int> seen(std::begin(kPadButtonFromGamepad), std::end(kPadButtonFromGamepad));
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 14);
  EXPECT_EQ(PadKeyCode(0, 0), 256);
  EXPECT_EQ(PadKeyCode(3, 14), 256 + 96 + 14);
}

TEST(GlfwMapping, SticksReadUpAsPositiveWithADeadZone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float ax, ay, x, y;
  } cases[] = {
      {0, -1, 0, 1},          // pushed up: GLFW says -1, the game reads +1
      {0, 1, 0, -1},          // pushed down
      {0.7f, 0, 0.7f, 0},     // right passes through
      {0.1f, -0.1f, 0, 0},    // resting drift is inside the dead zone
      {0.12f, 0.12f, 0.12f, -0.12f},  // the dead zone is round: a diagonal nudge counts
      {1.3f, -1.2f, 1, 1},    // out-of-range axes are clamped
      {nan, 0.5f, 0, 0},      // a broken reading is rest
  };
  for (const auto& c : cases) {
    float x = 9, y = 9;
    StickFromAxes(c.ax, c.ay, x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.ax << "," << c.ay;
    EXPECT_FLOAT_EQ(y, c.y) << c.ax << "," << c.ay;
  }
}

TEST(GlfwMapping, ImageCornersHonourHandleScaleAndCounterClockwiseTurn) {
  float x[4], y[4];
  // Top-left handle: the frame hangs right and down from the point.
  ImageCorners(100, 50, 0, 1, 1, 40, 20, false, x, y);
  EXPECT_FLOAT_EQ(x[0], 100);
  EXPECT_FLOAT_EQ(y[0], 50);
  EXPECT_FLOAT_EQ(x[2], 140);
  EXPECT_FLOAT_EQ(y[2], 70);
  // Centred handle, scaled 0.5 x 2: a 20 x 40 box around the point.
  ImageCorners(100, 50, 0, 0.5f, 2, 40, 20, true, x, y);
  EXPECT_FLOAT_EQ(x[0], 90);
  EXPECT_FLOAT_EQ(y[0], 30);
  EXPECT_FLOAT_EQ(x[2], 110);
  EXPECT_FLOAT_EQ(y[2], 70);
  // A quarter turn counter-clockwise on screen: the frame's right edge ends up on top. The
  // top-right corner (+20, -10 from the centre) moves to (-10, -20).
  ImageCorners(100, 50, 90, 1, 1, 40, 20, true, x, y);
  EXPECT_NEAR(x[1], 90, 1e-4);
  EXPECT_NEAR(y[1], 30, 1e-4);
  // Negative angles turn clockwise: the same corner goes to (+10, +20).
  ImageCorners(100, 50, -90, 1, 1, 40, 20, true, x, y);
  EXPECT_NEAR(x[1], 110, 1e-4);
  EXPECT_NEAR(y[1], 70, 1e-4);
}

TEST(GlfwMapping, FramesAreCutLeftToRightThenTopToBottom) {
  // A 100 x 60 sheet of 30 x 20 frames: three whole columns, three rows.
  int fx = -1, fy = -1;
  const struct {
    int frame, x, y;
  } cases[] = {{0, 0, 0}, {2, 60, 0}, {3, 0, 20}, {8, 60, 40}};
  for (const auto& c : cases) {
    ASSERT_TRUE(FrameRect(c.frame, 9, 30, 20, 100, fx, fy)) << c.frame;
    EXPECT_EQ(fx, c.x) << c.frame;
    EXPECT_EQ(fy, c.y) << c.frame;
  }
  EXPECT_FALSE(FrameRect(9, 9, 30, 20, 100, fx, fy));
  EXPECT_FALSE(FrameRect(-1, 9, 30, 20, 100, fx, fy));
  EXPECT_FALSE(FrameRect(0, 1, 200, 20, 100, fx, fy));  // frame wider than the sheet

  EXPECT_TRUE(SheetHolds(100, 60, 30, 20, 9));
  EXPECT_FALSE(SheetHolds(100, 60, 30, 20, 10));  // asked for more frames than it holds
  EXPECT_FALSE(SheetHolds(100, 60, 0, 20, 1));
  EXPECT_FALSE(SheetHolds(100, 60, 30, 20, 0));
}

TEST(GlfwMapping, PanKeepsTheSoundOnTheUnitCircle) {
  for (float pan : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f, 4.0f, std::numeric_limits<float>::quiet_NaN()}) {
    float x = 0, z = 0;
    PanPosition(pan, x, z);
    EXPECT_NEAR(x * x + z * z, 1.0f, 1e-5) << pan;
    EXPECT_LE(z, 0.0f) << pan;  // never behind the listener
  }
  float x = 0, z = 0;
  PanPosition(4, x, z);
  EXPECT_FLOAT_EQ(x, 1);
  PanPosition(-0.5f, x, z);
  EXPECT_FLOAT_EQ(x, -0.5f);
}

TEST(GlfwMapping, LoopCatchesUpAFewUpdatesAndForgivesLongStalls) {
  const double step = 1.0 / 60;
  double owed = 0;
  EXPECT_EQ(UpdatesDue(owed, step * 0.5, step, 4), 0);
  EXPECT_EQ(UpdatesDue(owed, step * 0.6, step, 4), 1);  // the halves add up
  EXPECT_EQ(UpdatesDue(owed, step * 3, step, 4), 3);
  // A one-second stall runs the cap and drops the rest instead of replaying it next frame.
  EXPECT_EQ(UpdatesDue(owed, 1.0, step, 4), 4);
  EXPECT_LT(owed, step);
  EXPECT_EQ(UpdatesDue(owed, 0, step, 4), 0);
  // While unfocused the rate is 5 per second.
  owed = 0;
  EXPECT_EQ(UpdatesDue(owed, 0.25, 1.0 / 5, 4), 1);
  // A clock that steps backwards owes nothing.
  owed = 0;
  EXPECT_EQ(UpdatesDue(owed, -1.0, step, 4), 0);
  EXPECT_EQ(owed, 0);
}

TEST(GlfwMapping, APartOfAFrameLandsWhereItLiesInTheWholeTurnedQuad) {
  const float w = 40, h = 20;
  for (const bool centred : {false, true}) {
    float wx[4], wy[4], px[4], py[4];
    ImageCorners(100, 50, 30, 1.5f, 0.5f, w, h, centred, wx, wy);
    ImagePartCorners(100, 50, 30, 1.5f, 0.5f, w, h, centred, 0, 0, w, h, px, py);
    for (int i = 0; i < 4; i++) {
      EXPECT_FLOAT_EQ(px[i], wx[i]);
      EXPECT_FLOAT_EQ(py[i], wy[i]);
    }
    // The part (10, 5)-(30, 15): each corner is the matching point of the whole quad.
    ImagePartCorners(100, 50, 30, 1.5f, 0.5f, w, h, centred, 10, 5, 30, 15, px, py);
    const float fx[4] = {10, 30, 30, 10}, fy[4] = {5, 5, 15, 15};
    for (int i = 0; i < 4; i++) {
      const float sx = fx[i] / w, sy = fy[i] / h;
      EXPECT_NEAR(px[i], wx[0] + sx * (wx[1] - wx[0]) + sy * (wx[3] - wx[0]), 1e-3f) << i;
      EXPECT_NEAR(py[i], wy[0] + sx * (wy[1] - wy[0]) + sy * (wy[3] - wy[0]), 1e-3f) << i;
    }
  }
}

TEST(GlfwMapping, SwapsCountAsUnpacedOnlyAfterARunOfQuickFrames) {
  const double refresh = 1.0 / 60;
  SwapPacing vsync;
  // A swap chain filling up lets a few frames through at once; then the display holds each swap.
  for (int i = 0; i < SwapPacing::kQuickRun - 1; i++) vsync.Swapped(0.002, refresh);
  for (int i = 0; i < 100; i++) vsync.Swapped(refresh, refresh);
  for (int i = 0; i < SwapPacing::kQuickRun - 1; i++) vsync.Swapped(0.002, refresh);
  EXPECT_TRUE(vsync.paced);

  // Xvfb: every swap returns as soon as the frame is drawn, slow frames included.
  SwapPacing none;
  for (int i = 0; i < SwapPacing::kQuickRun; i++) none.Swapped(i % 2 ? 0.003 : 0.013, refresh);
  EXPECT_FALSE(none.paced);
  none.Swapped(0.5, refresh);  // the verdict stays, as frames drawn after a sleep are slow
  EXPECT_FALSE(none.paced);
  none.Reset();
  EXPECT_TRUE(none.paced);
}

TEST(GlfwMapping, FillCountsOnlyThePartOfAShapeOnScreen) {
  const struct {
    std::vector<float> x, y;
    float area;
  } cases[] = {
      {{10, 30, 30, 10}, {10, 10, 20, 20}, 200},         // inside
      {{-10, 30, 30, -10}, {10, 10, 20, 20}, 300},       // off the left edge
      {{90, 110, 110, 90}, {70, 70, 90, 90}, 100},       // over the bottom right corner
      {{200, 300, 300, 200}, {0, 0, 10, 10}, 0},         // off screen
      {{-100, 300, 300, -100}, {-100, -100, 200, 200}, 100 * 80},  // covers it all
      {{50, 150, 50}, {0, 0, 100}, 0.5f * 100 * 80 - 0.5f * 30 * 30},  // triangle cut twice
      {{50, 60, 50, 40}, {-10, 0, 10, 0}, 100},          // a turned square half above the top
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ClippedArea(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), 100, 80), c.area, 1e-2f)
        << c.x[0] << "," << c.y[0];
  }
}

TEST(GlfwMapping, OvalsGetMoreSegmentsAsTheyGrow) {
  EXPECT_EQ(OvalSegments(0, 0), 8);
  EXPECT_GE(OvalSegments(8, 8), 12);
  EXPECT_GT(OvalSegments(300, 10), OvalSegments(8, 8));
  EXPECT_LE(OvalSegments(1e9f, 1e9f), 128);
  EXPECT_EQ(OvalSegments(-20, 5), OvalSegments(20, 5));
}

TEST(GlfwMapping, OnlyUnturnedSpritesAtTheSizeOfAMipLevelReadTexelsOneToOne) {
  const struct {
    float rotation, sx, sy, w, h;
    int alignment;
    float sampling;
  } cases[] = {
      {0, 1, 1, 64, 64, 64, kSampleTexel},
      {0, -1, 1, 64, 64, 64, kSampleTexel},          // mirrored
      {0, 1.0004f, 1, 1024, 64, 64, kSampleTexel},   // off by 0.4 of a pixel over the frame
      {0, 1.001f, 1, 1024, 64, 64, kSampleFiltered},  // a whole pixel: filtered
      {0, 0.5f, 0.5f, 64, 64, 64, kSampleTexel + 1},  // half size: the next level, one to one
      {0, 0.25f, -0.25f, 64, 64, 64, kSampleTexel + 2},
      {0, 0.5f, 0.5f, 64, 64, 1, kSampleFiltered},  // that level's texels straddle the frame's
      {0, 1, 0.5f, 64, 64, 64, kSampleFiltered},
      {0, 2, 2, 64, 64, 64, kSampleFiltered},
      {30, 1, 1, 64, 64, 64, kSampleFiltered},
      {0, 0, 0, 64, 64, 64, kSampleFiltered},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpriteSampling(c.rotation, c.sx, c.sy, c.w, c.h, c.alignment), c.sampling)
        << c.rotation << " " << c.sx << " " << c.sy << " " << c.w << " " << c.alignment;
  }
}

TEST(GlfwMapping, ReadOneToOnePixelIOfAFrameTakesTexelIOfTheLevelRead) {
  // An 8-texel frame starting at texel 16, drawn at its own size (and at half of it) from a
  // whole pixel: the rasteriser interpolates the texel coordinate linearly, so pixel i's centre
  // reads FrameTexel at its offset.
  constexpr int kOrigin = 16;
  constexpr float kSize = 8;
  for (int level = 0; level < 2; level++) {
    const int k = 1 << level, pixels = 8 / k, origin = kOrigin / k;
    for (int i = 0; i < pixels; i++) {
      const float centre = (static_cast<float>(i) + 0.5f) * static_cast<float>(k);
      EXPECT_EQ(static_cast<int>(FrameTexel(kOrigin, kSize, centre, kSampleTexel + static_cast<float>(level))),
                origin + i)
          << level << " " << i;
      // Mirrored, the frame runs backwards across the same pixels.
      EXPECT_EQ(static_cast<int>(
                    FrameTexel(kOrigin, kSize, kSize - centre, kSampleTexel + static_cast<float>(level))),
                origin + pixels - 1 - i)
          << level << " " << i;
    }
    // The edges stay inside the frame's own texels.
    EXPECT_GE(FrameTexel(kOrigin, kSize, 0, static_cast<float>(level)), static_cast<float>(origin));
    EXPECT_LT(FrameTexel(kOrigin, kSize, kSize, static_cast<float>(level)), static_cast<float>(origin + pixels));
  }
  // Filtered, the frame's edges stay on its border texels' centres.
  EXPECT_FLOAT_EQ(FrameTexel(kOrigin, kSize, 0, kSampleFiltered), kOrigin + 0.5f);
  EXPECT_FLOAT_EQ(FrameTexel(kOrigin, kSize, kSize, kSampleFiltered), kOrigin + kSize - 0.5f);
}

TEST(GlfwMapping, FilteredSpritesReadTheMipLevelNearestTheirScale) {
  const struct {
    float rotation, sx, sy;
    int level;
  } cases[] = {
      {0, 2, 2, 0},     {0, 1, 1, 0},         {0, 0.75f, 0.75f, 0},  // up to 1.41 texels a pixel
      {0, 0.7f, 0.7f, 1}, {0, 0.5f, 0.5f, 1}, {0, 0.3f, 0.3f, 2},
      {0, 1, 0.25f, 2},  // the smaller axis decides
      {90, 0.25f, 1, 2}, {45, 1, 0.5f, 1},   // turned, the axes mix
      {0, 0, 1, 30},     // nothing to see: the smallest level there is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MipLevelFor(c.rotation, c.sx, c.sy), c.level) << c.rotation << " " << c.sx << " " << c.sy;
  }
}
