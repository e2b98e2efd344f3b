// The main menu driven through the real frame loop: walking the calendar strip with key repeat
// and touch, starting open and locked games, the score panel, the credits button and leaving.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr int kKeyMouse = 1, kKeyEscape = 27, kKeySpace = 32;
constexpr int kKeyLeft = 37, kKeyRight = 39;
constexpr int kKeyRightShoulder = 'O';
constexpr int kPad0 = 256;
constexpr int kSoundBase = 1000;  // fake sound handles: sound n plays as handle 1000 + n

}  // namespace

class MenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    headless::SetDate(2016, 7, 14);  // every door open
    Boot();
    ArmSounds();
  }

  void ArmSounds() {
    for (int n : {98, 99}) app->m_Sounds[n] = kSoundBase + n;
    headless::SoundTrace().clear();
  }

  int Plays(int n) const {
    int count = 0;
    for (const headless::Call& c : headless::SoundTrace()) {
      if (c.op == "play" && c.a[0] == kSoundBase + n) count++;
    }
    return count;
  }

  // The text drawn this update with glyphs between xmin and xmax, one string per line from top to
  // bottom. Spaces draw nothing, so they are missing.
  std::vector<std::string> TextLines(float xmin, float xmax) const {
    std::map<float, std::map<float, char>> byLine;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != app->m_FontSlot) continue;
      const float x = entry(k, 1);
      if (x < xmin || x > xmax) continue;
      byLine[entry(k, 2)][x] = static_cast<char>(static_cast<int>(entry(k, 6)) + 32);
    }
    std::vector<std::string> lines;
    for (const auto& [y, glyphs] : byLine) {
      std::string s;
      for (const auto& [x, ch] : glyphs) s += ch;
      lines.push_back(s);
    }
    return lines;
  }

  // Image entries of the game icon sheet with the given frame.
  std::vector<int> IconEntries(float frame) const {
    std::vector<int> found;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) == 70 && entry(k, 6) == frame) found.push_back(k);
    }
    return found;
  }
};

TEST_F(MenuTest, HeldDirectionRepeatsFasterAndStopsAtTheEnds) {
  app->m_MenuGame = 1;
  Step();  // a menu update with nothing held arms the first delay
  headless::SetKey(kKeyRight, true);
  std::vector<int> stepsAt;
  for (int u = 0; u < 200; u++) {
    const int before = app->m_MenuGame;
    Step();
    if (app->m_MenuGame != before) stepsAt.push_back(u);
  }
  ASSERT_GE(stepsAt.size(), 6u);
  EXPECT_EQ(std::vector<int>(stepsAt.begin(), stepsAt.begin() + 6),
            (std::vector<int>{0, 21, 36, 45, 48, 51}));
  EXPECT_EQ(app->m_MenuGame, 26);
  EXPECT_EQ(Plays(99), 25);  // one step sound per game, none at the end

  headless::SetKey(kKeyRight, false);
  headless::SetKey(kKeyLeft, true);
  Step(200);
  EXPECT_EQ(app->m_MenuGame, 1);

  // Each fresh tap steps once, with the first delay again.
  headless::SetKey(kKeyLeft, false);
  Step();
  headless::TapKey(kKeyRight);
  Step();
  Step();
  headless::TapKey(kKeyRight);
  Step();
  EXPECT_EQ(app->m_MenuGame, 3);
}

TEST_F(MenuTest, TouchHighlightsAColumnWithOneRisingStepSound) {
  app->m_MenuGame = 1;
  // Columns are 17 units wide at 640 x 480, the strip centred left of the panel (from x 29):
  // column 10 spans x 182..199.
  headless::SetMouse(190, 400);
  headless::SetKey(kKeyMouse, true);
  Step(5);
  EXPECT_EQ(app->m_MenuGame, 10);
  EXPECT_EQ(Plays(99), 1);
  bool pitched = false;
  for (const headless::Call& c : headless::SoundTrace()) {
    if (c.op == "rate") pitched = pitched || std::abs(c.a[1] - (10.0f / 26 + 0.5f)) < 1e-5f;
  }
  EXPECT_TRUE(pitched);

  // Above the strip nothing is picked.
  headless::SetMouse(300, 200);
  Step();
  EXPECT_EQ(app->m_MenuGame, 10);
  headless::SetKey(kKeyMouse, false);
  Step();
  EXPECT_EQ(Plays(99), 1);
}

struct StartCase {
  const char* name;
  std::vector<int> keys;
  int padPlayer, padControl;
};

class MenuStart : public MenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MenuStart, FireStartsTheHighlightedGameAndNotesThePad) {
  app->m_MenuGame = 5;
  for (int key : GetParam().keys) headless::SetKey(key, true);
  Step();
  EXPECT_EQ(app->m_Mode, 11);
  EXPECT_EQ(app->m_Game, 5);
  EXPECT_EQ(app->m_PadPlayer, GetParam().padPlayer);
  EXPECT_EQ(app->m_PadControl, GetParam().padControl);
  EXPECT_EQ(app->m_KeyLatch, 1);
  EXPECT_EQ(app->m_TouchLatch, 1);
  EXPECT_EQ(Plays(98), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MenuStart,
    ::testing::Values(StartCase{"Space", {kKeySpace}, 0, 0}, StartCase{"SecondButtonKey", {'X'}, 0, 0},
                      StartCase{"Pad0", {kPad0 + 0}, 0, 1},
                      StartCase{"Pad2SecondButton", {kPad0 + 2 * 32 + 1}, 2, 1},
                      StartCase{"Pad3AndPad1", {kPad0 + 3 * 32 + 3, kPad0 + 1 * 32 + 2}, 1, 1},
                      StartCase{"PadAndKeyboard", {kPad0 + 3 * 32, kKeySpace}, 0, 0}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, LockedDoorShowsThePadlockAndDoesNotStart) {
  headless::SetDate(2015, 12, 1);  // A and B open
  app->m_MenuGame = 3;
  Step();
  EXPECT_EQ(app->m_Title1, "Locked");
  EXPECT_NE(app->m_Desc.find("December 2nd"), std::string::npos);
  // The big faint padlock replaces the game's icon; the column shows the small padlock.
  const std::vector<int> big = IconEntries(62);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(entry(big[0], 4), 8);
  EXPECT_EQ(IconEntries(2).size(), 0u);
  EXPECT_EQ(IconEntries(63).size(), 24u);  // games 3..26
  EXPECT_EQ(IconEntries(1).size(), 1u);    // B is open

  headless::SetKey(kKeySpace, true);
  Step(3);
  EXPECT_EQ(app->m_Mode, 1);
  EXPECT_EQ(Plays(98), 0);
  headless::SetKey(kKeySpace, false);
  Step();

  app->m_MenuGame = 2;
  headless::SetKey(kKeySpace, true);
  Step();
  EXPECT_EQ(app->m_Mode, 11);
  EXPECT_EQ(app->m_Game, 2);
}

TEST_F(MenuTest, OutOfRangeHighlightFallsBackToTheFirstGame) {
  app->m_MenuGame = 40;
  Step();
  EXPECT_EQ(app->m_MenuGame, 1);
  EXPECT_EQ(app->m_Game, 1);
  EXPECT_EQ(app->m_Title1[0], 'A');
}

TEST_F(MenuTest, BackActionEndsTheProgramUnlessItClosesTheCredits) {
  const int saves = headless::SaveCount();
  app->m_CreditsOpen = 1;
  headless::SetKey(kKeyEscape, true);
  Step(3);
  EXPECT_FALSE(headless::Ended());
  EXPECT_EQ(app->m_CreditsOpen, 0);

  headless::SetKey(kKeyEscape, false);
  Step();
  headless::SetKey(kKeyEscape, true);
  Step(3);
  EXPECT_FALSE(headless::Ended());  // the first press only asks
  headless::SetKey(kKeyEscape, false);
  Step();
  headless::SetKey(kKeyEscape, true);
  Step();
  EXPECT_TRUE(headless::Ended());
  EXPECT_EQ(headless::SaveCount(), saves);  // leaving does not save
}

// All the text drawn this update, glyph by glyph in draw order (spaces draw nothing).
static std::string AllText(const c_MyApp& app) {
  std::string s;
  for (int k = 0; k < app.m_DrawCount / 15; k++) {
    if (app.m_DrawList[15 * k] == app.m_FontSlot) s += static_cast<char>(static_cast<int>(app.m_DrawList[15 * k + 6]) + 32);
  }
  return s;
}

struct QuitCase {
  const char* name;
  int backKey;           // the key or pad button pressed twice
  const char* question;  // what the first press shows
};
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitQuestion : public MenuTest, public ::testing::WithParamInterface<QuitCase> {
 protected:
  void Press(int key) {
    headless::SetKey(key, true);
    Step();
    headless::SetKey(key, false);
    Step();
  }
};

TEST_P(QuitQuestion, TheFirstBackAsksTheSecondQuits) {
  const QuitCase c = GetParam();
  Step();
  Press(c.backKey);
  EXPECT_FALSE(headless::Ended());
  EXPECT_NE(AllText(*app).find(c.question), std::string::npos) << AllText(*app);
  Press(c.backKey);
  EXPECT_TRUE(headless::Ended());
}

TEST_P(QuitQuestion, TheQuestionLapsesAfterThreeSeconds) {
  const QuitCase c = GetParam();
  Step();
  Press(c.backKey);
  Step(179);
  EXPECT_EQ(AllText(*app).find(c.question), std::string::npos);
  Press(c.backKey);
  EXPECT_FALSE(headless::Ended());  // asked again
  EXPECT_NE(AllText(*app).find(c.question), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sources, QuitQuestion,
                         ::testing::Values(QuitCase{"Escape", kKeyEscape, "PressEscagaintoquit"},
                                           QuitCase{"Backspace", 8, "PressEscagaintoquit"},
                                           QuitCase{"PadBack", kPad0 + 6, "PressBackagaintoquit"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, AnotherKeyAfterTheQuitQuestionMeansStay) {
  app->m_MenuGame = 5;
  Step();
  headless::SetKey(kKeyEscape, true);
  Step();
  headless::SetKey(kKeyEscape, false);
  Step();
  headless::SetKey(kKeyRight, true);
  Step();
  headless::SetKey(kKeyRight, false);
  Step();
  EXPECT_EQ(app->m_MenuGame, 6);
  EXPECT_EQ(AllText(*app).find("again"), std::string::npos);
  headless::SetKey(kKeyEscape, true);
  Step();
  EXPECT_FALSE(headless::Ended());  // a new question, not the answer to the old one
}

TEST_F(MenuTest, F4AndTheWindowCloseStillQuitAtOnce) {
  for (int key : {115, 432}) {
    app.reset();  // one application at a time
    headless::Reset();
    headless::FreshModuleState();
    app = std::make_unique<c_MyApp>();
    headless::SetDate(2016, 7, 14);
    Boot();
    headless::TapKey(key);
    Step();
    EXPECT_TRUE(headless::Ended()) << key;
  }
}

struct PanelCase {
  int deviceHeight;
  int rows;
  const char* bestTitle;
  const char* lastTitle;
};

class ScorePanel : public MenuTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(ScorePanel, ListsAllTenScoresOnEveryShape) {
  const PanelCase c = GetParam();
  headless::SetDeviceSize(640, c.deviceHeight);
  Frame();
  for (int i = 0; i < 200 && app->m_Reload != 0; i++) Frame();
  ArmSounds();

  app->m_MenuGame = 4;
  app->m_MenuSlide = 0;
  for (int r = 0; r < 10; r++) {
    app->m_Records[3 * 10 + r] = 1000 - 50 * r;  // best of game D
    app->m_Records[260 + 3 * 10 + r] = 11 + r;   // latest of game D
  }
  Step();
  const std::vector<std::string> lines = TextLines(500, 640);
  ASSERT_EQ(lines.size(), 2u * (c.rows + 1) + 1);  // both lists, then the demo button
  EXPECT_EQ(lines.back().rfind("Demo", 0), 0u) << lines.back();
  EXPECT_EQ(lines[0], c.bestTitle);
  EXPECT_EQ(lines[c.rows + 1], c.lastTitle);
  for (int r = 0; r < c.rows; r++) {
    EXPECT_EQ(lines[1 + r], std::to_string(1000 - 50 * r));
    EXPECT_EQ(lines[c.rows + 2 + r], std::to_string(11 + r));
  }

  // Hidden while a box is over the menu.
  app->m_CreditsOpen = 1;
  Step();
  for (const std::string& line : TextLines(500, 640)) {
    EXPECT_NE(line.rfind("Top", 0), 0u) << line;
    EXPECT_NE(line.rfind("High", 0), 0u) << line;
  }
}

TEST_F(MenuTest, EmptyScoreRowsShowADash) {
  app->m_MenuGame = 4;
  app->m_MenuSlide = 0;
  for (int r = 0; r < 10; r++) {
    app->m_Records[3 * 10 + r] = r < 2 ? 500 - 100 * r : 0;  // two best scores
    app->m_Records[260 + 3 * 10 + r] = 0;
  }
  app->m_Records[260 + 3 * 10 + 0] = 400;
  app->m_Records[260 + 3 * 10 + 1] = 0;  // a game that ended on 0, before it...
  app->m_Records[260 + 3 * 10 + 2] = 500;  // ...the first one
  Step();
  const std::vector<std::string> lines = TextLines(500, 640);
  ASSERT_GE(lines.size(), 22u);
  const std::vector<std::string> best(lines.begin() + 1, lines.begin() + 11);
  const std::vector<std::string> last(lines.begin() + 12, lines.begin() + 22);
  EXPECT_EQ(best[0], "500");
  EXPECT_EQ(best[1], "400");
  for (int r = 2; r < 10; r++) EXPECT_EQ(best[r], "-") << "best row " << r;
  EXPECT_EQ(last[0], "400");
  EXPECT_EQ(last[1], "0");
  EXPECT_EQ(last[2], "500");
  for (int r = 3; r < 10; r++) EXPECT_EQ(last[r], "-") << "last row " << r;
}

INSTANTIATE_TEST_SUITE_P(Heights, ScorePanel,
                         ::testing::Values(PanelCase{480, 10, "Top10", "Last10"},
                                           PanelCase{400, 10, "Top10", "Last10"},
                                           PanelCase{360, 10, "Top10", "Last10"},
                                           // Wider than 16:9: the 16:9 picture between bars.
                                           PanelCase{300, 10, "Top10", "Last10"},
                                           PanelCase{220, 10, "Top10", "Last10"}));

TEST_F(MenuTest, CreditsOpenByButtonOrShoulderButNotByADrag) {
  Step(40);  // the menu has slid in
  ASSERT_EQ(app->m_MenuSlide, 0);

  // A drag that ends on the button does not press it.
  headless::SetMouse(400, 32);
  headless::SetKey(kKeyMouse, true);
  Step();
  for (float x = 410; x <= 570; x += 10) {
    headless::SetMouse(x, 32);
    Step();
  }
  EXPECT_EQ(app->m_CreditsOpen, 0);
  headless::SetKey(kKeyMouse, false);
  Step();

  // A press on it does.
  headless::SetMouse(570, 32);
  headless::SetKey(kKeyMouse, true);
  Step();
  EXPECT_EQ(app->m_CreditsOpen, 1);
  EXPECT_EQ(Plays(99), 1);
  Step(3);  // the same press does not close the box again
  EXPECT_EQ(app->m_CreditsOpen, 1);

  headless::SetKey(kKeyMouse, false);
  Step();
  headless::SetKey(kKeyMouse, true);
  Step();
  EXPECT_EQ(app->m_CreditsOpen, 0);
  headless::SetKey(kKeyMouse, false);
  Step();

  headless::SetKey(kKeyRightShoulder, true);
  Step();
  EXPECT_EQ(app->m_CreditsOpen, 1);
  // While the box is open the strip ignores the keys.
  const int game = app->m_MenuGame;
  headless::SetKey(kKeyRightShoulder, false);
  headless::SetKey(kKeyRight, true);
  Step(30);
  EXPECT_EQ(app->m_MenuGame, game);
  EXPECT_EQ(app->m_Mode, 1);
}

// The click that closes the credits box lands wherever the pointer is, often on the strip: it
// must not move the highlight while the box slides away.
TEST_F(MenuTest, TheClickThatClosesTheCreditsLeavesTheStripAlone) {
  app->m_MenuGame = 3;
  app->m_CreditsOpen = 1;
  Step(40);
  ASSERT_EQ(app->m_CreditsSlide, 30);
  headless::SetMouse(190, 400);  // column 10
  headless::SetKey(kKeyMouse, true);
  Step();
  EXPECT_EQ(app->m_CreditsOpen, 0);
  Step(10);  // held while the box slides closed
  EXPECT_EQ(app->m_MenuGame, 3);
  headless::SetKey(kKeyMouse, false);
  Step(30);
  // Once it is gone, the strip answers again.
  headless::SetKey(kKeyMouse, true);
  Step();
  EXPECT_EQ(app->m_MenuGame, 10);
}

// A player with only a mouse starts the highlighted game by clicking its big icon or its titles;
// the strip only highlights, and a locked game stays put with its lock message.
TEST_F(MenuTest, AFreshClickOnTheBigIconOrTitlesStartsTheGame) {
  const struct {
    const char* name;
    float fromX, fromY;  // where the button goes down
    float x, y;          // where it is a moment later
    bool locked;
    bool starts;
  } cases[] = {
      {"icon", 250, 176, 250, 176, false, true},
      {"icon edge", 250 - 126, 176 + 126, 250 - 126, 176 + 126, false, true},
      {"first title", 70, 56, 70, 56, false, true},
      {"second title", 110, 96, 110, 96, false, true},
      {"beside the icon", 250 + 140, 300, 250 + 140, 300, false, false},
      {"strip", 250, 400, 250, 400, false, false},
      {"score panel", 560, 200, 560, 200, false, false},
      {"dragged in from the strip", 250, 400, 250, 176, false, false},
      {"locked", 250, 176, 250, 176, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->m_Mode = 1;
    app->m_MenuGame = 5;
    app->m_UnlockOverride = c.locked ? 4 : 0;
    app->m_ImgScale = 1;
    app->m_ImgInfo[3 * 70] = app->m_ImgInfo[3 * 70 + 1] = 32;  // icons 32 units wide, drawn 8 times
    headless::SetKey(kKeyMouse, false);
    Step(40);
    ArmSounds();
    headless::SetMouse(c.fromX, c.fromY);
    headless::SetKey(kKeyMouse, true);
    Step();
    headless::SetMouse(c.x, c.y);
    Step();
    EXPECT_EQ(app->m_Mode == 11 || app->m_Mode == 10, c.starts);
    EXPECT_EQ(Plays(98), c.starts ? 1 : 0);
    if (c.starts) {
      EXPECT_EQ(app->m_Game, 5);
      EXPECT_EQ(app->m_PadControl, 0);
    }
    if (c.locked) {
      EXPECT_EQ(app->m_Title1, "Locked");
    }
    if (app->m_Mode != 1) {
      // Back to the menu for the next case.
      app->m_Mode = 1;
      app->m_GameOver = 0;
    }
  }
}

// The backdrop turns clockwise, a degree every 300 ms, and each snowflake turns by its own angle;
// the draw state keeps turns negated.
TEST_F(MenuTest, BackdropAndSnowflakesTurnClockwise) {
  headless::SetMillisecs(9000);
  for (int u = 0; u < 2; u++) {
    Step(10);
    const int backdrop = lastEntryOf(99);
    ASSERT_GE(backdrop, 0);
    EXPECT_FLOAT_EQ(entry(backdrop, 3), -static_cast<float>(Millisecs()) / 300.0f);
  }

  app->m_Stars[5] = 30, app->m_Stars[6] = 0.5f;
  app->m_DrawCount = 0;
  app->p_DoSnow(0, 0);
  EXPECT_FLOAT_EQ(entry(0, 3), -30.5f);
}

TEST_F(MenuTest, SnowWrapsAroundTheScreenAsNewFlakes) {
  // Flake 0 leaves on the left, flake 1 at the bottom.
  app->m_Stars[1] = -20, app->m_Stars[2] = 100, app->m_Stars[3] = 0.5f;
  app->m_Stars[11] = 300, app->m_Stars[12] = 500, app->m_Stars[13] = 0.5f;
  app->m_DrawCount = 0;
  app->p_DoSnow(0, 0);
  EXPECT_NEAR(app->m_Stars[1], -20 + 672, 0.31f);
  EXPECT_NEAR(app->m_Stars[12], 500 - 512, 0.61f);
  for (int r : {0, 10}) {
    EXPECT_GE(app->m_Stars[r + 3], 0.2f);
    EXPECT_LT(app->m_Stars[r + 3], 0.8f);
  }
  EXPECT_GE(app->m_Stars[2], -8.0f);
  EXPECT_LE(app->m_Stars[2], 488.0f);
  // One snowflake per record, drawn with its depth as alpha.
  ASSERT_EQ(entries(), app->m_StarLast + 1);
  EXPECT_EQ(entry(0, 0), 96);
  EXPECT_EQ(entry(0, 7), app->m_Stars[3]);

  // Without scroll the flakes sink slowly on average (all start mid-screen, so none wraps).
  float before = 0, after = 0;
  for (int i = 0; i <= app->m_StarLast; i++) {
    app->m_Stars[i * 10 + 1] = 320;
    app->m_Stars[i * 10 + 2] = 240;
    before += 240;
  }
  for (int u = 0; u < 10; u++) app->p_DoSnow(0, 0);
  for (int i = 0; i <= app->m_StarLast; i++) after += app->m_Stars[i * 10 + 2];
  const float perFlake = (after - before) / static_cast<float>(app->m_StarLast + 1) / 10;
  EXPECT_GT(perFlake, 0.05f);
  EXPECT_LT(perFlake, 0.25f);
}

// ---------------------------------------------------------------------------------------------
// The start hint and the rows of kept runs
// ---------------------------------------------------------------------------------------------

TEST_F(MenuTest, TheHintSaysHowToStartOrToWatchThePickedRun) {
  app->m_MenuGame = 4;
  Step();
  // "¬J play  ¬U demo": the keyboard's J and U icons (frames 112 and 116) around the words.
  std::string hint;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != app->m_FontSlot || entry(k, 1) < 60 || entry(k, 1) > 300) continue;
    const float frame = entry(k, 6);
    if (frame == 112) hint += "[J]";
    if (frame == 116) hint += "[U]";
    if (frame < 95 && entry(k, 4) == 1.5f) hint += static_cast<char>(frame + 32);
  }
  EXPECT_NE(hint.find("[J]play[U]demo"), std::string::npos) << hint;

  app->m_RunPathsGame = 4;
  app->m_RunPaths.assign(10, std::string());
  app->m_RunPaths[0] = "/nowhere/D.zxrun";
  app->m_ListPick = 1;
  app->m_Records[3 * 10] = 500;
  Step();
  EXPECT_NE(AllText(*app).find("watchthisrun"), std::string::npos);

  // A locked door shows its come-back text and no hint.
  headless::SetDate(2015, 12, 1);
  app->m_MenuGame = 20;
  Step();
  for (int k = 0; k < entries(); k++) {
    EXPECT_FALSE(entry(k, 0) == app->m_FontSlot && entry(k, 6) == 112) << "no fire icon of a hint";
  }
}

// Up and down walk the rows with a kept run, with the game itself before the first and after the
// last: up from the first run row, or back, returns to the game.
TEST_F(MenuTest, UpFromTheFirstRunRowOrBackReturnsToTheGame) {
  app->m_MenuGame = 4;
  Step();
  app->m_RunPathsGame = 4;
  app->m_RunPaths.assign(10, std::string());
  for (int r : {0, 2}) {
    app->m_RunPaths[r] = "/nowhere/D" + std::to_string(r) + ".zxrun";
    app->m_Records[3 * 10 + r] = 900 - r;
  }
  auto press = [this](int key) {
    headless::SetKey(key, true);
    Step();
    headless::SetKey(key, false);
    Step();
  };
  constexpr int kKeyUp = 38, kKeyDown = 40;
  const int walk[][2] = {{kKeyDown, 1}, {kKeyDown, 3}, {kKeyDown, 0}, {kKeyDown, 1}, {kKeyUp, 0}, {kKeyUp, 3}, {kKeyUp, 1}};
  for (const auto& [key, pick] : walk) {
    press(key);
    EXPECT_EQ(app->m_ListPick, pick) << (key == kKeyUp ? "up" : "down");
  }
  press(kKeyEscape);
  EXPECT_EQ(app->m_ListPick, 0);
  EXPECT_FALSE(headless::Ended());
  EXPECT_EQ(AllText(*app).find("again"), std::string::npos) << "letting go of the row asks nothing";

  // Back on the game, fire starts it.
  press(kKeySpace);
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(app->m_Game, 4);
}
