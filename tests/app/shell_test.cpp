// The application shell: random sequence and date seeding, the start-up menu pick, the window
// fit and pointer mapping, the frame loop's latches, suspend/resume and the quit keys.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app_fixture.h"
#include "platform/view_area.h"

// Rnd and Seed are checked against an independent rerun of the generator over five draws, then
// Rnd(lo, hi) is checked to stay inside its bounds.
TEST(Rng, SequenceFromTheDocumentedGenerator) {
  SetSeed(1234);
  // seed' = seed * 1664525 + 1013904223 (mod 2^32), value = (seed' >> 8) / 2^24
  uint32_t s = 1234;
  for (int i = 0; i < 5; i++) {
    // Unsigned 32-bit arithmetic wraps on overflow, so this product and sum are already reduced
    // mod 2^32.
    s = s * 1664525u + 1013904223u;
    // Shifting by 8 keeps the top 24 bits, which a float holds exactly, and dividing by 2^24 is
    // exact too, so every value lies in [0, 1).
    EXPECT_FLOAT_EQ(Rnd(), static_cast<float>(s >> 8) / 16777216.0f);
  }
  // Seed() reports the state left by the fifth draw, read back as a signed int, not the value that
  // draw returned.
  EXPECT_EQ(Seed(), static_cast<int>(s));
  SetSeed(7);
  const float a = Rnd(2, 4);
  EXPECT_GE(a, 2.0f);
  // The upper bound is exclusive, as for the plain Rnd() it scales.
  EXPECT_LT(a, 4.0f);
}

// A date, and the game number the menu must open on for that date.
struct PickCase {
  int year, month, day, game;
};

class MenuPick : public AppTest, public ::testing::WithParamInterface<PickCase> {};

// p_OnCreate alone makes the pick from the headless date; no update or render is needed before
// reading it.
TEST_P(MenuPick, StartsOnTheGameOfTheDate) {
  const PickCase c = GetParam();
  headless::SetDate(c.year, c.month, c.day);
  app->p_OnCreate();
  EXPECT_EQ(app->m_MenuGame, c.game);
  EXPECT_EQ(app->m_Mode, 1);
}

// Under the advent rule each December day d up to the 24th picks d + 1, so December 1 gives 2 and
// December 24 gives 25.
INSTANTIATE_TEST_SUITE_P(Dates, MenuPick,
                         ::testing::Values(PickCase{2016, 7, 14, 23},   // date-seeded pick
                                           PickCase{2016, 3, 1, 15},    // shares its seed with...
                                           PickCase{2017, 1, 1, 15},    // ...this one
                                           PickCase{2015, 11, 20, 1},   // November 2015: game A
                                           PickCase{2015, 12, 1, 2},    // advent: day + 1
                                           PickCase{2020, 12, 25, 26},  // Christmas Day: Z
                                           PickCase{2015, 12, 24, 25}));

// The date stays set on the backend while the application is replaced, so the second pick must
// repeat the first.
TEST_F(AppTest, SameDateSamePickAfterDayAfterChristmas) {
  headless::SetDate(2016, 12, 26);
  app->p_OnCreate();
  const int first = app->m_MenuGame;
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 25);
  app.reset();
  app = std::make_unique<c_MyApp>();
  app->p_OnCreate();
  EXPECT_EQ(app->m_MenuGame, first);
}

// Window size and overscan in, then the expected scale, virtual extent and landscape flag.
struct FitCase {
  int w, h;
  float overscan, scale, jw, jh;
  int landscape;
};

class Fit : public AppTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fit, ScalesTheVirtualScreenByTheLargerRatio) {
  const FitCase c = GetParam();
  headless::SetDeviceSize(c.w, c.h);
  // Overscan is a module global; it is set only around the one render so the other cases see 0.
  bb_Zandrolux_overscan = c.overscan;
  headless::Render(*app);
  bb_Zandrolux_overscan = 0;
  EXPECT_FLOAT_EQ(app->m_ScaleX, c.scale);
  EXPECT_FLOAT_EQ(app->m_ScaleY, c.scale);
  EXPECT_FLOAT_EQ(bb_Zandrolux_jscrw, c.jw);
  EXPECT_FLOAT_EQ(bb_Zandrolux_jscrh, c.jh);
  EXPECT_EQ(app->m_Landscape, c.landscape);
  EXPECT_EQ(app->m_Reload, 1);  // any new size reloads the art
}

// Worked cases: at 1280x720 the width ratio 2 beats 1.5, so the extent is 640 by 720 / 2 = 360; at
// 1680x1050, 2.625 gives 1050 / 2.625 = 400; with overscan 64 the 1152 pixels left across give
// 1.8.
INSTANTIATE_TEST_SUITE_P(Windows, Fit,
                         ::testing::Values(FitCase{640, 480, 0, 1, 640, 480, 1},
                                           FitCase{1280, 720, 0, 2, 640, 360, 1},
                                           FitCase{1280, 720, 64, 1.8f, 640, 360, 1},
                                           FitCase{1280, 960, 0, 2, 640, 480, 1},
                                           FitCase{1680, 1050, 0, 2.625f, 640, 400, 1},
                                           // Wider than 16:9: the 16:9 middle, between bars.
                                           FitCase{2560, 1080, 0, 3, 640, 360, 1},
                                           FitCase{3840, 1080, 0, 3, 640, 360, 1},
                                           // Taller than 4:3 (any portrait window): the 4:3 middle.
                                           FitCase{480, 800, 0, 0.75f, 640, 480, 1},
                                           FitCase{1080, 1920, 0, 1.6875f, 640, 480, 1},
                                           FitCase{1280, 1024, 0, 2, 640, 480, 1}));

// Window size, then where the picture lands in it, in window pixels.
struct BarsCase {
  int w, h;
  float x, y, pw, ph;  // the picture's part of the window
};

class Bars : public AppTest, public ::testing::WithParamInterface<BarsCase> {};

// The picture sits in the middle; the bars around it are painted in the backdrop's colour over
// whatever the screens drew beyond their extent, and the pointer maps from the picture's corner.
TEST_P(Bars, PictureInTheMiddleBarsInTheBackdropColourPointerFromItsCorner) {
  const BarsCase c = GetParam();
  headless::SetDeviceSize(c.w, c.h);
  Boot();
  // FitViewArea is asked directly so the expected rectangle is checked apart from the render.
  const ViewArea v = FitViewArea(c.w, c.h);
  EXPECT_FLOAT_EQ(v.x, c.x);
  EXPECT_FLOAT_EQ(v.y, c.y);
  EXPECT_FLOAT_EQ(v.w, c.pw);
  EXPECT_FLOAT_EQ(v.h, c.ph);

  app->p_CLS2D(10, 20, 30, 1);
  app->p_Rect(-100, -100, 1000, 1000);  // spills over every edge of the extent
  // Clearing the trace leaves only this render's calls to count.
  headless::DrawTrace().clear();
  headless::Render(*app);
  const auto& t = headless::DrawTrace();
  std::vector<const headless::Call*> rects;
  for (const auto& call : t) {
    if (call.op == "rect") rects.push_back(&call);
  }
  const float s = app->m_ScaleX;
  // rects[0] is the clear painted as a rectangle, so the test's own rectangle is the second one.
  ASSERT_GE(rects.size(), 2u);
  // At 2560x1080 the scale is 3, so -100 units land at 320 - 300 = 20 pixels from the window's
  // left.
  EXPECT_FLOAT_EQ(rects[1]->a[0], c.x - 100 * s);  // the spilling rectangle, from the picture's corner
  EXPECT_FLOAT_EQ(rects[1]->a[1], c.y - 100 * s);
  // Two bars after it, covering the window outside the picture, in the clear colour at alpha 1.
  ASSERT_EQ(rects.size(), 4u);
  // The bars carry no colour of their own, so the colour and alpha in force are tracked from the
  // calls before each rectangle.
  float lastColour[3] = {}, lastAlpha = 0;
  size_t r = 0;
  for (const auto& call : t) {
    if (call.op == "color") std::copy(call.a, call.a + 3, lastColour);
    if (call.op == "alpha") lastAlpha = call.a[0];
    if (call.op != "rect") continue;
    // The clear and the spilling rectangle are skipped; only the two bars are checked.
    if (r++ < 2) continue;
    EXPECT_EQ(lastColour[0], 10);
    EXPECT_EQ(lastColour[1], 20);
    EXPECT_EQ(lastColour[2], 30);
    EXPECT_EQ(lastAlpha, 1);
  }
  const auto covers = [](const headless::Call* bar, float x, float y) {
    return x >= bar->a[0] && x <= bar->a[0] + bar->a[2] && y >= bar->a[1] && y <= bar->a[1] + bar->a[3];
  };
  // A probe steps one pixel outside the picture on the side with bars and takes the window's
  // middle on the other axis; at 1080x1920 the probes are (540, 554) and (540, 1366).
  const float before[2] = {c.x > 0 ? c.x - 1 : c.w / 2.0f, c.y > 0 ? c.y - 1 : c.h / 2.0f};
  const float after[2] = {c.x > 0 ? c.x + c.pw + 1 : c.w / 2.0f, c.y > 0 ? c.y + c.ph + 1 : c.h / 2.0f};
  EXPECT_TRUE(covers(rects[2], before[0], before[1]) || covers(rects[3], before[0], before[1]));
  EXPECT_TRUE(covers(rects[2], after[0], after[1]) || covers(rects[3], after[0], after[1]));
  // Neither bar may reach the picture's centre.
  EXPECT_FALSE(covers(rects[2], c.x + c.pw / 2, c.y + c.ph / 2));
  EXPECT_FALSE(covers(rects[3], c.x + c.pw / 2, c.y + c.ph / 2));

  // The pointer and the touches map from the picture's corner.
  headless::SetMouse(c.x + 64 * s, c.y + 36 * s);
  // Holding key 1 makes the same position show up as touch 0.
  headless::SetKey(1, true);
  Step();
  EXPECT_EQ(app->m_MouseX, 64);
  EXPECT_EQ(app->m_MouseY, 36);
  EXPECT_EQ(app->m_TouchX[0], 64);
  EXPECT_EQ(app->m_TouchY[0], 36);
}

// A screenshot reads back the picture alone, from the bottom-up framebuffer.
TEST(ViewArea, ScreenshotsTakeThePictureWithoutItsBars) {
  struct Case {
    int w, h;
    viewarea::Pixels want;
  } cases[] = {{640, 480, {0, 0, 640, 480}},     {1280, 720, {0, 0, 1280, 720}},
               {2560, 1080, {320, 0, 1920, 1080}}, {1680, 720, {200, 0, 1280, 720}},
               {1080, 1920, {0, 555, 1080, 810}},  {1001, 1000, {0, 125, 1001, 751}}};
  for (const Case& c : cases) {
    // At 1001x1000 the 4:3 picture is 750.75 rows, taken as 751, leaving 249 rows of bars, and it
    // starts at row 125.
    const viewarea::Pixels p = viewarea::FitPixels(c.w, c.h);
    EXPECT_EQ(p.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(p.h, c.want.h) << c.w << "x" << c.h;
  }
}

// At 480x800 the scale is 0.75, so the picture is 480x360 and (800 - 360) / 2 = 220 rows sit above
// it.
INSTANTIATE_TEST_SUITE_P(Windows, Bars,
                         ::testing::Values(BarsCase{2560, 1080, 320, 0, 1920, 1080},
                                           BarsCase{3840, 1080, 960, 0, 1920, 1080},
                                           BarsCase{1680, 720, 200, 0, 1280, 720},
                                           BarsCase{1080, 1920, 0, 555, 1080, 810},
                                           BarsCase{480, 800, 0, 220, 480, 360}));

TEST_F(AppTest, OverscanPlaybackLandsOnTheMarginedScreen) {
  headless::SetDeviceSize(1280, 720);
  bb_Zandrolux_overscan = 64;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_Rect(640, 360, 10, 10);
  headless::Render(*app);
  bb_Zandrolux_overscan = 0;
  const auto& t = headless::DrawTrace();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back().op, "rect");
  EXPECT_FLOAT_EQ(t.back().a[0], 1216);  // 64 + 1.8 * 640
  EXPECT_FLOAT_EQ(t.back().a[1], 684);   // 36 + 1.8 * 360
}

TEST_F(AppTest, MinimisedWindowKeepsThePreviousScales) {
  // The first render fixes the scales from the default window, which the zero-sized window must
  // leave alone.
  headless::Render(*app);
  headless::SetDeviceSize(0, 0);
  headless::Render(*app);
  EXPECT_FLOAT_EQ(app->m_ScaleX, 1);
  EXPECT_FLOAT_EQ(bb_Zandrolux_jscrw, 640);
}

// The scale here is 2, so window pixels halve into virtual units.
TEST_F(AppTest, PointerMapsIntoVirtualUnitsAndFreshPressHasNoMovement) {
  headless::SetDeviceSize(1280, 960);
  Boot();
  headless::SetMouse(64, 36);
  Step();
  EXPECT_EQ(app->m_MouseX, 32);
  EXPECT_EQ(app->m_MouseY, 18);
  EXPECT_EQ(app->m_TouchX[0], -3717);  // button up: no touch
  headless::SetMouse(200, 100);
  headless::SetKey(1, true);
  Step();
  EXPECT_EQ(app->m_MouseX, 100);
  // On the update that presses the button the last position is set to the current one, so a drag
  // starts with no jump.
  EXPECT_EQ(app->m_MouseLastX, 100);  // a fresh press shows no movement
  EXPECT_EQ(app->m_TouchDown[0], 1);
  EXPECT_EQ(app->m_TouchX[0], 100);
  EXPECT_EQ(app->m_TouchY[0], 50);
  // A 40-pixel move is 20 units: the last position keeps 100 and the current becomes 120.
  headless::SetMouse(240, 100);
  Step();
  EXPECT_EQ(app->m_MouseLastX, 100);
  EXPECT_EQ(app->m_MouseX, 120);
}

TEST_F(AppTest, DrawListHoldsAtMost2499Entries) {
  app->p_CLS2D(0, 0, 0, 1);
  // 2600 rectangles are asked for, but the list stops at 2499 entries of 15 floats each.
  for (int i = 0; i < 2600; i++) app->p_Rect(static_cast<float>(i), 0, 1, 1);
  EXPECT_EQ(app->m_DrawCount, 2499 * 15);
  // Entry 2498 holds x = 2498, so the first rectangles are kept and the later ones dropped.
  EXPECT_FLOAT_EQ(entry(2498, 1), 2498);
}

TEST_F(AppTest, DrawStateIsStampedIntoEveryEntry) {
  app->p_CLS2D(1, 2, 3, 1);
  app->p_SetSize(2, kUnset);
  app->p_SetCol(10, 20, 30, kUnset);
  app->p_Alpha(0.5f);
  app->p_SetRot(90);
  app->m_Blend = 3;
  // From the checks below: slot 0 holds the sheet, 1 and 2 the position, 3 the rotation negated, 4
  // and 5 the size, 6 the frame, 7 the alpha, 10 to 12 the colour and 13 the blend.
  app->p_DrawGfx(5, 6, 130);  // sheet 2, frame 2
  app->p_Oval(1, 2, 3, 4);
  EXPECT_FLOAT_EQ(entry(0, 0), 2);
  EXPECT_FLOAT_EQ(entry(0, 6), 2);
  EXPECT_FLOAT_EQ(entry(0, 3), -90);
  EXPECT_FLOAT_EQ(entry(0, 4), 2);
  EXPECT_FLOAT_EQ(entry(0, 5), 2);
  EXPECT_FLOAT_EQ(entry(0, 7), 0.5f);
  EXPECT_FLOAT_EQ(entry(0, 10), 10);
  EXPECT_FLOAT_EQ(entry(0, 13), 3);
  EXPECT_FLOAT_EQ(entry(1, 0), -3716);
  EXPECT_FLOAT_EQ(entry(1, 4), 3);  // ovals keep their own radii
  EXPECT_FLOAT_EQ(entry(1, 5), 4);

  // Ink 3 at 0.5 gives red 127.5 and blue 12.75; ink 1 at 2 gives red 255 and green 51.
  app->p_Ink(3, 0.5f);
  EXPECT_FLOAT_EQ(app->m_ColR, 127.5f);
  EXPECT_FLOAT_EQ(app->m_ColB, 12.75f);
  app->p_Ink(1, 2);
  EXPECT_FLOAT_EQ(app->m_ColR, 255);
  EXPECT_FLOAT_EQ(app->m_ColG, 51);
  app->p_Ink(42, 1);
  EXPECT_FLOAT_EQ(app->m_ColG, 0.3f * 255);
  EXPECT_FLOAT_EQ(app->m_Alpha, 0.5f);  // ink leaves alpha alone

  app->p_CLS2D(kUnset, 0, 0, 0);  // keeps the clear colour, resets the state
  EXPECT_FLOAT_EQ(app->m_ClsR, 1);
  EXPECT_FLOAT_EQ(app->m_SizeX, 1);
  EXPECT_EQ(app->m_Blend, 1);
  EXPECT_EQ(app->m_DrawCount, 0);
}

TEST_F(AppTest, PlaybackIssuesOneCallPerEntryKind) {
  headless::SetDeviceSize(1280, 960);  // scale 2
  headless::Render(*app);
  // The sheet may fail to load on the headless backend, so the counts below allow for a missing
  // image.
  app->m_Images[7] = LoadImage("sprt_0.png", 40, 40, 64, 1);
  const bool haveSheet = app->m_Images[7] != 0;
  app->m_ImgScale = 0.5f;
  app->p_CLS2D(9, 8, 7, 1);
  app->p_Rect(1, 2, 3, 4);
  app->p_Oval(10, 10, 5, 2);
  app->p_Line(0, 0, 4, 4);
  app->m_Blend = 3;
  app->p_SetSize(2, 3);
  app->p_SetRot(45);
  app->p_DrawImg(7, 10, 20, 3);
  app->p_DrawImg(8, 10, 20, 3);  // empty slot: nothing
  // An unknown code is written by hand and the count moved on by one whole entry of 15.
  app->m_DrawList[app->m_DrawCount] = -3800;  // unknown code: nothing
  app->m_DrawCount += 15;
  headless::DrawTrace().clear();
  headless::Render(*app);

  std::vector<headless::Call> shapes;
  int additive = 0;
  for (const auto& c : headless::DrawTrace()) {
    if (c.op == "rect" || c.op == "oval" || c.op == "line" || c.op == "image") shapes.push_back(c);
    if (c.op == "blend" && c.a[0] == 1) additive++;
  }
  ASSERT_EQ(shapes.size(), haveSheet ? 5u : 4u);
  EXPECT_EQ(shapes[0].op, "rect");  // the clear, painted as a rectangle
  // The clear is painted 1282 wide, a little wider than the 1280-pixel window.
  EXPECT_FLOAT_EQ(shapes[0].a[2], 1282);
  EXPECT_EQ(shapes[1].op, "rect");
  EXPECT_FLOAT_EQ(shapes[1].a[0], 2);
  EXPECT_FLOAT_EQ(shapes[1].a[3], 8);
  EXPECT_EQ(shapes[2].op, "oval");
  // The oval's centre and radius become a corner and a width at scale 2: 2 * 10 - 2 * 5 = 10
  // across, 2 * 2 * 5 = 20 wide.
  EXPECT_FLOAT_EQ(shapes[2].a[0], 10);  // 2*10 - 2*5
  EXPECT_FLOAT_EQ(shapes[2].a[2], 20);
  EXPECT_EQ(shapes[3].op, "line");
  EXPECT_FLOAT_EQ(shapes[3].a[3], 8);
  EXPECT_GE(additive, haveSheet ? 1 : 0);
  if (haveSheet) {
    EXPECT_EQ(shapes[4].op, "image");
    EXPECT_FLOAT_EQ(shapes[4].a[1], 20);
    EXPECT_FLOAT_EQ(shapes[4].a[3], -45);
    EXPECT_FLOAT_EQ(shapes[4].a[4], 2);  // 2 (scale) * 2 (size) * 0.5 (image scale)
    EXPECT_FLOAT_EQ(shapes[4].a[5], 3);
    EXPECT_FLOAT_EQ(shapes[4].a[6], 3);
  }
}

TEST_F(AppTest, QuitKeysEndWithoutSaving) {
  // Each key gets its own boot, and the backend is reset after each check.
  for (int key : {115, 432}) {
    Boot();
    const int saves = headless::SaveCount();
    headless::TapKey(key);
    Step();
    EXPECT_TRUE(headless::Ended());
    EXPECT_EQ(headless::SaveCount(), saves);
    headless::Reset();
  }
}

TEST_F(AppTest, SuspendPausesOnlyAGameInProgress) {
  Boot();
  app->p_OnSuspend();
  EXPECT_EQ(app->m_Paused, 0);
  // Suspending slows updates to 5 a second, and resuming brings them back to 60.
  EXPECT_EQ(UpdateRate(), 5);
  app->p_OnResume();
  EXPECT_EQ(UpdateRate(), 60);
  EXPECT_EQ(app->m_Paused, 0);

  StartGame(99);
  ASSERT_EQ(app->m_Mode, 10);
  app->p_OnSuspend();
  EXPECT_EQ(app->m_Paused, 1);
  EXPECT_EQ(app->m_PauseY, 240);
  // Clearing the pause between suspend and resume does not matter, since resuming sets it again.
  app->m_Paused = 0;
  app->p_OnResume();
  EXPECT_EQ(app->m_Paused, 1);  // a game always comes back paused
}

TEST_F(AppTest, ICadeLettersPressAndReleaseVirtualButtons) {
  Boot();
  bb_Zandrolux_iCadeControls = 1;
  EnableKeyboard();
  headless::PushChar('w');
  headless::PushChar('H');
  Step();
  EXPECT_EQ(app->m_VirtualKeys[0], 2);
  // A held virtual button reads 2; 'e' releases button 0 while button 10 stays held.
  EXPECT_EQ(app->m_VirtualKeys[10], 2);
  headless::PushChar('e');
  Step();
  EXPECT_EQ(app->m_VirtualKeys[0], 0);
  EXPECT_EQ(app->m_VirtualKeys[10], 2);
  // Suspending turns the iCade letters off and releases every button they held.
  app->p_OnSuspend();
  EXPECT_EQ(bb_Zandrolux_iCadeControls, 0);
  EXPECT_EQ(app->m_VirtualKeys[10], 0);
}

TEST_F(AppTest, FunctionKeysToggleDebugHudAndFullscreen) {
  Boot();
  headless::TapKey(112);
  headless::TapKey(113);
  headless::TapKey(122);
  Step();
  EXPECT_EQ(bb_Zandrolux_DebugMode, 1);
  EXPECT_EQ(app->m_NoHud, 1);
  EXPECT_EQ(app->m_Fullscreen, 1);
  // On the headless backend fullscreen reports a 1920-wide device, and leaving it restores 640.
  EXPECT_EQ(DeviceWidth(), 1920);
  bb_Zandrolux_DebugMode = 0;
  headless::TapKey(122);
  Step();
  EXPECT_EQ(app->m_Fullscreen, 0);
  EXPECT_EQ(DeviceWidth(), 640);
}

// The clock wraps back to 0 after 2^31 ms (24.8 days of play): it never reads negative, and the
// update and frame rates measured across the wrap stay right.
TEST_F(AppTest, TimingsStayRightWhenTheClockWrapsAfter24Days) {
  Boot();
  // 20 ms short of the wrap, the second 16 ms step carries the clock past INT32_MAX.
  headless::SetMillisecs(INT32_MAX - 20);
  Frame();  // just short of the wrap
  Frame();  // across it
  // Both rates come from one 16 ms interval, 1000 / 16 = 62 in integer division.
  EXPECT_EQ(app->m_Ups, 1000 / 16);
  EXPECT_EQ(app->m_Fps, 1000 / 16);
  EXPECT_GE(Millisecs(), 0);
  EXPECT_LT(Millisecs(), 32);
  // From INT32_MAX - 7, 7 ms reach INT32_MAX, 1 more wraps to 0, and 9 reach 9: 7 + 1 + 9 = 17.
  EXPECT_EQ(MillisecsBetween(INT32_MAX - 7, 9), 17);
  EXPECT_EQ(MillisecsBetween(100, 116), 16);
}
