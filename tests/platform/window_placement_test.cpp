// Where the desktop window opens, on a table of monitor layouts: the first run's size, a
// remembered place kept, and a window that would lie off every monitor brought back onto one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/glfw/placement.h"

using namespace zxglfw;

namespace {

MonitorInfo Monitor(const char* name, int x, int y, int w, int h, int bar = 40) {
  return {name, {x, y, w, h}, {x, y, w, h - bar}};
}

WindowPlacement Saved(int x, int y, int w, int h, bool fullscreen = false, const char* monitor = "") {
  WindowPlacement p;
  p.rect = {x, y, w, h};
  p.fullscreen = fullscreen;
  p.monitor = monitor;
  p.remembered = true;
  return p;
}

void ExpectRect(const ScreenRect& r, int x, int y, int w, int h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.w, w);
  EXPECT_EQ(r.h, h);
}

}  // namespace

// A first run: the largest whole multiple of 640 x 480 within 80 % of the work area, centred,
// never smaller than 640 x 480.
TEST(WindowPlacement, FirstRunOpensAtTheLargestMultipleThatFitsComfortably) {
  const struct {
    int w, h, bar;
    int wantW, wantH;
  } cases[] = {
      {1280, 960, 0, 640, 480},      // 80 %: 1024 x 768, one step
      {1920, 1080, 40, 640, 480},    // 832 high at most: 960 does not fit
      {1920, 1240, 40, 1280, 960},   // 960 fits in 80 % of 1200
      {2560, 1440, 40, 1280, 960},   // 1120 high at most
      {2560, 1080, 0, 640, 480},     // 21:9: the height decides
      {3840, 2160, 60, 1920, 1440},  // 4K: three steps
      {800, 600, 0, 640, 480},       // small screens still get the whole picture
      {640, 480, 0, 640, 480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const std::vector<MonitorInfo> monitors = {Monitor("only", 0, 0, c.w, c.h, c.bar)};
    const WindowPlacement p = PlaceWindow(WindowPlacement{}, monitors, 0);
    EXPECT_EQ(p.rect.w, c.wantW);
    EXPECT_EQ(p.rect.h, c.wantH);
    EXPECT_EQ(p.rect.x, (c.w - c.wantW) / 2);
    EXPECT_EQ(p.rect.y, (c.h - c.bar - c.wantH) / 2);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_EQ(p.monitor, "only");
  }
  // On the primary monitor, wherever it lies on the desktop.
  const std::vector<MonitorInfo> two = {Monitor("left", -1920, 0, 1920, 1080),
                                        Monitor("main", 0, 0, 2560, 1440)};
  const WindowPlacement p = PlaceWindow(WindowPlacement{}, two, 1);
  ExpectRect(p.rect, 640, 220, 1280, 960);
  EXPECT_EQ(p.monitor, "main");
}

// Where the player left it: kept, on the monitor it is on (size, place, fullscreen).
TEST(WindowPlacement, RemembersSizePlaceMonitorAndFullscreen) {
  const std::vector<MonitorInfo> two = {Monitor("main", 0, 0, 1920, 1080),
                                        Monitor("side", 1920, -200, 1280, 1024)};
  const struct {
    WindowPlacement saved;
    const char* monitor;
  } cases[] = {
      {Saved(100, 80, 900, 700), "main"},
      {Saved(2000, -150, 1000, 700, false, "main"), "side"},  // it is on the side one now
      {Saved(1800, 300, 600, 400), "side"},                   // across both: mostly on the side
      {Saved(300, 200, 640, 480, true, "side"), "side"},      // fullscreen on the monitor it filled
      {Saved(-60, 500, 640, 480), "main"},                    // partly off the left edge: still grabbable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WritePlacement(c.saved));
    const WindowPlacement p = PlaceWindow(c.saved, two, 0);
    ExpectRect(p.rect, c.saved.rect.x, c.saved.rect.y, c.saved.rect.w, c.saved.rect.h);
    EXPECT_EQ(p.fullscreen, c.saved.fullscreen);
    EXPECT_EQ(p.monitor, c.monitor);
  }
}

// A window that would lie off every monitor comes back, centred, onto the monitor it was on if
// that one is still there, else onto the primary one; one too big for it shrinks to fit.
TEST(WindowPlacement, AWindowOffEveryMonitorComesBack) {
  const std::vector<MonitorInfo> laptop = {Monitor("laptop", 0, 0, 1366, 768)};
  const std::vector<MonitorInfo> twoStacked = {Monitor("top", 0, -1080, 1920, 1080),
                                               Monitor("bottom", 0, 0, 1920, 1080)};
  const struct {
    const char* what;
    WindowPlacement saved;
    std::vector<MonitorInfo> monitors;
    ScreenRect want;
    const char* monitor;
  } cases[] = {
      {"the right-hand monitor was unplugged", Saved(2200, 100, 640, 480, false, "gone"), laptop,
       {363, 124, 640, 480}, "laptop"},
      {"too big for what is left", Saved(2200, 100, 1920, 1440, false, "gone"), laptop, {363, 124, 640, 480},
       "laptop"},
      {"title bar above every monitor", Saved(100, -1200, 640, 480, false, "top"), twoStacked,
       {640, -800, 640, 480}, "top"},
      {"far off to the left", Saved(-5000, 100, 800, 600, false, "bottom"), twoStacked, {560, 220, 800, 600},
       "bottom"},
      {"only a sliver on screen", Saved(1900, 300, 640, 480, false, "bottom"), twoStacked,
       {640, 280, 640, 480}, "bottom"},
      {"below the task bar", Saved(100, 1050, 640, 480, false, "bottom"), twoStacked, {640, 280, 640, 480},
       "bottom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement p = PlaceWindow(c.saved, c.monitors, static_cast<int>(c.monitors.size()) - 1);
    ExpectRect(p.rect, c.want.x, c.want.y, c.want.w, c.want.h);
    EXPECT_EQ(p.monitor, c.monitor);
    EXPECT_TRUE(Reachable(p.rect, c.monitors));
  }
  // No monitor reported at all: the remembered window is kept as it was.
  const WindowPlacement kept = PlaceWindow(Saved(10, 20, 800, 600), {}, 0);
  ExpectRect(kept.rect, 10, 20, 800, 600);
}

// The saved line reads back to what was written; a damaged file reads as nothing remembered, so
// the first-run size applies.
TEST(WindowPlacement, SavedLineRoundTripsAndDamageIsIgnored) {
  const WindowPlacement p = Saved(-1500, 40, 1280, 960, true, "DELL U3419W 21:9");
  const WindowPlacement back = ReadPlacement(WritePlacement(p));
  ASSERT_TRUE(back.remembered);
  ExpectRect(back.rect, -1500, 40, 1280, 960);
  EXPECT_TRUE(back.fullscreen);
  EXPECT_EQ(back.monitor, "DELL U3419W 21:9");
  EXPECT_TRUE(ReadPlacement("10 20 800 600 0 \n").remembered);

  for (const char* bad : {"", "garbage", "10 20 800", "10 20 0 0 0 x", "10 20 800 600 7 x",
                          "10 20 99999999 600 0 x", "10 20 100 50 0 x"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadPlacement(bad).remembered);
  }
}
