// The world board in the menus, against a scripted server: nothing shows without a server; the
// score panel's world view with the best ten, the player's rank and the age of what it shows
// while the server is away; the one-time question with its name typed, picked with a pad or
// clicked; the options box's world rows; a world run downloaded and watched, or refused; and
// the verdicts of shared runs shown once.
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runs.h"
#include "app/watch_state.h"
#include "app_fixture.h"
#include "fake_world.h"
#include "frontend/menu_layout.h"
#include "sample_run.h"

namespace {

constexpr int kKeyMouse = 1, kKeyBackspace = 8, kKeyEnter = 13, kKeyEscape = 27, kKeySpace = 32;
constexpr int kKeyDown = 40, kKeyRight = 39;
constexpr int kPad0 = 256, kPadA = 0, kPadRight = 10, kPadDown = 11, kPadStart = 7;

std::string Glyphs(const c_MyApp& app) {
  std::string s;
  for (int k = 0; k < app.m_DrawCount / 15; k++) {
    if (app.m_DrawList[15 * k] == app.m_FontSlot) s += static_cast<char>(static_cast<int>(app.m_DrawList[15 * k + 6]) + 32);
  }
  return s;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

class WorldMenu : public AppTest {
 protected:
  std::string folder;
  std::shared_ptr<fakeworld::Script> server;

  void SetUp() override {
    AppTest::SetUp();
    folder = testfiles::MakeTempFolder("zx-world-menu");
    ASSERT_FALSE(folder.empty());
    headless::SetDate(2016, 7, 14);  // every door open
    Boot();
    app->m_MenuGame = 4;
    app->m_IdleUpdates = 0;
  }
  void TearDown() override {
    AppTest::TearDown();
    testfiles::RemoveTree(folder);
  }

  void Attach(const online::Settings& settings) { server = fakeworld::Attach(*app, folder, settings); }

  // Updates with the client pumped once each on the wall clock, as the game's loop does; the
  // client's clock runs `late` behind the menu's and gains the 16 ms of every update.
  long long late = 0;
  long long ticks = 0;
  void Tick(int n = 1) {
    for (int i = 0; i < n; i++) {
      Step();
      ticks++;
      if (app->m_Online) app->m_Online->Pump(WallMs() - late + 16 * ticks);
    }
  }
  static long long WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void Press(int key) {
    headless::SetKey(key, true);
    Tick();
    headless::SetKey(key, false);
    Tick();
  }
  void Click(float x, float y) {
    headless::SetMouse(x, y);
    Press(kKeyMouse);
  }
  void ClickBox(const menu_layout::Box& b) { Click(b.x + b.w / 2, b.y + b.h / 2); }
  std::string Text() const { return Glyphs(*app); }
  bool Shows(const std::string& glyphs) const { return Text().find(glyphs) != std::string::npos; }
  // Ticks until the text shows (at most `updates`).
  bool TickUntilShown(const std::string& glyphs, int updates = 600) {
    for (int i = 0; i < updates; i++) {
      Tick();
      if (Shows(glyphs)) return true;
    }
    return false;
  }
  std::string KeepSampleRun(int score = 1234) {
    runs::Run run = testfiles::SampleRun();
    run.claim.score = score;
    const std::string path = folder + "/R-" + std::to_string(score) + ".zxrun";
    std::string error;
    EXPECT_TRUE(runs::WriteFile(path, run, error)) << error;
    return path;
  }
  void BoardOfD() {
    server->Reply("GET /api/boards/D", 200,
                  fakeworld::BoardJson("D", {{"Ann", 9000}, {"Twelve Chars", 12345}, {"Bo", 700}}, 57, 120),
                  {{"etag", "\"b1\""}});
  }
};

TEST_F(WorldMenu, WithoutAServerNothingOfTheWorldBoardShows) {
  Attach(fakeworld::Settings(false, false, "", ""));
  const menu_layout::Box demoBefore = menu_layout::DemoButton(*app);
  Tick(5);
  EXPECT_EQ(Text().find("World"), std::string::npos);
  Press('Q');
  EXPECT_EQ(app->m_ScoreView, 0);
  EXPECT_GE(demoBefore.w, menu_layout::kPanelW - 24) << "the demo button keeps its whole width";

  // A top score asks nothing and sends nothing.
  app->p_WorldKept(KeepSampleRun());
  Tick(200);
  EXPECT_EQ(app->m_AskOpen, 0);
  EXPECT_TRUE(server->seen.empty());

  // The options box keeps its three rows.
  app->m_OptionsOpen = 1;
  Tick(35);
  EXPECT_EQ(Text().find("Worldboard"), std::string::npos);
}

TEST_F(WorldMenu, TheWorldViewShowsTheBestTenAndYourRankAndSwitchesBack) {
  Attach(fakeworld::Settings(true, true, "Me"));
  BoardOfD();
  Tick();
  ASSERT_TRUE(Shows("World")) << "the switch names itself";
  Press('Q');
  ASSERT_EQ(app->m_ScoreView, 1);
  ASSERT_TRUE(TickUntilShown("Ann9000")) << Text();
  EXPECT_TRUE(Shows("Worldbest"));
  EXPECT_TRUE(Shows("TwelveChars12345"));
  EXPECT_TRUE(Shows("Bo700"));
  EXPECT_TRUE(Shows("You57th120"));
  EXPECT_TRUE(Shows("Local")) << "the switch says where it leads";
  ASSERT_GE(server->Count("GET /api/boards/D"), 1);

  // The next game's board is asked for as it is highlighted.
  Press(kKeyRight);
  Tick(30);
  EXPECT_GE(server->Count("GET /api/boards/E"), 1);

  // A click on the switch goes back to the player's own tables.
  ClickBox(menu_layout::ViewSwitch(*app));
  EXPECT_EQ(app->m_ScoreView, 0);
  Tick();
  EXPECT_TRUE(Shows("Top10"));
}

TEST_F(WorldMenu, AServerOutOfReachLeavesTheLastBoardMarkedWithItsAge) {
  Attach(fakeworld::Settings(true, true, "Me"));
  BoardOfD();
  late = 190 * 1000 + 16 * ticks;  // the board is seen three minutes ago
  app->m_ScoreView = 1;
  ASSERT_TRUE(TickUntilShown("Ann9000"));
  server->up = false;
  late = 0;
  ASSERT_TRUE(TickUntilShown("Serveroutofreach", 1200)) << Text();
  EXPECT_TRUE(Shows("seen3minago")) << Text();
  EXPECT_TRUE(Shows("Ann9000")) << "the rows seen last stay";

  // Never reached at all: a note, and no rows.
  app->m_MenuGame = 7;
  ASSERT_TRUE(TickUntilShown("Serveroutofreach", 1200));
  EXPECT_FALSE(Shows("Ann"));
}

// ---------------------------------------------------------------------------------------------
// The one-time question
// ---------------------------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  void (*answer)(WorldMenu&);
  bool share;
  const char* chosen;  // the name saved ("" when none)
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class Question : public WorldMenu, public ::testing::WithParamInterface<AnswerCase> {
 public:
  using WorldMenu::Click;
  using WorldMenu::Press;
  using WorldMenu::Tick;
  void Pad(int button) { Press(kPad0 + button); }
};

const AnswerCase kAnswers[] = {
    {"TypedAndEnter",
     [](WorldMenu& t) {
       for (char c : std::string("Annx")) headless::PushChar(c);
       static_cast<Question&>(t).Tick();
       static_cast<Question&>(t).Press(kKeyBackspace);
       static_cast<Question&>(t).Press(kKeyEnter);
     },
     true, "Ann"},
    {"PadLettersAndStart",
     [](WorldMenu& t) {
       auto& q = static_cast<Question&>(t);
       q.Pad(kPadRight);  // B
       q.Pad(kPadA);
       for (int i = 0; i < 3; i++) q.Pad(kPadDown);  // "o", under "B" in the row n..z
       q.Pad(kPadA);
       q.Pad(kPadStart);
     },
     true, "Bo"},
    {"ClickedLettersAndYes",
     [](WorldMenu& t) {
       auto& q = static_cast<Question&>(t);
       const menu_layout::Ask a = menu_layout::AskLayout();
       q.Click(a.gridX + 2.5f * a.cellW, a.gridY + 0.5f * a.cellH);  // C
       q.Click(a.gridX + 4.5f * a.cellW, a.gridY + 2.5f * a.cellH);  // e
       q.Click(a.buttons[1].x + 5, a.buttons[1].y + 5);
     },
     true, "Ce"},
    {"EscapeSaysNo", [](WorldMenu& t) { static_cast<Question&>(t).Press(kKeyEscape); }, false, ""},
};

TEST_P(Question, TheFirstKeptTopScoreAsksOnceAndTheAnswerIsKept) {
  Attach(fakeworld::Settings(false, false, ""));
  server->Reply("POST /api/runs", 202, "{\"id\": \"abc\"}");
  const std::string path = KeepSampleRun();
  app->p_WorldKept(path);
  Tick(2);
  ASSERT_EQ(app->m_AskOpen, 1);
  EXPECT_TRUE(Shows("Shareyourbestrunsontheworldboard?"));
  EXPECT_TRUE(headless::KeyboardEnabled()) << "typed letters come in while it asks";
  // The menu underneath does nothing: fire is not a start.
  Press(kKeySpace);
  EXPECT_EQ(app->m_Mode, 1);

  GetParam().answer(*this);
  ASSERT_EQ(app->m_AskOpen, 0) << Text();
  const online::Settings& s = app->m_Online->GetSettings();
  EXPECT_TRUE(s.asked);
  EXPECT_EQ(s.share, GetParam().share);
  if (GetParam().share) EXPECT_EQ(s.name, GetParam().chosen);
  EXPECT_FALSE(headless::KeyboardEnabled());

  // On yes the run just kept goes up, with the name; on no nothing leaves.
  Tick(120);
  const int uploads = server->Count("POST /api/runs");
  if (!GetParam().share) {
    EXPECT_EQ(uploads, 0);
  } else {
    ASSERT_GE(uploads, 1);
    const online::HttpRequest* post = nullptr;
    for (const online::HttpRequest& q : server->seen) {
      if (q.method == "POST" && post == nullptr) post = &q;
    }
    const std::vector<uint8_t> file = ReadBytes(path);
    EXPECT_EQ(post->body, std::string(file.begin(), file.end()));
    bool named = false;
    for (const auto& [name, value] : post->headers) named = named || (name == "X-Zandrolux-Name" && value == GetParam().chosen);
    EXPECT_TRUE(named);
  }

  // Never asked again.
  app->p_WorldKept(KeepSampleRun(2000));
  Tick(5);
  EXPECT_EQ(app->m_AskOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, Question, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldMenu, YesWantsAValidName) {
  Attach(fakeworld::Settings(false, false, ""));
  app->p_WorldKept(KeepSampleRun());
  Tick(2);
  ASSERT_EQ(app->m_AskOpen, 1);
  Press(kKeyEnter);  // no name yet
  EXPECT_EQ(app->m_AskOpen, 1);
  // Blanks never start a name (the fire button of the game just over types them).
  for (char c : std::string("   ")) headless::PushChar(c);
  Press(kKeyEnter);
  EXPECT_EQ(app->m_AskOpen, 1);
  EXPECT_EQ(app->m_AskText, "");
  for (char c : std::string("ABCDEFGHIJKLMNOP")) headless::PushChar(c);
  Tick();
  EXPECT_EQ(app->m_AskText, "ABCDEFGHIJKL") << "a name stops at twelve";
  for (int i = 0; i < 12; i++) Press(kKeyBackspace);
  for (char c : std::string("Jo  Ann ")) headless::PushChar(c);
  Press(kKeyEnter);
  EXPECT_EQ(app->m_AskOpen, 0);
  EXPECT_EQ(app->m_Online->GetSettings().name, "Jo Ann");
}

// A game that ends in the best ten keeps its run, and the question waits for the menu: never
// during the game or its game-over screen.
TEST_F(WorldMenu, AGameInTheBestTenAsksOnceItsGameOverHasGone) {
  const std::string runsFolder = folder + "/runs";
  ASSERT_EQ(mkdir(runsFolder.c_str(), 0700), 0);
  headless::SetRunsFolder(runsFolder);
  Attach(fakeworld::Settings(false, false, ""));
  StartGame(2);
  Tick(30);
  app->m_Score = 500;
  app->m_GameOver = 1;
  bool askedTooSoon = false;
  for (int i = 0; i < 400 && app->m_AskOpen == 0; i++) {
    Tick();
    askedTooSoon = askedTooSoon || (app->m_AskOpen != 0 && (app->m_Mode != 1 || app->m_GameOverTimer > 0));
  }
  EXPECT_FALSE(askedTooSoon);
  ASSERT_EQ(app->m_AskOpen, 1);
  EXPECT_EQ(app->m_AskRunPath.rfind(runsFolder, 0), 0u) << app->m_AskRunPath;
}

// ---------------------------------------------------------------------------------------------
// The options box, opened from the world view
// ---------------------------------------------------------------------------------------------

TEST_F(WorldMenu, TheOptionsBoxTurnsSharingOnWithAName) {
  Attach(fakeworld::Settings(false, true, ""));
  app->m_ScoreView = 1;
  Tick();
  ASSERT_TRUE(Shows("Sharing,name"));
  Press('E');
  Tick(35);
  ASSERT_EQ(app->m_OptionsOpen, 1);
  EXPECT_TRUE(Shows("Worldboard:Off"));
  EXPECT_TRUE(Shows("Name:-"));
  EXPECT_TRUE(Shows(std::string("Server:") + fakeworld::kServer));
  EXPECT_TRUE(Shows("Sound:")) << "the other rows stay where they are";

  // On, with no name yet: the name box comes up.
  Press(kKeySpace);
  EXPECT_TRUE(app->m_Online->GetSettings().share);
  ASSERT_EQ(app->m_AskOpen, 2);
  for (char c : std::string("Zed")) headless::PushChar(c);
  Press(kKeyEnter);
  EXPECT_EQ(app->m_AskOpen, 0);
  EXPECT_EQ(app->m_Online->GetSettings().name, "Zed");
  Tick();
  EXPECT_TRUE(Shows("Worldboard:On"));
  EXPECT_TRUE(Shows("Name:Zed"));
  EXPECT_EQ(app->m_OptionsOpen, 1) << "Enter in the name box leaves the options box open";

  // The options box of a paused game keeps its own three rows: a game is recorded and checked
  // without the world board.
  Press(kKeyEscape);
  Tick(40);
  StartGame(1);
  app->m_OptionsOpen = 1;
  Tick(35);
  EXPECT_EQ(Text().find("Worldboard"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Watching a world run
// ---------------------------------------------------------------------------------------------

TEST_F(WorldMenu, AWorldRowIsDownloadedAndWatchedWithItsPlayersName) {
  Attach(fakeworld::Settings(true, true, "Me"));
  BoardOfD();
  const std::vector<uint8_t> demo = ReadBytes(app->p_DemoPath(4));
  ASSERT_FALSE(demo.empty());
  online::HttpResponse file;
  server->Reply("GET /api/runs/a1/file", 200, std::string(demo.begin(), demo.end()));
  app->m_ScoreView = 1;
  ASSERT_TRUE(TickUntilShown("Ann9000"));

  Press(kKeyDown);
  ASSERT_EQ(app->m_ListPick, 1);
  EXPECT_TRUE(Shows("watchthisrun"));
  headless::SetKey(kKeySpace, true);
  Step();
  EXPECT_EQ(app->m_WorldFetchId, "a1");
  EXPECT_TRUE(Shows("Loadingtherun")) << Text();
  headless::SetKey(kKeySpace, false);
  for (int i = 0; i < 300 && !app->m_Watch; i++) Tick();
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->name, "Ann");
  runs::Run run;
  std::string error;
  ASSERT_TRUE(runs::Decode(demo, "demo", run, error)) << error;
  const std::string banner = app->p_WatchBannerText();
  EXPECT_EQ(banner.rfind("Ann, 1st in the world, " + std::to_string(run.claim.score) + " points, " +
                             runs::DateText(run.claim.date),
                         0),
            0u)
      << banner;
}

// Attract mode starts with the world's best run of the game when it is already here, and with
// the game's own runs or demo when it is not: nothing is downloaded for it.
TEST_F(WorldMenu, AttractModePlaysTheWorldsBestRunOnlyWhenItIsHere) {
  Attach(fakeworld::Settings(true, true, "Me"));
  BoardOfD();
  const std::vector<uint8_t> demo = ReadBytes(app->p_DemoPath(4));
  server->Reply("GET /api/runs/a1/file", 200, std::string(demo.begin(), demo.end()));
  app->m_ScoreView = 1;
  ASSERT_TRUE(TickUntilShown("Ann9000"));
  auto idle = [this]() {
    app->m_IdleUpdates = 30 * 60;
    Tick();
  };
  idle();
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->name, "") << "not downloaded: the game's own demo";
  EXPECT_EQ(server->Count("GET /api/runs/a1/file"), 0);
  Press(kKeyEscape);
  ASSERT_EQ(app->m_Watch, nullptr);

  app->m_Online->WantRunFile("a1");
  Tick(5);
  idle();
  ASSERT_NE(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_Watch->name, "Ann");
  EXPECT_EQ(app->m_Watch->how, 2);
  EXPECT_EQ(app->p_WatchBannerText().rfind("World's best run of game D by Ann", 0), 0u) << app->p_WatchBannerText();
}

TEST_F(WorldMenu, ADamagedDownloadIsRefusedInOneLine) {
  Attach(fakeworld::Settings(true, true, "Me"));
  BoardOfD();
  std::vector<uint8_t> demo = ReadBytes(app->p_DemoPath(4));
  ASSERT_GT(demo.size(), 200u);
  demo[demo.size() / 2] ^= 0x55;
  server->Reply("GET /api/runs/a1/file", 200, std::string(demo.begin(), demo.end()));
  app->m_ScoreView = 1;
  ASSERT_TRUE(TickUntilShown("Ann9000"));
  const menu_layout::Box row{menu_layout::PanelX(*app), menu_layout::WorldRowTop(0), menu_layout::kPanelW,
                             menu_layout::WorldRowHeight()};
  ClickBox(row);
  Tick(60);
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_WatchNext, nullptr);
  EXPECT_EQ(app->m_Mode, 1);
  EXPECT_EQ(app->m_WorldLine.find('\n'), std::string::npos);
  EXPECT_NE(app->m_WorldLine.find("damaged"), std::string::npos) << app->m_WorldLine;
  EXPECT_TRUE(Shows("damaged"));
}

// ---------------------------------------------------------------------------------------------
// Verdicts
// ---------------------------------------------------------------------------------------------

TEST_F(WorldMenu, AVerdictIsShownOnceOverTheMenu) {
  Attach(fakeworld::Settings(true, true, "Me"));
  server->Reply("POST /api/runs", 202, "{\"id\": \"abc\"}");
  server->Reply("GET /api/runs/abc", 200, "{\"state\": \"accepted\", \"game\": \"R\", \"score\": 1234, \"rank\": 3}");
  app->p_WorldKept(KeepSampleRun());
  const std::string game = runs::LetterOfGame(testfiles::SampleRun().claim.game);
  ASSERT_TRUE(TickUntilShown("Worldboard:" + game + "-1234accepted:3rdintheworld", 60 * 120)) << Text();
  int shown = 0;
  for (int i = 0; i < 60 * 30; i++) {
    Tick();
    if (Shows("Worldboard:" + game)) shown++;
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 60 * 5) << "it lapses, and does not come back";
}

TEST_F(WorldMenu, ARefusalIsShownWithItsLine) {
  Attach(fakeworld::Settings(true, true, "Me"));
  server->Reply("POST /api/runs", 422, "{\"error\": \"the run does not reach its score\"}");
  app->p_WorldKept(KeepSampleRun());
  const std::string game = runs::LetterOfGame(testfiles::SampleRun().claim.game);
  EXPECT_TRUE(TickUntilShown("Worldboard:" + game + "-1234refused:therundoesnotreachitsscore", 60 * 120)) << Text();
}

// A name another player holds: the run waits, the name box comes up, and a new name sends it.
TEST_F(WorldMenu, ANameTakenAsksForAnotherAndTheRunGoesWithIt) {
  Attach(fakeworld::Settings(true, true, "Ann"));
  server->Reply("POST /api/runs", 409, "{\"error\": \"the name Ann belongs to another player\"}");
  app->p_WorldKept(KeepSampleRun());
  for (int i = 0; i < 60 * 60 && app->m_AskOpen == 0; i++) Tick();
  ASSERT_EQ(app->m_AskOpen, 2);
  server->Reply("POST /api/runs", 202, "{\"id\": \"abc\"}");
  for (int i = 0; i < 3; i++) Press(kKeyBackspace);
  for (char c : std::string("Ann2")) headless::PushChar(c);
  Press(kKeyEnter);
  ASSERT_EQ(app->m_AskOpen, 0);
  EXPECT_TRUE(TickUntilShown("belongstoanotherplayer")) << "the reason is shown once the box is closed";
  bool renamed = false;
  for (int i = 0; i < 60 * 60 && !renamed; i++) {
    Tick();
    for (const online::HttpRequest& q : server->seen) {
      for (const auto& [name, value] : q.headers) renamed = renamed || (name == "X-Zandrolux-Name" && value == "Ann2");
    }
  }
  EXPECT_TRUE(renamed);
}

// Sharing on without a name (a hand-written world.txt): the name box comes up after the game.
TEST_F(WorldMenu, SharingWithoutANameAsksForOne) {
  Attach(fakeworld::Settings(true, true, ""));
  server->Reply("POST /api/runs", 202, "{\"id\": \"abc\"}");
  app->p_WorldKept(KeepSampleRun());
  Tick(2);
  ASSERT_EQ(app->m_AskOpen, 2);
  EXPECT_EQ(server->Count("POST /api/runs"), 0) << "nothing goes before the player has a name";
  for (char c : std::string("Kim")) headless::PushChar(c);
  Press(kKeyEnter);
  EXPECT_EQ(app->m_Online->GetSettings().name, "Kim");
  Tick(120);
  EXPECT_GE(server->Count("POST /api/runs"), 1);
}
