// The game catalogue and the advent calendar: which doors are open on which date, the lock
// message of a closed door, ordinals, the digit entries and the hidden override.
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr int kKeyEscape = 27, kKeySpace = 32, kKeyDown = 40, kKeyLeftShoulder = 'U', kKeyRightShoulder = 'O';

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

struct CalendarCase {
  int year, month, day;
  int limit;
};

class Calendar : public AppTest, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(Calendar, OpensOneDoorADayInDecember2015) {
  const CalendarCase c = GetParam();
  headless::SetDate(c.year, c.month, c.day);
  EXPECT_EQ(app->p_UnlockLimit(), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Dates, Calendar,
                         ::testing::Values(CalendarCase{2015, 1, 1, 1},  // before December: A only
                                           CalendarCase{2015, 11, 30, 1},
                                           CalendarCase{2015, 12, 1, 2},    // B opens on the 1st
                                           CalendarCase{2015, 12, 23, 24},  // X
                                           CalendarCase{2015, 12, 24, 25},  // Y on Christmas Eve
                                           CalendarCase{2015, 12, 25, 26},  // Z on Christmas Day
                                           CalendarCase{2015, 12, 31, 26},
                                           CalendarCase{2014, 12, 1, 26},  // other years: all open
                                           CalendarCase{2016, 3, 1, 26}));

struct LockCase {
  int game;
  const char* desc;
};

class LockMessage : public AppTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockMessage, TellsWhenToComeBack) {
  app->m_Game = GetParam().game;
  app->p_GameID(63);
  EXPECT_EQ(app->m_Title1, "Locked");
  EXPECT_EQ(app->m_Title2, "Game");
  EXPECT_EQ(app->m_Desc, GetParam().desc);
}

INSTANTIATE_TEST_SUITE_P(
    Games, LockMessage,
    ::testing::Values(
        LockCase{3,
                 "This game is currently locked.\\n Come back on December 2nd\\n               to play it!"},
        LockCase{24,
                 "This game is currently locked.\\n Come back on December 23rd\\n               to play it!"},
        LockCase{25, "This game is currently locked.\\n Come back on Xmas Eve\\n               to play it!"},
        LockCase{26,
                 "This game is currently locked.\\n Come back on Xmas Day\\n               to play it!"}));

TEST_F(AppTest, OrdinalsAndDigitEntries) {
  const std::pair<int, const char*> ordinals[] = {{0, ""},      {1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                  {4, "4th"},   {11, "11th"}, {12, "12th"}, {13, "13th"},
                                                  {20, "20th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"},
                                                  {24, "24th"}, {26, "26th"}, {27, ""},     {-1, ""}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(app->p_Nth(n), text) << n;

  app->p_GameID(30);
  EXPECT_EQ(app->m_Title1, "3");
  EXPECT_EQ(app->m_Title2, "3");
  EXPECT_EQ(app->m_Desc, "");
  app->p_GameID(27);
  EXPECT_EQ(app->m_Title1, "0");

  // Numbers without an entry leave the texts alone.
  for (int n : {0, 37, 62, 64}) {
    app->p_GameID(n);
    EXPECT_EQ(app->m_Title1, "0") << n;
  }
}

// Width of a description line in characters: a button icon ("¬" and a letter, three bytes)
// takes 11 units where a letter takes 7.
double lineWidth(const std::string& line) {
  double width = 0;
  for (size_t i = 0; i < line.size(); i++) {
    if (line.compare(i, 2, "\xC2\xAC") == 0 && i + 2 < line.size()) {
      width += 11.0 / 7;
      i += 2;
    } else {
      width += 1;
    }
  }
  return width;
}

// Every entry must fit the menu: the first title starts with the game's letter, and the
// description (drawn at twice the font size left of the score panel) has at most four lines
// of at most the width of 31 characters.
TEST_F(AppTest, EveryGameHasAnEntryThatFitsTheMenu) {
  for (int n = 1; n <= 26; n++) {
    app->p_GameID(n);
    ASSERT_FALSE(app->m_Title1.empty()) << n;
    EXPECT_EQ(app->m_Title1[0], 'A' + n - 1) << app->m_Title1;
    EXPECT_FALSE(app->m_Title2.empty()) << n;
    EXPECT_LE(app->m_Title1.size(), 15u) << app->m_Title1;
    EXPECT_LE(app->m_Title2.size(), 14u) << app->m_Title2;
    const std::vector<std::string> lines = splitLines(app->m_Desc);
    EXPECT_GE(lines.size(), 2u) << n;
    EXPECT_LE(lines.size(), 4u) << n;
    for (const std::string& line : lines) EXPECT_LE(lineWidth(line), 31) << n << ": " << line;
  }
}

// A new player learns the buttons from the menu: the descriptions show them as icons, which
// turn into the pad's or the keyboard's glyphs.
TEST_F(AppTest, DescriptionsNameTheirButtons) {
  const struct {
    int game;
    const char* buttons;  // every button the game is played with
  } cases[] = {{1, "JWASD"}, {2, "J"}, {10, "JADWS"}, {17, "JADWS"}, {23, "JAD"}, {26, "JAD"}};
  for (const auto& c : cases) {
    app->p_GameID(c.game);
    for (const char* b = c.buttons; *b != 0; b++)
      EXPECT_NE(app->m_Desc.find(std::string("\xC2\xAC") + *b), std::string::npos)
          << c.game << " lacks " << *b << ": " << app->m_Desc;
  }
}

class Override : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    headless::SetDate(2015, 12, 10);  // games 1..11 open
    Boot();
  }
  // One shoulder press while down is held.
  void Press(int key) {
    headless::SetKey(key, true);
    Step();
    headless::SetKey(key, false);
    Step();
  }
};

TEST_F(Override, DownAndShouldersMoveTheLimitOncePerPress) {
  headless::SetKey(kKeyDown, true);
  Step();
  EXPECT_EQ(app->m_UnlockOverride, 0);

  Press(kKeyRightShoulder);
  EXPECT_EQ(app->m_UnlockOverride, 1);
  EXPECT_EQ(app->p_UnlockLimit(), 1);  // lowers the limit below the date's
  EXPECT_EQ(app->m_CreditsOpen, 0);    // the shoulder did not open the credits

  // Held for many updates, it still counts once.
  headless::SetKey(kKeyRightShoulder, true);
  Step(30);
  headless::SetKey(kKeyRightShoulder, false);
  Step();
  EXPECT_EQ(app->m_UnlockOverride, 2);

  Press(kKeyLeftShoulder);
  Press(kKeyLeftShoulder);
  EXPECT_EQ(app->m_UnlockOverride, 0);
  EXPECT_EQ(app->p_UnlockLimit(), 11);  // back to the date

  // Below zero is not kept.
  Press(kKeyLeftShoulder);
  EXPECT_EQ(app->m_UnlockOverride, 0);

  // Raising past the last game stops at 26, which opens every door.
  for (int i = 0; i < 30; i++) Press(kKeyRightShoulder);
  EXPECT_EQ(app->m_UnlockOverride, 26);
  EXPECT_EQ(app->p_UnlockLimit(), 26);

  // Shoulders without down do nothing to the override (the left one alone plays the demo, and
  // back from it the override is as it was).
  headless::SetKey(kKeyDown, false);
  Step();
  Press(kKeyLeftShoulder);
  headless::TapKey(kKeyEscape);
  Step(2);
  EXPECT_EQ(app->m_Watch, nullptr);
  EXPECT_EQ(app->m_UnlockOverride, 26);
}

TEST_F(Override, RaisedLimitLetsALockedGameStart) {
  app->m_MenuGame = 20;
  headless::SetKey(kKeySpace, true);
  Step();
  EXPECT_EQ(app->m_Mode, 1);  // locked on 10 December
  headless::SetKey(kKeySpace, false);
  Step();

  headless::SetKey(kKeyDown, true);
  for (int i = 0; i < 20; i++) Press(kKeyRightShoulder);
  headless::SetKey(kKeyDown, false);
  Step();
  EXPECT_EQ(app->m_UnlockOverride, 20);

  headless::SetKey(kKeySpace, true);
  Step();
  EXPECT_EQ(app->m_Mode, 11);
  EXPECT_EQ(app->m_Game, 20);
}
