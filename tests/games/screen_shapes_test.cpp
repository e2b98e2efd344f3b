// Every game on every window shape: each game is played with its soak steering at a table of
// window shapes, from 640 x 480 through ultrawide and portrait monitors to slivers and a 1 x 1
// window, with fullscreen switched on and off mid-game. A shape fails when one update draws an
// unbounded amount of random numbers (a placement that can never fit would hang the game), when
// an index leaves its array (the checked build aborts), or when the game shows nothing of itself
// for seconds on end.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app_fixture.h"
#include "games/soak.h"
#include "platform/rng_watch.h"

namespace {

struct Shape {
  const char* name;
  int w, h;          // the window
  int deskW, deskH;  // the monitor that fullscreen fills
};

const Shape kShapes[] = {
    {"640x480", 640, 480, 1920, 1080},      {"21:9 fullscreen", 2560, 1080, 2560, 1080},
    {"32:9", 3840, 1080, 3840, 1080},       {"9:16", 1080, 1920, 1080, 1920},
    {"9:32", 1080, 3840, 1080, 3840},       {"very short", 1920, 120, 3840, 1080},
    {"very narrow", 100, 1600, 1080, 3840}, {"1x1", 1, 1, 2560, 1080},
};

// More than this many numbers drawn in one update means a loop that waits for something the
// screen cannot hold. The busiest honest update, the start of the room shooter, draws the sizes of
// a million rooms: two million numbers.
constexpr unsigned long long kDrawsPerUpdate = 4000000;
// The longest a game may show none of its own figures on screen (its HUD text does not count).
constexpr int kBlankUpdates = 600;

constexpr int kKeyF11 = 122;

int UpdatesPerShape() {
  const char* env = std::getenv("ZX_SHAPE_UPDATES");
  const int n = env != nullptr ? std::atoi(env) : 0;
  return n > 0 ? n : 2400;
}

[[noreturn]] void TooMuchWork() {
  throw std::runtime_error("an update drew too many random numbers");
}

class ScreenShapes : public AppTest, public ::testing::WithParamInterface<SoakPlan> {
 protected:
  void TearDown() override {
    WatchRnd(0, nullptr);
    AppTest::TearDown();
  }

  // Something of the game itself is on screen: a sprite from the game sheets, a disc or a line,
  // not fully transparent, overlapping the visible area.
  bool showsSomething() const {
    const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
    for (int k = 0; k < entries(); k++) {
      const float code = entry(k, 0), x = entry(k, 1), y = entry(k, 2);
      if (entry(k, 7) <= 0.01f) continue;
      const bool sprite = code >= 0 && code <= 5;
      if (!sprite && code != kDrawOval && code != kDrawLine) continue;
      if (code == kDrawLine) {
        const float x2 = entry(k, 4), y2 = entry(k, 5);
        if (std::max(x, x2) >= 0 && std::min(x, x2) <= W && std::max(y, y2) >= 0 && std::min(y, y2) <= H)
          return true;
        continue;
      }
      const float reach = sprite ? 32 * std::max(std::fabs(entry(k, 4)), std::fabs(entry(k, 5)))
                                 : std::max(std::fabs(entry(k, 4)), std::fabs(entry(k, 5)));
      if (x + reach >= 0 && x - reach <= W && y + reach >= 0 && y - reach <= H) return true;
    }
    return false;
  }

  // Plays the game at one shape; returns a description of the first fault, or "".
  std::string playAt(const SoakPlan& plan, const Shape& shape) {
    app.reset();  // one application at a time
    headless::Reset();
    headless::SetDeviceSize(shape.w, shape.h);
    headless::SetDesktopSize(shape.deskW, shape.deskH);
    app = std::make_unique<c_MyApp>();
    Boot();
    uint32_t s = 42u + static_cast<uint32_t>(plan.game);
    SetSeed(static_cast<int>(s));
    const int updates = UpdatesPerShape();
    int starts = 0, blank = 0;
    for (int update = 0; update < updates; update++) {
      // The watch covers this update and, after a game over, the start of the next game.
      WatchRnd(2 * kDrawsPerUpdate, TooMuchWork);
      try {
        step(plan, update, updates, s, starts, blank);
      } catch (const std::runtime_error& e) {
        WatchRnd(0, nullptr);
        return std::string(e.what()) + " at update " + std::to_string(update);
      }
      WatchRnd(0, nullptr);
      if (app->m_DrawCount > 37485) return "the draw list overflowed";
      if (blank > kBlankUpdates)
        return "nothing of the game on screen for " + std::to_string(kBlankUpdates) + " updates at update " +
               std::to_string(update) + " (visible " + std::to_string(bb_Zandrolux_jscrw) + " x " +
               std::to_string(bb_Zandrolux_jscrh) + ")";
    }
    if (starts < 1) return "never started";
    return "";
  }

  // One update as a player would make it: back at the menu the same game starts again; keys come
  // from the game's steering most of the time and at random otherwise.
  void step(const SoakPlan& plan, int update, int updates, uint32_t& s, int& starts, int& blank) {
    if (app->m_Mode == 1) {
      SoakReleaseAll();
      StartGame(plan.game);
      if (plan.jump != nullptr && starts % 2 == 1) plan.jump(*app, s, starts);
      starts++;
      blank = 0;
    }
    // Fullscreen on a third of the way in, off again at two thirds: the game goes on under a
    // new visible area twice.
    if (update == updates / 3 || update == 2 * updates / 3) headless::TapKey(kKeyF11);
    if (plan.steer != nullptr && update % 1000 < 700) {
      plan.steer(*app, s);
    } else if (update % 3 == 0) {
      SoakRandomInput(s);
    }
    if (app->m_Paused == 1) app->m_Paused = 0;  // keep playing

    Step();
    if (update % 4 == 0) {
      headless::Render(*app);
      headless::DrawTrace().clear();
    }
    const bool playing = app->m_Mode == 10 && app->m_Reload == 0 && app->m_GameOver == 0;
    blank = playing && !showsSomething() ? blank + 1 : 0;
  }
};

TEST_P(ScreenShapes, PlaysOnEveryShapeWithoutHangingOrVanishing) {
  const SoakPlan& plan = GetParam();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    const std::string fault = playAt(plan, shape);
    EXPECT_EQ(fault, "") << plan.name << " at " << shape.name << " (" << shape.w << " x " << shape.h << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, ScreenShapes, ::testing::ValuesIn(SoakPlans()),
                         [](const ::testing::TestParamInfo<SoakPlan>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace

// The placements themselves, where the full clearance cannot fit: the pieces still land on the
// screen and keep as far apart as the screen lets them. A window keeps the picture within 16:9
// and 4:3, so these extents are set by hand: the placements must still end on any extent.
class TightScreens : public AppTest {
 protected:
  void bootAt(float extentW, float extentH) {
    Boot();
    bb_Zandrolux_jscrw = extentW;
    bb_Zandrolux_jscrh = extentH;
  }
};

TEST_F(TightScreens, WindowsOfEveryShapeShowAnExtentTheScreensAreLaidOutFor) {
  for (const Shape& shape : kShapes) {
    headless::SetDeviceSize(shape.w, shape.h);
    headless::Render(*app);
    EXPECT_FLOAT_EQ(bb_Zandrolux_jscrw, 640) << shape.name;
    EXPECT_GE(bb_Zandrolux_jscrh, 360) << shape.name;
    EXPECT_LE(bb_Zandrolux_jscrh, 480) << shape.name;
  }
}

TEST_F(TightScreens, GolfOnAShortGreenBuildsHoleAfterHoleWithBallAndCupApart) {
  bootAt(640, 270);  // a visible green of 640 x 270: no room for 120 apart on both axes
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  WatchRnd(1000000, TooMuchWork);
  StartGame(7);
  ASSERT_EQ(app->m_Mode, 10);
  float closest = 1000;
  for (int hole = 0; hole < 40; hole++) {
    const float* v = &app->m_GameVar[0];
    const float ballX = v[1], ballY = v[2], cupX = v[11], cupY = v[12];
    EXPECT_TRUE(ballX > 8 && ballX < W - 8 && ballY > 8 && ballY < H - 8) << ballX << ", " << ballY;
    EXPECT_TRUE(cupX > 8 && cupX < W - 8 && cupY > 8 && cupY < H - 8) << cupX << ", " << cupY;
    closest = std::min({closest, std::fabs(cupX - ballX), std::fabs(cupY - ballY)});
    app->p_Golf_MakeCourse();
  }
  WatchRnd(0, nullptr);
  // Nearly as far apart as this green allows (at most 120 on the short axis), never on top.
  EXPECT_GE(closest, 60);
}

TEST_F(TightScreens, ChainSquaresOnANarrowScreenAllLandOnIt) {
  bootAt(120, 480);  // 120 units wide: a 64-unit spacing leaves too few places across
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  ASSERT_LT(W, 200);
  WatchRnd(1000000, TooMuchWork);
  for (int round = 0; round < 20; round++) {
    StartGame(9);
    for (int t = 0; t < 10; t++) {
      const float x = app->m_Store[10 * t + 1], y = app->m_Store[10 * t + 2];
      EXPECT_TRUE(x >= 31 && x <= W - 31 && y >= 32 && y <= H - 31)
          << "square " << t << " at " << x << ", " << y;
    }
  }
  WatchRnd(0, nullptr);
}
