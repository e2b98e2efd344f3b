// Runs: the file and what it refuses, the run kept behind every best-ten score, watching one from
// the menu (and coming back to the menu exactly as it was), every game's demo playing to its
// score, the demo button, and attract mode.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "app/run_check.h"
#include "app/runs.h"
#include "app/watch_state.h"
#include "app/world.h"
#include "app_fixture.h"
#include "frontend/menu_layout.h"
#include "games/soak.h"
#include "sample_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMenu = 1, kPreparing = 11;
constexpr int kKeyMouse = 1, kKeyEscape = 27, kKeySpace = 32, kKeyDown = 40, kPad0 = 256;

// ---------------------------------------------------------------------------------------------
// [SECTION] The file
// ---------------------------------------------------------------------------------------------

using testfiles::SampleRun;

TEST(RunFile, ReadsBackWhatWasWritten) {
  runs::Run back;
  std::string error;
  ASSERT_TRUE(runs::Decode(runs::Encode(SampleRun()), "r", back, error)) << error;
  EXPECT_EQ(back.claim.game, 18);
  EXPECT_EQ(back.claim.score, 1234);
  EXPECT_EQ(back.claim.date[5], 9);
  EXPECT_EQ(back.claim.by, "you");
  EXPECT_EQ(back.seed, -5551212);
  EXPECT_EQ(back.start, SampleRun().start);
  EXPECT_EQ(back.tape, SampleRun().tape);
  EXPECT_EQ(runs::DateText(back.claim.date), "17 Dec 2026");
}

struct Damage {
  const char* name;
  void (*spoil)(std::vector<uint8_t>&);
  const char* says;
};

const Damage kDamages[] = {
    {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "is cut off"},
    {"cut before its check", [](std::vector<uint8_t>& b) { b.resize(b.size() - 24); }, "is cut off"},
    {"a changed tape byte", [](std::vector<uint8_t>& b) { b[b.size() - 30] ^= 0x40; }, "is damaged"},
    {"a changed score", [](std::vector<uint8_t>& b) { b[std::string("zandrolux-run 1\ngame R\nscore ").size()] = '9'; },
     "is damaged"},
    {"more after its end", [](std::vector<uint8_t>& b) { b.push_back('x'); }, "is damaged"},
    {"a huge tape length", [](std::vector<uint8_t>& b) {
       const std::string s(b.begin(), b.end());
       const size_t at = s.find("tape ") + 5;
       b.insert(b.begin() + static_cast<long>(at), {'9', '9', '9', '9', '9', '9', '9', '9'});
     }, "is damaged: a bad tape"},
    {"another program's file", [](std::vector<uint8_t>& b) { b.assign({'G', 'I', 'F', '8', '9', 'a'}); },
     "is not a zandrolux run"},
    {"a later format", [](std::vector<uint8_t>& b) { b[14] = '7'; }, "of format 7"},
    {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "is not a zandrolux run"},
};

TEST(RunFile, RefusesADamagedCutOrForeignFileWithOneLine) {
  for (const Damage& d : kDamages) {
    std::vector<uint8_t> bytes = runs::Encode(SampleRun());
    d.spoil(bytes);
    runs::Run back;
    std::string error;
    EXPECT_FALSE(runs::Decode(bytes, "R.zxrun", back, error)) << d.name;
    EXPECT_NE(error.find(d.says), std::string::npos) << d.name << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << d.name;
    EXPECT_EQ(error.rfind("R.zxrun", 0), 0u) << d.name << ": names the file";
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The kept runs folder
// ---------------------------------------------------------------------------------------------

class KeptRuns : public AppTest {
 protected:
  fs::path folder;
  void SetUp() override {
    AppTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ostringstream name;
    name << "zx-runs-" << getpid() << "-" << info->test_suite_name() << "-" << info->name();
    std::string leaf = name.str();
    std::replace(leaf.begin(), leaf.end(), '/', '-');
    folder = fs::temp_directory_path() / leaf;
    fs::remove_all(folder);
    fs::create_directories(folder);
    headless::SetRunsFolder(folder.string());
  }
  void TearDown() override {
    AppTest::TearDown();
    fs::remove_all(folder);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  void Touch(const std::string& name) const { std::ofstream(folder / name) << "x"; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Starts game `game` as the menu does and plays it with random input (never the pause key)
  // until its game over has handed back to the menu. Returns the score, or -1 if it never ended.
  int PlayToMenu(int game, uint32_t seed, int updates = 30000) {
    app->m_MenuGame = game;
    app->m_Game = game;
    app->m_Mode = kPreparing;
    for (int i = 0; i < updates; i++) {
      if (i % 3 == 0) {
        SoakRandomInput(seed);
        headless::SetKey(kKeyEscape, false);
      }
      const int score = app->m_Score;
      Frame();
      headless::DrawTrace().clear();
      if (app->m_Mode == kMenu) return score;
    }
    return -1;
  }
};

TEST_F(KeptRuns, RunsLeaveWithTheirScores) {
  // Two runs of 500 (one older), one of 300, one of 100, one of another game, one not a run.
  for (const char* name : {"B-500-20261201-100000.zxrun", "B-500-20261202-100000.zxrun", "B-300-20261201-100000.zxrun",
                           "B-100-20261201-100000.zxrun", "C-100-20261201-100000.zxrun", "B-notes.txt"}) {
    Touch(name);
  }
  const std::vector<runs::Kept> kept = runs::ListKept(Path(""), 2);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(fs::path(kept[0].path).filename(), "B-500-20261201-100000.zxrun") << "the older of a tie first";
  EXPECT_EQ(kept[3].score, 100);

  // The table now holds one 500 (the older), the 300 and no 100.
  const int table[10] = {900, 500, 300, 50};
  runs::Prune(Path(""), 2, table);
  EXPECT_EQ(Files(), (std::vector<std::string>{"B-300-20261201-100000.zxrun", "B-500-20261201-100000.zxrun",
                                              "B-notes.txt", "C-100-20261201-100000.zxrun"}));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] A played game, kept and watched
// ---------------------------------------------------------------------------------------------

class PlayedRun : public KeptRuns, public ::testing::WithParamInterface<int> {};

// Games that random input ends soon, with keys, the stick and the pointer all in use.
INSTANTIATE_TEST_SUITE_P(Games, PlayedRun, ::testing::Values(2, 6, 9, 11, 14, 16, 25),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(1, static_cast<char>('A' + i.param - 1));
                         });

TEST_P(PlayedRun, ATopScoreKeepsItsRunAndTheRunReplaysToIt) {
  const int game = GetParam();
  Boot();
  int score = 0;
  for (uint32_t seed = 1; seed < 20 && score <= 0; seed++) score = PlayToMenu(game, seed * 7919);
  ASSERT_GT(score, 0) << "random play never scored";
  const std::vector<runs::Kept> kept = runs::ListKept(Path(""), game);
  ASSERT_EQ(kept.size(), 1u) << "the score entered the empty best ten";
  EXPECT_EQ(kept[0].score, score);

  runs::Run run;
  std::string error;
  ASSERT_TRUE(runs::ReadFile(kept[0].path, run, error)) << error;
  EXPECT_EQ(run.claim.score, score);
  EXPECT_EQ(run.claim.by, "you");

  // Watched: the same game to the same score, and nothing of the player's changes.
  const std::string state = headless::State();
  const int saves = headless::SaveCount();
  const int best = app->m_Records[(game - 1) * 10];
  ASSERT_TRUE(app->p_WatchRun(run, 0));
  app->p_WatchAll();
  EXPECT_EQ(app->m_LastWatchEnded, 1);
  EXPECT_EQ(app->m_LastWatchScore, score);
  EXPECT_EQ(app->m_Mode, kMenu);
  EXPECT_EQ(headless::State(), state);
  EXPECT_EQ(headless::SaveCount(), saves);
  EXPECT_EQ(app->m_Records[(game - 1) * 10], best);
  EXPECT_EQ(runs::ListKept(Path(""), game).size(), 1u);

  // And the whole claim holds when checked, as a server would: dated the day its game started.
  app.reset();  // the check plays on an application of its own
  const runcheck::Verdict verdict = runcheck::CheckFile(kept[0].path);
  EXPECT_TRUE(verdict.reproduced) << verdict.line;
  EXPECT_EQ(verdict.score, score);
}

TEST_F(KeptRuns, AScoreOutsideTheBestTenKeepsNoRun) {
  Boot();
  for (int r = 0; r < 10; r++) app->m_Records[(2 - 1) * 10 + r] = 1000000 - r;
  int score = -1;
  for (uint32_t seed = 1; seed < 5 && score < 0; seed++) score = PlayToMenu(2, seed);
  ASSERT_GE(score, 0);
  EXPECT_TRUE(Files().empty());
}

// Setting the menu aside and back gives every field back to the bit, whatever happened between.
TEST_F(AppTest, TheMenuSetAsideComesBackExactly) {
  Boot();
  Frame(30);
  const std::string text = world::GameStartText(*app);
  std::vector<float> list(app->m_DrawList.data(), app->m_DrawList.data() + app->m_DrawCount);
  const float var = app->m_GameVar[21], star = app->m_Stars[7];
  const int seed = Seed();
  world::Kept kept;
  kept.Take(*app);
  StartGame(7);
  Frame(200);
  ASSERT_NE(world::GameStartText(*app), text);
  kept.GiveBack(*app);
  EXPECT_EQ(world::GameStartText(*app), text);
  EXPECT_EQ(std::vector<float>(app->m_DrawList.data(), app->m_DrawList.data() + app->m_DrawCount), list);
  EXPECT_EQ(app->m_GameVar[21], var);
  EXPECT_EQ(app->m_Stars[7], star);
  EXPECT_EQ(Seed(), seed);
}

// A run's start written as text is read back to the bit: floats, negative numbers, arrays.
TEST_F(AppTest, AGameStartReadsBackToTheBit) {
  Boot();
  app->m_AnalogueX = -0.1f;
  app->m_ScaleX = 1.0f / 3;
  app->m_Settings[7] = 1;
  app->m_GameVar[1005] = 2.5e-7f;
  app->m_Obj[5050] = -7;
  const std::string text = world::GameStartText(*app);
  app->m_AnalogueX = app->m_ScaleX = 0;
  app->m_Settings[7] = 0;
  app->m_GameVar[1005] = app->m_Obj[5050] = 0;
  std::string error;
  ASSERT_TRUE(world::ApplyGameStartText(*app, text, error)) << error;
  EXPECT_EQ(app->m_AnalogueX, -0.1f);
  EXPECT_EQ(app->m_ScaleX, 1.0f / 3);
  EXPECT_EQ(app->m_Settings[7], 1);
  EXPECT_EQ(app->m_GameVar[1005], 2.5e-7f);
  EXPECT_EQ(app->m_Obj[5050], -7);
  EXPECT_EQ(world::GameStartText(*app), text);
  EXPECT_FALSE(world::ApplyGameStartText(*app, "scaleX one\n", error));
  EXPECT_NE(error.find("scaleX"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Watching from the menu
// ---------------------------------------------------------------------------------------------

class WatchFromMenu : public KeptRuns {
 protected:
  static constexpr int kGame = 2;
  int score = 0;

  void SetUp() override {
    KeptRuns::SetUp();
    headless::SetDate(2016, 7, 14);  // every door open
    Boot();
    for (uint32_t seed = 1; seed < 20 && score <= 0; seed++) score = PlayToMenu(kGame, seed * 31);
    ASSERT_GT(score, 0);
    SoakReleaseAll();
    app->m_MenuGame = kGame;
    Frame(60);  // the menu has slid in
  }

  // What the menu keeps that does not move by itself from one update to the next (the colours
  // ease, the clocks and the snow move on), to compare before and after a watch.
  std::string MenuPicture() {
    std::istringstream lines(world::GameStartText(*app));
    std::ostringstream s;
    std::string line;
    static const std::set<std::string> kMoving = {"keyLatch", "touchLatch", "lastUpdateMs", "ups", "upsSmooth",
                                                  "lastRenderMs", "fps", "fpsSmooth", "colR", "colG", "colB",
                                                  "clsR", "clsG", "clsB", "bgR", "bgG", "bgB"};
    while (std::getline(lines, line)) {
      // The latches are set again when a watch ends, so the key that ended it does nothing more.
      if (kMoving.count(line.substr(0, line.find(' '))) == 0) s << line << '\n';
    }
    s << app->m_MenuGame << ' ' << app->m_ListPick << ' ' << headless::State();
    for (int i = 0; i < 520; i++) s << ' ' << app->m_Records[i];
    return s.str();
  }

  void ExpectBannerBelowThePicture();

  // The banner's text along the bottom (the font draws no spaces, so none are compared).
  bool BannerSays(std::string words) const {
    words.erase(std::remove(words.begin(), words.end(), ' '), words.end());
    std::string text;
    for (int k = 0; k + 14 < app->m_DrawCount; k += 15) {
      if (app->m_DrawList[k] == app->m_FontSlot && app->m_DrawList[k + 2] > bb_Zandrolux_jscrh - 22) {
        text += static_cast<char>(app->m_DrawList[k + 6] + 32);
      }
    }
    return text.find(words) != std::string::npos;
  }
};

// The banner lies on a strip of its own under the run's picture: it hides nothing of the game.
void WatchFromMenu::ExpectBannerBelowThePicture() {
  ASSERT_NE(app->m_Watch, nullptr);
  const float H = bb_Zandrolux_jscrh;
  const int from = app->m_Watch->bannerAt;
  ASSERT_GE(from, 0);
  ASSERT_LT(from, app->m_DrawCount);
  for (int k = from; k + 14 < app->m_DrawCount; k += 15) {
    const float top = app->m_DrawList[k] == kDrawRect ? app->m_DrawList[k + 2] : app->m_DrawList[k + 2] - 8;
    EXPECT_GE(top, H) << "banner entry at " << k;
  }
  headless::DrawTrace().clear();
  headless::Render(*app);
  const auto& t = headless::DrawTrace();
  std::vector<const headless::Call*> rects;
  const headless::Call* bannerStrip = nullptr;
  float colour[3] = {};
  for (const auto& c : t) {
    if (c.op == "color") std::copy(c.a, c.a + 3, colour);
    if (c.op != "rect") continue;
    rects.push_back(&c);
    if (colour[0] == 24 && colour[1] == 24 && colour[2] == 40) bannerStrip = &c;
  }
  ASSERT_GE(rects.size(), 2u);
  const float pictureBottom = rects[1]->a[1] + rects[1]->a[3];  // the run's backdrop, after the window
  ASSERT_NE(bannerStrip, nullptr);
  EXPECT_GE(bannerStrip->a[1], pictureBottom - 0.01f);
  EXPECT_LE(bannerStrip->a[1] + bannerStrip->a[3], static_cast<float>(DeviceHeight()) + 0.01f);
}

TEST_F(WatchFromMenu, DownPicksTheRowFireWatchesItEscapeComesBackAsItWas) {
  headless::TapKey(kKeyDown);
  Frame();
  ASSERT_EQ(app->m_ListPick, 1);
  Frame();
  const std::string before = MenuPicture();
  headless::TapKey(kKeySpace);
  Frame(2);
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->how, 0);
  EXPECT_EQ(app->m_Game, kGame);
  Frame(30);
  EXPECT_TRUE(BannerSays("Your 1st best, " + std::to_string(score) + " points"));

  headless::TapKey(kKeyEscape);
  Frame();
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Mode, kMenu);
  EXPECT_FALSE(headless::Ended()) << "the Escape that ended the watch did not quit the menu too";
  EXPECT_EQ(MenuPicture(), before);
  Frame(3);
  EXPECT_EQ(app->m_ListPick, 1) << "the row stays picked";
}

TEST_F(WatchFromMenu, AClickOnAMarkedRowWatchesItToTheEnd) {
  const float x = menu_layout::PanelX(*app) + 40, y = menu_layout::BestRowTop(*app, 0) + 4;
  headless::SetMouse(x, y);
  Frame();
  headless::TapKey(kKeyMouse);
  Frame(2);
  ASSERT_NE(app->m_Watch, nullptr);
  headless::SetMouse(320, 240);
  headless::SetKey(kKeySpace, true);  // held: four times as fast
  for (int i = 0; i < 20000 && app->m_Watch != nullptr; i++) Step();
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_LastWatchEnded, 1);
  EXPECT_EQ(app->m_LastWatchScore, score);
  EXPECT_EQ(app->m_Mode, kMenu);
}

TEST_F(WatchFromMenu, ADamagedRunIsRefusedWithOneLineAndTheMenuGoesOn) {
  const std::vector<runs::Kept> kept = runs::ListKept(Path(""), kGame);
  ASSERT_EQ(kept.size(), 1u);
  std::ifstream in(kept[0].path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  bytes[bytes.size() - 40] ^= 0x11;
  std::ofstream(kept[0].path, std::ios::binary) << bytes;

  headless::PrintLog().clear();
  headless::TapKey(kKeyDown);
  Frame(2);
  headless::TapKey(kKeySpace);
  Frame(3);
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Mode, kMenu);
  ASSERT_EQ(headless::PrintLog().size(), 1u);
  EXPECT_NE(headless::PrintLog()[0].find("is damaged"), std::string::npos) << headless::PrintLog()[0];
}

struct DemoAsk {
  const char* name;
  void (*press)(c_MyApp& app);
};

const DemoAsk kDemoAsks[] = {
    {"key B", [](c_MyApp&) { headless::TapKey('B'); }},
    {"pad 2's left shoulder", [](c_MyApp&) { headless::TapKey(kPad0 + 32 + 4); }},
    {"a click on the button",
     [](c_MyApp& app) {
       const menu_layout::Box b = menu_layout::DemoButton(app);
       headless::SetMouse(b.x + b.w / 2, b.y + b.h / 2);
       headless::TapKey(kKeyMouse);
     }},
};

TEST_F(WatchFromMenu, TheDemoIsAskedForByKeyPadOrClick) {
  for (const DemoAsk& ask : kDemoAsks) {
    ask.press(*app);
    Frame(2);
    ASSERT_NE(app->m_Watch, nullptr) << ask.name;
    EXPECT_EQ(app->m_Watch->how, 1) << ask.name;
    EXPECT_EQ(app->m_Watch->run.claim.by, "demo") << ask.name;
    EXPECT_EQ(app->m_Game, kGame) << ask.name;
    Frame(10);
    EXPECT_TRUE(BannerSays("DEMO of game B")) << ask.name;
    headless::TapKey(kKeyEscape);
    Frame(3);
    EXPECT_EQ(app->m_Watch, nullptr) << ask.name;
  }
}

// A menu left alone draws at half rate after two seconds; any key, a game or a watch brings
// every frame back.
TEST_F(WatchFromMenu, AnIdleMenuDrawsAtHalfRate) {
  Frame(130);
  EXPECT_EQ(headless::FrameCap(), 30);
  headless::TapKey(kKeyDown);
  Frame();
  EXPECT_EQ(headless::FrameCap(), 0);
  Frame(130);
  ASSERT_EQ(headless::FrameCap(), 30);
  headless::TapKey('B');  // the demo
  Frame(2);
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(headless::FrameCap(), 0);
}

TEST_F(WatchFromMenu, LeftAloneForThirtySecondsTheMenuPlaysDemosUntilAnyKey) {
  Frame(30 * 60 - 100);
  EXPECT_EQ(app->m_Watch, nullptr);
  const std::string before = MenuPicture();  // the colours have settled by now
  Frame(110);
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->how, 2);
  EXPECT_EQ(app->m_Watch->run.claim.score, score) << "the game's best kept run comes first";
  // Whose run it is, and what a key does.
  EXPECT_TRUE(BannerSays("Your best run of game B, " + std::to_string(score) + " points - press any key for the menu"));
  ExpectBannerBelowThePicture();

  // Once it has played, the next open game's demo follows.
  for (int i = 0; i < 20000 && app->m_Watch != nullptr && app->m_Watch->run.claim.game == kGame; i++) Frame();
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->run.claim.game, kGame + 1);
  EXPECT_EQ(app->m_Watch->run.claim.by, "demo");
  Frame(20);
  EXPECT_TRUE(BannerSays("DEMO of game C - press any key for the menu"));

  headless::TapKey('Q');
  Frame();
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(MenuPicture(), before);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Every game's demo
// ---------------------------------------------------------------------------------------------

class Demo : public AppTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Games, Demo, ::testing::Range(1, 27), [](const ::testing::TestParamInfo<int>& i) {
  return std::string(1, static_cast<char>('A' + i.param - 1));
});

TEST_P(Demo, PlaysToTheScoreItClaims) {
  const int game = GetParam();
  runs::Run run;
  std::string error;
  ASSERT_TRUE(runs::ReadFile(app->p_DemoPath(game), run, error)) << error;
  EXPECT_EQ(run.claim.game, game);
  EXPECT_EQ(run.claim.by, "demo");
  EXPECT_GT(run.claim.score, 0) << "a demo scores";
  Boot();
  ASSERT_TRUE(app->p_WatchRun(run, 1));
  app->p_WatchAll();
  EXPECT_EQ(app->m_LastWatchEnded, 1) << "a demo ends in its game over";
  EXPECT_EQ(app->m_LastWatchScore, run.claim.score);
}

}  // namespace
