// The frame around a game: the start reset, pausing by key and by pointer, the pause menu, the
// score line, the game-over timing and where a finished score lands in the tables.
#include <array>
#include <string>

#include "app_fixture.h"

namespace {

constexpr int kEscape = 27, kUp = 38, kDown = 40, kRight = 39, kSpace = 32;
constexpr int kNoGame = 99;  // no letter: the plain backdrop, no score table

class InGameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Boot();
    // Button boxes as the art gives them, whether or not the data folder was generated.
    app->m_ImgScale = 1;
    app->m_ImgInfo[3 * 97] = 32;
    app->m_ImgInfo[3 * 97 + 1] = 32;
    app->m_ImgInfo[3 * 95] = 64;
    app->m_ImgInfo[3 * 95 + 1] = 64;
  }

  // Every glyph recorded this update, in order (spaces draw nothing, so they are absent).
  std::string drawnText() const {
    std::string s;
    for (int k = 0; k < entries(); k++) {
      if (static_cast<int>(entry(k, 0)) == app->m_FontSlot) s += static_cast<char>(entry(k, 6) + 32);
    }
    return s;
  }
  int countImages(int slot, int frame) const {
    int n = 0;
    for (int k = 0; k < entries(); k++) {
      if (static_cast<int>(entry(k, 0)) == slot && static_cast<int>(entry(k, 6)) == frame) n++;
    }
    return n;
  }
  void press(int key, int updates = 1) {
    headless::SetKey(key, true);
    Step(updates);
    headless::SetKey(key, false);
    Step();
  }
  void click(float x, float y) {
    headless::SetMouse(x, y);
    headless::SetKey(1, true);
    Step();
    headless::SetKey(1, false);
    Step();
  }
  void pauseAndSettle() {
    press(kEscape);
    Step(15);  // the panel has slid in
    ASSERT_EQ(app->m_Paused, 1);
    ASSERT_GE(app->m_PauseY, 240);
  }
  // Buttons ride on the panel: resume and options share the x of the sliding column.
  float columnX() const { return 64.0f - (240.0f - static_cast<float>(app->m_PauseY)); }
  void setBest(int game, const std::array<int, 10>& b) {
    for (int r = 0; r < 10; r++) app->m_Records[(game - 1) * 10 + r] = b[r];
  }
  int best(int game, int r) const { return app->m_Records[(game - 1) * 10 + r]; }
  int recent(int game, int k) const { return app->m_Records[260 + (game - 1) * 10 + k]; }
};

}  // namespace

TEST_F(InGameTest, StartingAGameClearsThePerGameStoresOnly) {
  app->m_GameVar[0] = 5;
  app->m_GameVar[1000] = 5;
  app->m_GameVar[1001] = 7;
  app->m_Obj[5000] = 5;
  app->m_Obj[5001] = 7;
  app->m_Store[4999999] = 5;
  app->m_Score = 900;
  app->m_ShownScore = 900;  // the last game's score line
  app->m_GameOver = 3;
  app->m_GameOverTimer = 40;
  app->m_CamX = app->m_CamTargetY = 12;
  StartGame(kNoGame);
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(app->m_GameVar[0], 0);
  EXPECT_EQ(app->m_GameVar[1000], 0);
  EXPECT_EQ(app->m_GameVar[1001], 7);
  EXPECT_EQ(app->m_Obj[5000], 0);
  EXPECT_EQ(app->m_Obj[5001], 7);
  EXPECT_EQ(app->m_Store[4999999], 0);
  EXPECT_EQ(app->m_Score, 0);
  EXPECT_EQ(app->m_ShownScore, 0) << "the score line starts at 0, not rolling down";
  EXPECT_EQ(app->m_GameOver, 0);
  EXPECT_EQ(app->m_GameOverTimer, 0);
  EXPECT_EQ(app->m_CamX, 0);
  EXPECT_EQ(app->m_CamTargetY, 0);
}

// ---------------------------------------------------------------------------------------------
// Placing a score: the announcement (p_MyNth) against what is stored (p_LoadMenu)
// ---------------------------------------------------------------------------------------------

struct PlaceCase {
  const char* name;
  std::array<int, 10> before;
  int score;
  int shownPlace;
  const char* shownText;
  std::array<int, 10> after;
};
void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class ScorePlacement : public InGameTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ScorePlacement, AnnouncedAndStored) {
  const PlaceCase c = GetParam();
  constexpr int g = 5;
  setBest(g, c.before);
  setBest(g - 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  setBest(g + 1, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  for (int k = 0; k < 10; k++) app->m_Records[260 + (g - 1) * 10 + k] = 100 + k;
  app->m_Game = g;
  app->m_Score = c.score;

  EXPECT_EQ(app->p_MyNth(), c.shownText);
  EXPECT_EQ(app->m_Pos, c.shownPlace);

  const int saves = headless::SaveCount();
  app->p_LoadMenu();
  for (int r = 0; r < 10; r++) EXPECT_EQ(best(g, r), c.after[r]) << "rank " << r;
  // The recent list takes every finished game, inserted or not.
  EXPECT_EQ(recent(g, 0), c.score);
  for (int k = 1; k < 10; k++) EXPECT_EQ(recent(g, k), 100 + k - 1);
  EXPECT_EQ(headless::SaveCount(), saves + 1);
  // Neighbouring games are untouched.
  EXPECT_EQ(best(g - 1, 9), 1);
  EXPECT_EQ(best(g + 1, 0), 2);
  EXPECT_EQ(recent(g + 1, 0), 0);
}

constexpr std::array<int, 10> kFull = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};

INSTANTIATE_TEST_SUITE_P(
    Tables, ScorePlacement,
    ::testing::Values(
        PlaceCase{"NewBest", kFull, 1500, 1, "1st!", {1500, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        // A tie is announced at the higher place but stored below the existing entry.
        PlaceCase{"TieWithThird", kFull, 800, 3, "3rd", {1000, 900, 800, 800, 700, 600, 500, 400, 300, 200}},
        PlaceCase{
            "BetweenEntries", kFull, 450, 7, "7th", {1000, 900, 800, 700, 600, 500, 450, 400, 300, 200}},
        PlaceCase{"TieWithTenth", kFull, 100, 10, "10th", kFull},
        PlaceCase{"BelowFullTable", kFull, 50, 0, "", kFull},
        // A score of 0 is no highscore, on an empty table or a part-filled one.
        PlaceCase{"ZeroOnEmptyTable", {}, 0, 0, "", {}}, PlaceCase{"ZeroOnPartTable", {500}, 0, 0, "", {500}},
        PlaceCase{"FirstScore", {}, 30, 1, "1st!", {30}},
        PlaceCase{"IntoPartTable", {500, 300}, 300, 2, "2nd", {500, 300, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGameTest, GameWithoutATableRecordsNothing) {
  app->m_Game = kNoGame;
  app->m_Score = 5000;
  EXPECT_EQ(app->p_MyNth(), "");
  EXPECT_EQ(app->m_Pos, 0);
  const int saves = headless::SaveCount();
  app->p_LoadMenu();
  for (int i = 0; i < 1300; i++) ASSERT_EQ(app->m_Records[i], 0) << i;
  EXPECT_EQ(headless::SaveCount(), saves + 1);
}

// ---------------------------------------------------------------------------------------------
// Score line
// ---------------------------------------------------------------------------------------------

TEST_F(InGameTest, ShownScoreRunsAfterTheScoreEvenWithoutHud) {
  for (int hidden = 0; hidden <= 1; hidden++) {
    app->m_NoHud = hidden;
    app->m_ShownScore = 0;
    app->m_Score = 100;
    app->p_ScoreDisplay(0);
    EXPECT_EQ(app->m_ShownScore, 16);  // a sixth of the gap, truncated
    app->p_ScoreDisplay(0);
    EXPECT_EQ(app->m_ShownScore, 30);
    for (int i = 0; i < 30; i++) app->p_ScoreDisplay(0);
    EXPECT_EQ(app->m_ShownScore, 100);  // snaps once within 6
  }
}

struct TargetCase {
  const char* name;
  std::array<int, 10> table;
  int score;
  const char* line;  // score, then the target line, as drawn (spaces draw nothing)
};
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class TargetLine : public InGameTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetLine, NamesThePlaceToBeatAndItsScore) {
  const TargetCase c = GetParam();
  setBest(3, c.table);
  app->m_Game = 3;
  app->m_Score = app->m_ShownScore = c.score;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ScoreDisplay(0);
  EXPECT_EQ(drawnText(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Tables, TargetLine,
                         ::testing::Values(TargetCase{"Empty", {}, 0, "000000001st00000000"},
                                           TargetCase{"BelowFull", kFull, 50, "0000005011th00000100"},
                                           TargetCase{"EqualsTenth", kFull, 100, "0000010011th00000100"},
                                           TargetCase{"BeatsTenth", kFull, 101, "000001019th00000200"},
                                           TargetCase{"BeatsAll", kFull, 5000, "000050001st00001000"},
                                           TargetCase{"PartTable", {500, 300}, 10, "000000102nd00000300"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGameTest, LivesAreDrawnRightToLeftAndHiddenWithTheHud) {
  app->m_Game = 1;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ScoreDisplay(3);
  ASSERT_EQ(countImages(50, 0), 3);
  std::vector<float> xs;
  for (int k = 0; k < entries(); k++) {
    if (static_cast<int>(entry(k, 0)) == 50) {
      xs.push_back(entry(k, 1));
      EXPECT_EQ(entry(k, 2), 24);
    }
  }
  EXPECT_EQ(xs, (std::vector<float>{592, 568, 544}));

  app->m_NoHud = 1;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ScoreDisplay(3);
  EXPECT_EQ(entries(), 0);
}

TEST_F(InGameTest, ScoreLineFlipsToTheBottomForAHighPlayer) {
  app->m_Game = 11;
  app->m_GameVar[2] = 100;  // high up: below 0.4 H
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ScoreDisplayB(1);
  EXPECT_EQ(app->m_HudFlip, 1);
  EXPECT_EQ(entry(0, 2), 480 - 28);              // first score digit
  EXPECT_EQ(entry(entries() - 1, 2), 480 - 24);  // the life icon

  app->m_GameVar[2] = 240;  // the middle keeps the side
  app->p_ScoreDisplayB(1);
  EXPECT_EQ(app->m_HudFlip, 1);
  app->m_GameVar[2] = 400;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ScoreDisplayB(1);
  EXPECT_EQ(app->m_HudFlip, 0);
  EXPECT_EQ(entry(0, 2), 28);
}

// ---------------------------------------------------------------------------------------------
// Game over
// ---------------------------------------------------------------------------------------------

TEST_F(InGameTest, GameOverRunsNinetyUpdatesThenRecordsAndFadesOverTheMenu) {
  StartGame(7);
  app->m_Score = 4321;
  app->m_GameOver = 1;
  Step();
  EXPECT_EQ(app->m_GameOverTimer, 1);
  EXPECT_EQ(drawnText().find("GAME"), std::string::npos);  // nothing drawn at 0
  Step();
  EXPECT_NE(drawnText().find("GAME"), std::string::npos);
  EXPECT_NE(drawnText().find("OVER"), std::string::npos);
  EXPECT_NE(drawnText().find("NewHighscore1st!"), std::string::npos);
  EXPECT_EQ(app->m_KeyLatch, 1);
  EXPECT_EQ(app->m_TouchLatch, 1);

  Step(87);
  EXPECT_EQ(app->m_Mode, 10);
  EXPECT_EQ(app->m_GameOverTimer, 89);
  Step();  // the 90th call switches, and the second call of that update draws at 73
  EXPECT_EQ(app->m_Mode, 2);
  EXPECT_EQ(app->m_GameOverTimer, 71);
  EXPECT_EQ(recent(7, 0), 0);  // not recorded yet

  const int score = app->m_Score;
  Step();
  EXPECT_EQ(app->m_Mode, 1);
  EXPECT_EQ(recent(7, 0), score);
  EXPECT_EQ(best(7, 0), score);
  EXPECT_EQ(app->m_GameOverTimer, 69);
  Step(34);
  EXPECT_EQ(app->m_GameOverTimer, 1);
  Step();
  EXPECT_EQ(app->m_GameOverTimer, 0);
  Step();
  EXPECT_EQ(app->m_GameOverTimer, 0);
}

// ---------------------------------------------------------------------------------------------
// Pausing
// ---------------------------------------------------------------------------------------------

TEST_F(InGameTest, HeldBackKeyPausesOnceAndResumesOnlyOnANewPress) {
  StartGame(kNoGame);
  Step();
  EXPECT_EQ(countImages(0, 1), 1);  // the plain game is on screen
  headless::SetKey(kEscape, true);
  Step(30);
  EXPECT_EQ(app->m_Paused, 1);
  EXPECT_EQ(app->m_PauseSlide, 1);
  EXPECT_EQ(countImages(0, 1), 0);  // nothing of the frozen game shows
  EXPECT_NE(drawnText().find("PAUSED"), std::string::npos);
  headless::SetKey(kEscape, false);
  Step();
  EXPECT_EQ(app->m_PauseSlide, 1);
  press(kEscape);
  EXPECT_EQ(app->m_PauseSlide, -1);
  EXPECT_EQ(app->m_Paused, 1);  // still sliding out
  Step(15);
  EXPECT_EQ(app->m_Paused, 0);
  EXPECT_LT(app->m_PauseY, -32);
  EXPECT_EQ(countImages(0, 1), 1);
}

TEST_F(InGameTest, PauseMenuByKeys) {
  StartGame(kNoGame);
  pauseAndSettle();
  EXPECT_EQ(app->m_PauseChoice, 0);

  // A held key moves the highlight one step, however long it is held.
  press(kDown, 10);
  EXPECT_EQ(app->m_PauseChoice, 1);
  press(kUp, 10);
  EXPECT_EQ(app->m_PauseChoice, 0);
  press(kUp, 10);
  EXPECT_EQ(app->m_PauseChoice, -1);
  press(kUp);
  EXPECT_EQ(app->m_PauseChoice, -1);  // nothing above quit
  press(kDown, 10);
  EXPECT_EQ(app->m_PauseChoice, 0);

  press(kDown);
  press(kSpace);
  EXPECT_EQ(app->m_OptionsOpen, 1);
  app->m_OptionsOpen = 0;  // as if closed again
  app->m_OptionsSlide = 0;
  Step();

  press(kUp);
  press(kSpace);
  EXPECT_EQ(app->m_PauseSlide, -1);
  Step(15);
  EXPECT_EQ(app->m_Paused, 0);
  EXPECT_EQ(app->m_GameOver, 0);
}

// The options gear's first wheel turns anticlockwise and the other two clockwise, at half its
// pace; the draw state keeps turns negated.
TEST_F(InGameTest, TheOptionsGearWheelsTurnOppositeWays) {
  StartGame(kNoGame);
  pauseAndSettle();
  app->m_GearAngle = 100;
  Step();
  const float g = app->m_GearAngle;
  EXPECT_FLOAT_EQ(g, 100.2f);
  int seen = 0;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) != 95) continue;
    const int frame = static_cast<int>(entry(k, 6));
    if (frame == 8) EXPECT_FLOAT_EQ(entry(k, 3), 0.66f * g);
    if (frame == 9 || frame == 10) EXPECT_FLOAT_EQ(entry(k, 3), -0.33f * g) << frame;
    seen++;
  }
  EXPECT_EQ(seen, 3);
}

TEST_F(InGameTest, SpirographFollowsTheKeysWithinItsLimits) {
  StartGame(kNoGame);
  press(kEscape);
  // The first pause draws no streak from the screen's corner: the trail starts at the pen.
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == -3715) {
      ASSERT_FALSE(entry(k, 1) < 1 && entry(k, 2) < 1) << "line from the corner at entry " << k;
    }
  }
  Step(15);
  ASSERT_EQ(app->m_Paused, 1);
  headless::SetKey(kUp, true);
  Step(40);
  EXPECT_EQ(app->m_SpiroR, 0);
  headless::SetKey(kUp, false);
  headless::SetKey(kRight, true);
  Step(4);
  headless::SetKey(kRight, false);
  EXPECT_EQ(app->m_SpiroSpeed, 26);
  EXPECT_NE(drawnText().find("0:26"), std::string::npos);

  // The trail keeps the last heads: each update pushes the points one place down the line.
  const float headX = app->m_SpiroTrail[202], headY = app->m_SpiroTrail[203];
  EXPECT_EQ(app->m_SpiroTrail[200], headX);
  Step();
  EXPECT_EQ(app->m_SpiroTrail[198], headX);
  EXPECT_EQ(app->m_SpiroTrail[199], headY);
  EXPECT_NE(app->m_SpiroTrail[202], headX);
}

struct PointerCase {
  const char* name;
  int button;  // 0 resume, 1 quit, 2 options
};
void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

class PauseMenuByPointer : public InGameTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PauseMenuByPointer, ButtonsAnswerAClick) {
  StartGame(kNoGame);
  Step();
  click(16, 16);
  EXPECT_EQ(app->m_Paused, 1);
  Step(15);
  const float ys[] = {196, 96, 296};
  click(columnX(), ys[GetParam().button]);
  switch (GetParam().button) {
    case 0:
      EXPECT_EQ(app->m_PauseSlide, -1);
      EXPECT_EQ(app->m_GameOver, 0);
      break;
    case 1:
      EXPECT_EQ(app->m_Paused, 0);
      EXPECT_GE(app->m_GameOver, 1);
      break;
    case 2:
      EXPECT_EQ(app->m_OptionsOpen, 1);
      EXPECT_EQ(app->m_Paused, 1);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseMenuByPointer,
                         ::testing::Values(PointerCase{"Resume", 0}, PointerCase{"Quit", 1},
                                           PointerCase{"Options", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InGameTest, PauseIconHiddenWithTheHudButTheBackKeyStillPauses) {
  StartGame(kNoGame);
  app->m_NoHud = 1;
  Step();
  EXPECT_EQ(countImages(97, 0), 0);
  click(16, 16);
  EXPECT_EQ(app->m_Paused, 0);
  press(kEscape);
  EXPECT_EQ(app->m_Paused, 1);
  EXPECT_NE(drawnText().find("PAUSED"), std::string::npos);
}

// Once the game is over, neither the pause icon nor the back key pauses it: the overlay runs on
// to the menu with no pause menu left half open.
TEST_F(InGameTest, NothingPausesAGameThatIsOver) {
  for (const bool byIcon : {true, false}) {
    SCOPED_TRACE(byIcon ? "icon" : "back key");
    StartGame(3);
    Step();
    app->m_GameOver = 1;  // as a game ends it: the overlay has not started yet
    if (byIcon) {
      click(16, 16);
    } else {
      press(kEscape);
    }
    EXPECT_EQ(app->m_Paused, 0);
    for (int i = 0; i < 120 && app->m_Mode != 1; i++) {
      Step();
      ASSERT_EQ(app->m_Paused, 0) << "update " << i;
    }
    EXPECT_EQ(app->m_Mode, 1);
    EXPECT_EQ(app->m_PauseSlide, -1);
  }
}

// The pause icon takes a fresh touch: a finger held down from play that slides onto it does not
// pause the game.
TEST_F(InGameTest, PauseIconWantsAFreshTouch) {
  StartGame(kNoGame);
  Step();
  headless::SetMouse(300, 300);
  headless::SetKey(1, true);
  Step();
  app->m_TouchLatch = 1;  // the game took this press
  headless::SetMouse(16, 16);
  Step(3);
  EXPECT_EQ(app->m_Paused, 0);
  headless::SetKey(1, false);
  Step();
  click(16, 16);
  EXPECT_EQ(app->m_Paused, 1);
}

TEST_F(InGameTest, QuitFromThePauseMenuEndsTheGameAndRecordsTheScore) {
  StartGame(3);
  pauseAndSettle();
  app->m_Score = 2500;
  press(kUp);
  press(kSpace);
  EXPECT_GE(app->m_GameOver, 1);
  EXPECT_EQ(app->m_Paused, 0);
  bool gameShown = false, overShown = false;
  for (int i = 0; i < 120 && app->m_Mode != 1; i++) {
    Step();
    gameShown = gameShown || drawnText().find("GAME") != std::string::npos;
    overShown = overShown || drawnText().find("OVER") != std::string::npos;
  }
  EXPECT_TRUE(gameShown);
  EXPECT_TRUE(overShown);
  ASSERT_EQ(app->m_Mode, 1);
  EXPECT_EQ(recent(3, 0), app->m_Score);
}

TEST_F(InGameTest, AGameQuitOnZeroShowsNoHighscoreAndEntersNoTable) {
  StartGame(3);
  pauseAndSettle();
  app->m_Score = 0;  // quit before anything was scored
  press(kUp);
  press(kSpace);
  bool captionShown = false;
  for (int i = 0; i < 120 && app->m_Mode != 1; i++) {
    Step();
    captionShown = captionShown || drawnText().find("Highscore") != std::string::npos;
  }
  ASSERT_EQ(app->m_Mode, 1);
  EXPECT_FALSE(captionShown);
  for (int r = 0; r < 10; r++) EXPECT_EQ(best(3, r), 0) << "rank " << r;
}
