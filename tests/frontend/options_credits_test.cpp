// The options box (rows by keys and pointer, each row's effect, closing and saving) and the
// credits box (endless scroll that skips the end marker, closing), through the real frame loop.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr int kKeyMouse = 1, kKeyEscape = 27, kKeySpace = 32;
constexpr int kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;
constexpr int kKeyRightShoulder = 'O';
constexpr int kSoundBase = 1000;  // fake sound handles: sound n plays as handle 1000 + n

}  // namespace

class BoxTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    headless::SetDate(2016, 7, 14);
    Boot();
    app->m_Sounds[99] = kSoundBase + 99;
    headless::SoundTrace().clear();
  }

  int Ticks() const {
    int count = 0;
    for (const headless::Call& c : headless::SoundTrace()) {
      if (c.op == "play" && c.a[0] == kSoundBase + 99) count++;
    }
    return count;
  }
  void Press(int key) {
    headless::SetKey(key, true);
    Step();
    headless::SetKey(key, false);
    Step();
  }
  void Click(float x, float y) {
    headless::SetMouse(x, y);
    Press(kKeyMouse);
  }
  // Text drawn this update between xmin and xmax: (y, glyphs) per line, top to bottom.
  // Spaces draw nothing, so they are missing.
  std::vector<std::pair<float, std::string>> TextLines(float xmin, float xmax, float size = 0) const {
    std::map<float, std::map<float, char>> byLine;
    for (int k = 0; k < entries(); k++) {
      if (entry(k, 0) != app->m_FontSlot || entry(k, 1) < xmin || entry(k, 1) > xmax) continue;
      if (size > 0 && entry(k, 4) != size) continue;
      byLine[entry(k, 2)][entry(k, 1)] = static_cast<char>(static_cast<int>(entry(k, 6)) + 32);
    }
    std::vector<std::pair<float, std::string>> lines;
    for (const auto& [y, glyphs] : byLine) {
      std::string s;
      for (const auto& [x, ch] : glyphs) s += ch;
      lines.emplace_back(y, s);
    }
    return lines;
  }
  bool DrewLine(const std::string& text) const {
    for (const auto& line : TextLines(0, 640)) {
      if (line.second == text) return true;
    }
    return false;
  }
};

class OptionsTest : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    app->m_OptionsOpen = 1;
    Step(31);  // slid in, and one update fully open
    ASSERT_EQ(app->m_OptionsSlide, 30);
  }
  static float RowY(int row) { return 130.0f + 40.0f * static_cast<float>(row - 1); }
};

// The back gear's wheels turn at their own speeds and senses; the draw state keeps turns negated.
TEST_F(OptionsTest, TheBackGearWheelsTurnAtTheirOwnPaces) {
  app->m_GearAngle = 100;
  Step();
  const float g = app->m_GearAngle;
  EXPECT_FLOAT_EQ(g, 100.2f);
  std::map<int, float> turn;
  for (int k = 0; k < entries(); k++)
    if (entry(k, 0) == 95 && entry(k, 2) == 64) turn[static_cast<int>(entry(k, 6))] = entry(k, 3);
  ASSERT_EQ(turn.size(), 3u);
  EXPECT_FLOAT_EQ(turn[8], 0.66f * g);
  EXPECT_FLOAT_EQ(turn[9], -0.33f * g);
  EXPECT_FLOAT_EQ(turn[10], -g);
}

TEST_F(OptionsTest, KeysWalkTheRowsBetweenTheGearAndTheLastRow) {
  std::vector<int> rows;
  for (int key : {kKeyDown, kKeyDown, kKeyRight, kKeyDown, kKeyDown}) {
    Press(key);
    rows.push_back(app->m_OptionRow);
  }
  for (int key : {kKeyUp, kKeyLeft, kKeyUp, kKeyUp}) {
    Press(key);
    rows.push_back(app->m_OptionRow);
  }
  EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 3, 3, 2, 1, 0, 0}));
  EXPECT_EQ(app->m_OptionsOpen, 1);
}

// Each row flips one setting; fire on the highlighted row and a click on the row both work.
class OptionRow : public OptionsTest, public ::testing::WithParamInterface<int> {
 protected:
  int State() const {
    switch (GetParam()) {
      case 1: return app->m_Settings[5];
      case 2: return bb_Zandrolux_iCadeControls;
      default: return app->m_Fullscreen;
    }
  }
};

TEST_P(OptionRow, FireOrClickFlipsTheSetting) {
  const int row = GetParam();
  const int before = State();
  app->m_OptionRow = row;
  Press(kKeySpace);
  EXPECT_EQ(State(), 1 - before);

  app->m_OptionRow = 0;
  Click(200, RowY(row) + 10);
  EXPECT_EQ(app->m_OptionRow, row);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(app->m_OptionsOpen, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionRow, ::testing::Values(1, 2, 3));

TEST_F(OptionsTest, RowEffectsBeyondTheFlag) {
  // Sound: switching off is silent, switching on ticks.
  app->m_OptionRow = 1;
  Press(kKeySpace);
  EXPECT_EQ(app->m_Settings[5], 0);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_TRUE(DrewLine("Sound:Off"));
  Press(kKeySpace);
  EXPECT_EQ(Ticks(), 1);
  EXPECT_TRUE(DrewLine("Sound:On"));

  // iCade: the cabinet's letters are read and stale virtual buttons are dropped.
  app->m_OptionRow = 2;
  app->m_VirtualKeys[10] = 2;
  Press(kKeySpace);
  EXPECT_TRUE(headless::KeyboardEnabled());
  EXPECT_EQ(app->m_VirtualKeys[10], 0);
  Press(kKeySpace);
  EXPECT_FALSE(headless::KeyboardEnabled());

  // Window mode: holding fire switches once; a new press switches back.
  EXPECT_TRUE(DrewLine("Fullscreen"));
  app->m_OptionRow = 3;
  headless::SetKey(kKeySpace, true);
  Step(20);
  EXPECT_EQ(app->m_Fullscreen, 1);
  EXPECT_EQ(DeviceWidth(), 1920);
  EXPECT_TRUE(DrewLine("Windowed"));
  headless::SetKey(kKeySpace, false);
  Step();
  Press(kKeySpace);
  EXPECT_EQ(app->m_Fullscreen, 0);
  EXPECT_EQ(DeviceWidth(), 640);
}

TEST_F(OptionsTest, SavedSoundModeOutsideOnOffReadsOff) {
  app->m_Settings[5] = 3;
  Step();
  EXPECT_EQ(app->m_Settings[5], 0);
  EXPECT_TRUE(DrewLine("Sound:Off"));
}

struct CloseCase {
  const char* name;
  int key;  // 0: click the back gear
  int row;
};

class OptionsClose : public OptionsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(OptionsClose, ClosesAndSaves) {
  const CloseCase c = GetParam();
  const int saves = headless::SaveCount();
  app->m_OptionRow = c.row;
  if (c.key == 0) {
    Click(100, 64);
  } else {
    Press(c.key);
  }
  EXPECT_EQ(app->m_OptionsOpen, 0);
  EXPECT_EQ(headless::SaveCount(), saves + 1);
  EXPECT_EQ(Ticks(), 1);
  EXPECT_EQ(app->m_Mode, 1);  // the menu under it saw nothing
  EXPECT_FALSE(headless::Ended());

  Step(40);
  EXPECT_EQ(app->m_OptionsSlide, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsClose,
                         ::testing::Values(CloseCase{"Gear", 0, 2}, CloseCase{"Back", kKeyEscape, 2},
                                           CloseCase{"FireOnGear", kKeySpace, 0},
                                           CloseCase{"ShoulderOnGear", kKeyRightShoulder, 0}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(BoxTest, OptionsIgnoreInputWhileSlidingAndShieldTheScreenBelow) {
  app->m_OptionsOpen = 1;
  app->m_OptionRow = 1;
  headless::SetKey(kKeySpace, true);
  Step(10);
  EXPECT_EQ(app->m_Settings[5], 1);
  EXPECT_EQ(app->m_Mode, 1);  // fire did not start a game under the box
  EXPECT_EQ(Ticks(), 0);
}

class CreditsTest : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    app->m_CreditsOpen = 1;
    Step(31);
    ASSERT_EQ(app->m_CreditsSlide, 30);
  }
};

TEST_F(CreditsTest, ListWrapsFromItsSecondLastLineToTheFirst) {
  app->m_CreditLine = 54;
  app->m_CreditScroll = 0;
  Step();
  std::vector<std::pair<float, std::string>> lines;
  for (const auto& line : TextLines(150, 450, 1)) {  // the menu's larger titles lie underneath
    EXPECT_NE(line.second, "End");
    lines.push_back(line);
  }
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].second, "-=-=-");
  EXPECT_EQ(lines[1].second, "Zandrolux");
  EXPECT_NEAR(lines[1].first - lines[0].first, 32, 0.01);  // a blank line between them
}

TEST_F(CreditsTest, ScrollAdvancesALineEvery16UnitsFasterWithUpOrDown) {
  app->m_CreditLine = 0;
  app->m_CreditScroll = 0;
  Step(9);
  EXPECT_EQ(app->m_CreditLine, 0);
  app->m_CreditScroll = 0;
  headless::SetKey(kKeyDown, true);
  Step(9);
  EXPECT_EQ(app->m_CreditLine, 1);
  EXPECT_GT(app->m_CreditScroll, -16);
  EXPECT_EQ(app->m_CreditsOpen, 1);  // directions do not close the box
}

TEST_F(CreditsTest, FireClosesWithATick) {
  Press(kKeySpace);
  EXPECT_EQ(app->m_CreditsOpen, 0);
  EXPECT_EQ(app->m_Mode, 1);  // the same press did not start a game
  EXPECT_EQ(Ticks(), 1);
  Step(40);
  EXPECT_EQ(app->m_CreditsSlide, 0);
}
