// The saved state string: a full round trip of settings, badges and score tables, each
// section's checksum guarding only itself, short and damaged strings, field parsing, the first
// run, and a randomised run of thousands of damaged strings through the loader.
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

constexpr int kFieldCount = 26 + 9 + 31 * 21;
constexpr int kBadgeField = 26;  // first badge word
constexpr int kBlockField = 35;  // first field of score block 0
constexpr int kMarker = 777;     // score value that shows a table was left alone

std::vector<std::string> splitFields(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t bar; (bar = s.find('|', start)) != std::string::npos; start = bar + 1) {
    out.push_back(s.substr(start, bar - start));
  }
  return out;
}

std::string joinFields(const std::vector<std::string>& fields, size_t count) {
  std::string s;
  for (size_t i = 0; i < count && i < fields.size(); i++) s += fields[i] + "|";
  return s;
}

// The badges of a well-used state: a pattern in the first seven words, and the last badge alone
// in the eighth, so that word is exactly bit 31.
bool hasBadge(int i) { return (i < 224 && (i * 7) % 3 == 0) || i == 31 || i == 255; }

class StateTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    bb_Zandrolux_DebugMode = 0;
  }
  void TearDown() override {
    bb_Zandrolux_DebugMode = 0;
    AppTest::TearDown();
  }

  // What start-up sets before loading, plus markers in the badges and scores so a test can
  // tell a section that was left alone from one that was reset.
  void startupDefaults() {
    app->m_Settings.fill(0);
    app->m_Settings[5] = 1;
    for (int i = 0; i < 256; i++) app->m_Badges[i] = i % 5 == 0;
    app->m_Records.fill(0, 519, kMarker);
  }

  // A well-used state, with values at the ends of the int range.
  void populate() {
    for (int i = 0; i < 25; i++) app->m_Settings[i] = i * 37 - 200;
    app->m_Settings[3] = INT_MAX;
    app->m_Settings[4] = INT_MIN;
    app->m_Settings[10] = 100;
    app->m_Settings[11] = 200;
    app->m_Settings[12] = 9;
    app->m_Settings[14] = 1;
    for (int i = 0; i < 256; i++) app->m_Badges[i] = hasBadge(i);
    for (int i = 0; i < 520; i++) app->m_Records[i] = (i * 7919) % 100000 - 500;
    app->m_Records[5] = INT_MAX;
    app->m_Records[265] = INT_MIN;
    app->m_Records.fill(520, 569, 0);
  }

  std::string save() {
    app->p_Save();
    return headless::State();
  }
  std::vector<std::string> load(const std::string& s) {
    headless::SetState(s);
    headless::PrintLog().clear();
    app->p_Load();
    return headless::PrintLog();
  }

  static std::vector<std::string> allLoaded() {
    std::vector<std::string> m = {"Settings Loaded", "Badges Loaded"};
    for (int g = 0; g < 26; g++) m.push_back("Highscore " + std::to_string(g) + " Loaded");
    return m;
  }

  // Everything the state string restores, as one list.
  std::vector<int> snapshot() {
    std::vector<int> v;
    v.reserve(25 + 256 + 520);
    for (int i = 0; i < 25; i++) v.push_back(app->m_Settings[i]);
    for (int i = 0; i < 256; i++) v.push_back(app->m_Badges[i] ? 1 : 0);
    for (int i = 0; i < 520; i++) v.push_back(app->m_Records[i]);
    return v;
  }

  bool settingsAreDefaults() {
    for (int i = 0; i < 25; i++) {
      int want = 0;
      if (i == 5 || i == 14) want = 1;
      if (i == 10 || i == 11) want = 64;
      if (i == 12) want = 10;
      if (app->m_Settings[i] != want) return false;
    }
    return true;
  }
  bool badgesAre(bool markerPattern, bool none) {
    for (int i = 0; i < 256; i++) {
      const bool want = none ? false : (markerPattern && i % 5 == 0);
      if (app->m_Badges[i] != want) return false;
    }
    return true;
  }
  bool blockIs(int g, int value) {
    for (int k = 0; k < 10; k++) {
      if (app->m_Records[g * 10 + k] != value || app->m_Records[260 + g * 10 + k] != value) return false;
    }
    return true;
  }
};

TEST_F(StateTest, RoundTripKeepsEverySection) {
  populate();
  const std::string saved = save();
  const std::vector<std::string> fields = splitFields(saved);
  ASSERT_EQ(fields.size(), static_cast<size_t>(kFieldCount));
  ASSERT_EQ(saved.back(), '|');
  EXPECT_EQ(joinFields(fields, fields.size()), saved) << "nothing but fields";
  EXPECT_LT(std::stoll(fields[kBadgeField]), 0) << "badge 31 makes word 0 negative";
  EXPECT_EQ(fields[kBadgeField + 7], "-2147483648") << "only badge 255 in the last word";
  // Block 26 repeats game 1's recent scores in its best fields.
  for (int k = 0; k < 10; k++) {
    EXPECT_EQ(fields[kBlockField + 26 * 21 + 2 * k], std::to_string(app->m_Records[260 + k]));
  }

  startupDefaults();
  app->m_Records.fill(0, 569, 0);
  EXPECT_EQ(load(saved), allLoaded());
  for (int i = 0; i < 256; i++) EXPECT_EQ(app->m_Badges[i], hasBadge(i)) << i;
  EXPECT_EQ(app->m_Settings[4], INT_MIN);
  EXPECT_EQ(app->m_Records[265], INT_MIN);
  EXPECT_EQ(save(), saved);

  // Saving and loading again gives the same string, the unread blocks 26..30 included.
  for (int i = 520; i < 570; i++) app->m_Records[i] = i;
  const std::string again = save();
  load(again);
  EXPECT_EQ(save(), again);
}

TEST_F(StateTest, ChecksumFailureResetsOnlyItsSection) {
  populate();
  const std::vector<std::string> good = splitFields(save());
  struct Damage {
    int field;
    std::string message;  // "" when every section still loads
  };
  const Damage cases[] = {
      {3, "Settings Checksum Invalid"},
      {25, "Settings Checksum Invalid"},
      {kBadgeField + 3, "Badge Checksum Invalid"},
      {kBadgeField + 8, "Badge Checksum Invalid"},
      {kBlockField + 7 * 21 + 4, "Highscore 7 Checksum Invalid"},
      {kBlockField + 0 * 21 + 20, "Highscore 0 Checksum Invalid"},
      {kBlockField + 25 * 21 + 19, "Highscore 25 Checksum Invalid"},
      {kBlockField + 28 * 21 + 1, ""},  // past the last game: never read
  };
  for (const Damage& d : cases) {
    std::vector<std::string> fields = good;
    fields[d.field] = std::to_string(std::stoll(fields[d.field]) ^ 1);
    startupDefaults();
    const std::vector<std::string> messages = load(joinFields(fields, fields.size()));

    std::vector<std::string> want = allLoaded();
    for (std::string& m : want) {
      const bool same = (m == "Settings Loaded" && d.message == "Settings Checksum Invalid") ||
                        (m == "Badges Loaded" && d.message == "Badge Checksum Invalid") ||
                        m + " " == d.message.substr(0, d.message.find("Checksum Invalid")) + "Loaded ";
      if (same) m = d.message;
    }
    EXPECT_EQ(messages, want) << "field " << d.field;

    const bool settingsBad = d.message.rfind("Settings", 0) == 0;
    const bool badgesBad = d.message.rfind("Badge", 0) == 0;
    EXPECT_EQ(settingsAreDefaults(), settingsBad) << "field " << d.field;
    EXPECT_EQ(app->m_Settings[11], settingsBad ? 64 : 200);
    EXPECT_EQ(badgesAre(false, true), badgesBad) << "field " << d.field;
    for (int g = 0; g < 26; g++) {
      const bool bad = d.message == "Highscore " + std::to_string(g) + " Checksum Invalid";
      EXPECT_EQ(blockIs(g, 0), bad) << "field " << d.field << " game " << g;
    }

    // The next save writes the reset section, and it loads cleanly from then on.
    const std::string repaired = save();
    startupDefaults();
    EXPECT_EQ(load(repaired), allLoaded()) << "field " << d.field;
  }
}

TEST_F(StateTest, ShortStringsKeepDefaultsForWhatIsMissing) {
  populate();
  const std::string full = save();
  const std::vector<std::string> fields = splitFields(full);
  struct Cut {
    size_t fields;
    int settings;  // 1 loaded, 0 untouched
    bool badges;
    int blocks;    // games whose tables loaded
  };
  const Cut cases[] = {
      {0, 0, false, 0},  {10, 0, false, 0},   {24, 0, false, 0},          {26, 1, false, 0},
      {35, 1, true, 0},  {35 + 63, 1, true, 3}, {35 + 63 + 19, 1, true, 3}, {35 + 26 * 21, 1, true, 26},
  };
  for (const Cut& c : cases) {
    startupDefaults();
    app->m_Settings[11] = 99;
    const std::vector<std::string> messages = load(joinFields(fields, c.fields));
    size_t expectMessages = (c.settings ? 1 : 0) + (c.badges ? 1 : 0) + c.blocks;
    EXPECT_EQ(messages.size(), expectMessages) << c.fields << " fields";
    EXPECT_EQ(app->m_Settings[11], c.settings ? 200 : 99) << c.fields << " fields";
    EXPECT_EQ(app->m_Settings[14], 1);
    EXPECT_EQ(badgesAre(true, false), !c.badges) << c.fields << " fields: badge marker left alone";
    for (int g = 0; g < 26; g++) EXPECT_EQ(blockIs(g, kMarker), g >= c.blocks) << c.fields << " fields, game " << g;
  }

  // A string that lost its final "|" still ends with the last checksum.
  startupDefaults();
  EXPECT_EQ(load(full.substr(0, full.size() - 1)), allLoaded());
}

TEST_F(StateTest, FirstRunPrintsNothingAndAppliesTheLimits) {
  bb_Zandrolux_overscan = 12;
  Boot();
  for (const std::string& line : headless::PrintLog()) {
    EXPECT_EQ(line.find("Loaded"), std::string::npos) << line;
    EXPECT_EQ(line.find("Invalid"), std::string::npos) << line;
  }
  EXPECT_TRUE(settingsAreDefaults());
  EXPECT_EQ(bb_Zandrolux_overscan, 0);
  for (int g = 0; g < 26; g++) EXPECT_TRUE(blockIs(g, 0)) << g;
}

// Losing the focus saves, and the next run's start-up shows exactly what was saved.
TEST_F(StateTest, WhatLosingTheFocusSavesIsWhatTheNextRunStartsWith) {
  Boot();
  for (int i = 0; i < 256; i++) app->m_Badges[i] = hasBadge(i);
  for (int i = 0; i < 520; i++) app->m_Records[i] = (i * 7919) % 100000;
  app->m_Settings[5] = 0;
  app->m_Settings[10] = 100;
  app->m_Settings[12] = 9;
  const std::vector<int> played = snapshot();
  const int saves = headless::SaveCount();
  app->p_OnSuspend();
  EXPECT_EQ(headless::SaveCount(), saves + 1);
  app->p_OnResume();

  app.reset();
  app = std::make_unique<c_MyApp>();
  Boot();
  EXPECT_EQ(snapshot(), played);
}

TEST_F(StateTest, FieldsReadLikeAtoiOnTheirFirst63Characters) {
  const struct {
    std::string text;
    int value;
  } cases[] = {
      {"12abc", 12},
      {" \t7", 7},
      {"+5", 5},
      {"-3", -3},
      {"- 5", 0},
      {"abc", 0},
      {"", 0},
      {"1e5", 1},
      {"0x10", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
      {std::string(62, '0') + "5", 5},
      {std::string(63, '0') + "5", 0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields(26, "0");
    fields[1] = c.text;
    fields[25] = std::to_string(c.value);  // the checksum weighs setting 1 by 1
    startupDefaults();
    EXPECT_EQ(load(joinFields(fields, 26)), std::vector<std::string>{"Settings Loaded"}) << c.text;
    EXPECT_EQ(app->m_Settings[1], c.value) << c.text;
  }
}

TEST_F(StateTest, DebugModePrintsTheStringOnSaveAndLoad) {
  populate();
  bb_Zandrolux_DebugMode = 1;
  headless::PrintLog().clear();
  const std::string saved = save();
  ASSERT_EQ(headless::PrintLog().size(), 1u);
  EXPECT_EQ(headless::PrintLog()[0], saved);
  const std::vector<std::string> messages = load(saved);
  ASSERT_EQ(messages.size(), 29u);
  EXPECT_EQ(messages[0], saved);
  EXPECT_EQ(messages[1], "Settings Loaded");
}

// Thousands of damaged and random strings: the loader never crashes, prints only its own
// messages in order, and leaves every section either loaded, reset or untouched.
TEST_F(StateTest, RandomAndDamagedStringsAreAlwaysLoadedOrReset) {
  populate();
  const std::string good = save();
  std::mt19937 rng(20151201);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::string alphabet = "0123456789||||---+ \tabc\xff";
  auto randomChar = [&] { return pick(10) == 0 ? static_cast<char>(pick(256)) : alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))]; };

  auto damaged = [&]() -> std::string {
    switch (pick(4)) {
      case 0: {  // a few edits of a real save
        std::string s = good;
        for (int e = 1 + pick(4); e > 0 && !s.empty(); e--) {
          const size_t at = static_cast<size_t>(pick(static_cast<int>(s.size())));
          switch (pick(5)) {
            case 0: s[at] = randomChar(); break;
            case 1: s.erase(at, static_cast<size_t>(1 + pick(40))); break;
            case 2: s.insert(at, 1, randomChar()); break;
            case 3: s.insert(at, s.substr(at, static_cast<size_t>(pick(60)))); break;
            default: s.resize(at); break;
          }
        }
        return s;
      }
      case 1: {  // random characters
        std::string s(static_cast<size_t>(pick(1500)), ' ');
        for (char& ch : s) ch = randomChar();
        return s;
      }
      case 2: {  // random fields, many of them out of range
        std::string s;
        for (int n = pick(800); n > 0; n--) {
          if (pick(3) == 0) s += '-';
          for (int d = pick(25); d > 0; d--) s += static_cast<char>('0' + pick(10));
          s += '|';
        }
        return s;
      }
      default: {  // a real save with one field replaced by an extreme value
        std::vector<std::string> fields = splitFields(good);
        const char* extremes[] = {"2147483647", "-2147483648", "4294967296", "-", "", "999999999999999999999999"};
        fields[static_cast<size_t>(pick(kFieldCount))] = extremes[pick(6)];
        return joinFields(fields, fields.size());
      }
    }
  };

  // A fixed sequence of 800 strings, the same on every machine however busy it is.
  for (int run = 0; run < 800; run++) {
    const std::string input = damaged();
    startupDefaults();
    const std::vector<std::string> messages = load(input);

    // Messages: optional settings line, optional badges line, then the games in order.
    size_t m = 0;
    int settings = -1, badges = -1;  // -1 absent, 1 loaded, 0 reset
    if (m < messages.size() && messages[m].rfind("Settings ", 0) == 0) {
      ASSERT_TRUE(messages[m] == "Settings Loaded" || messages[m] == "Settings Checksum Invalid") << messages[m];
      settings = messages[m++] == "Settings Loaded";
    }
    if (m < messages.size() && messages[m].rfind("Badge", 0) == 0) {
      ASSERT_TRUE(messages[m] == "Badges Loaded" || messages[m] == "Badge Checksum Invalid") << messages[m];
      badges = messages[m++] == "Badges Loaded";
    }
    int blocks = 0;
    for (; m < messages.size(); m++, blocks++) {
      const std::string g = "Highscore " + std::to_string(blocks);
      ASSERT_TRUE(messages[m] == g + " Loaded" || messages[m] == g + " Checksum Invalid") << input;
      if (messages[m] == g + " Checksum Invalid") {
        ASSERT_TRUE(blockIs(blocks, 0)) << input;
      }
    }
    ASSERT_LE(blocks, 26);
    if (settings == -1) {
      ASSERT_TRUE(badges == -1 && blocks == 0) << "nothing read without settings: " << input;
    }
    if (settings != 1) {
      ASSERT_TRUE(settingsAreDefaults()) << input;
    }
    ASSERT_GE(app->m_Settings[10], 64);
    ASSERT_EQ(app->m_Settings[14], 1);
    if (badges == -1) {
      ASSERT_TRUE(badgesAre(true, false)) << input;
    }
    if (badges == 0) {
      ASSERT_TRUE(badgesAre(false, true)) << input;
    }
    for (int g = blocks; g < 26; g++) ASSERT_TRUE(blockIs(g, kMarker)) << input;

    // Whatever came in, the next save is clean and loads back to the same state.
    const std::vector<int> before = snapshot();
    const std::string resaved = save();
    startupDefaults();
    ASSERT_EQ(load(resaved), allLoaded()) << input;
    ASSERT_EQ(snapshot(), before) << input;
  }

  // One very large string: a megabyte of digits and bars.
  std::string huge;
  while (huge.size() < (1u << 20)) huge += "123456789012|";
  startupDefaults();
  EXPECT_FALSE(load(huge).empty());
}

}  // namespace
