// Bitmap text layout: glyph frames and pen positions, letter spacing, button icons, alignment,
// line breaks, size and rotation; and the right-justified number formatting.
#include <utility>
#include <vector>

#include "app_fixture.h"

namespace {

struct Glyph {
  int frame;
  float x, y;
};

class Text : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app->m_FontSlot = 90;
    app->p_CLS2D(0, 0, 0, 1);
  }
  std::vector<Glyph> glyphs() const {
    std::vector<Glyph> out;
    for (int k = 0; k < entries(); k++)
      out.push_back({static_cast<int>(entry(k, 6)), entry(k, 1), entry(k, 2)});
    return out;
  }
};

void expectGlyphs(const std::vector<Glyph>& got, const std::vector<Glyph>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].frame, want[i].frame);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3);
  }
}

}  // namespace

TEST_F(Text, TwoLettersFromTheTopLeftCorner) {
  app->p_SetCol(100, 255, 100, 0.8f);
  app->p_Text(16, 16, "AB", 0, 0);
  // The leading space advances 7, so A sits one cell in; the line is centred 5 below the top.
  expectGlyphs(glyphs(), {{33, 23, 21}, {34, 30, 21}});
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(entry(k, 0), 90);  // the font slot
    EXPECT_EQ(entry(k, 7), 0.8f);
    EXPECT_EQ(entry(k, 11), 255);
  }
}

struct SpacingCase {
  const char* name;
  std::string text;
  int padControl;
  std::vector<std::pair<int, float>> glyphs;  // frame and pen x; the text starts at x = 0
};

class TextSpacing : public Text, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(TextSpacing, PenAdvancesByTheLetterTable) {
  const SpacingCase& c = GetParam();
  app->m_PadControl = c.padControl;
  app->p_Text(0, 0, c.text, 0, 0);
  std::vector<Glyph> want;
  for (auto [frame, x] : c.glyphs) want.push_back({frame, x, 5});
  expectGlyphs(glyphs(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSpacing,
    ::testing::Values(
        SpacingCase{"WideAndNarrow", "mix", 0, {{77, 7}, {73, 16}, {88, 20}}},  // m +2, i -3
        SpacingCase{"Capitals", "WMa", 0, {{55, 7}, {45, 15}, {65, 23}}},
        SpacingCase{"OneLess", "sjkA", 0, {{83, 7}, {74, 13}, {75, 19}, {33, 25}}},
        SpacingCase{"SpaceDrawsNothing", "A B", 0, {{33, 7}, {34, 21}}},
        SpacingCase{"PadIcon", "\xC2\xACKA", 1, {{97, 7}, {33, 18}}},        // icon moves 11
        SpacingCase{"KeyboardIcon", "\xC2\xACKA", 0, {{113, 7}, {33, 18}}},  // +16 without a pad
        SpacingCase{"WideIcons", "\xC2\xACU\xC2\xACOA", 1, {{100, 7}, {101, 20}, {33, 33}}},
        SpacingCase{"OtherLetterUsesItsCode",
                    "\xC2\xAC"
                    "bA",
                    1,
                    {{98, 7}, {33, 18}}},
        SpacingCase{"OtherLetterPastTheFont",
                    "\xC2\xAC"
                    "zA",
                    0,
                    {{33, 18}}},  // 122 + 16: no glyph
        SpacingCase{"AccentedLetterLeavesAGap",
                    "A\xC3\xA9"
                    "B",
                    0,
                    {{33, 7}, {34, 21}}},
        SpacingCase{"StrayByteLeavesAGap",
                    "A\xE9"
                    "B",
                    0,
                    {{33, 7}, {34, 21}}},
        SpacingCase{"HighControlCodesHaveGlyphs", "\xC2\x80", 0, {{96, 7}}},
        SpacingCase{"ControlCharacterAdvances", "A\tB", 0, {{33, 7}, {34, 21}}},
        SpacingCase{"NulNeitherDrawsNorAdvances", std::string("A\0B", 3), 0, {{33, 7}, {34, 14}}},
        SpacingCase{"LoneBackslash", "A\\", 0, {{33, 7}, {60, 14}}},
        SpacingCase{"EscapeAtTheEnd", "A\xC2\xAC", 0, {{33, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
  float alignX, alignY;
  float firstX, y;  // pen of "A" in "AB" placed at (100, 100)
};

class TextAlign : public Text, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, AlignsAroundThePoint) {
  const AlignCase& c = GetParam();
  app->p_Text(100, 100, "AB", c.alignX, c.alignY);
  // The measured width is 14 (space and A), the last letter is not counted.
  expectGlyphs(glyphs(), {{33, c.firstX, c.y}, {34, c.firstX + 7, c.y}});
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{0, 0, 107, 105}, AlignCase{1, 1, 100, 100},
                                           AlignCase{2, 2, 93, 95}, AlignCase{0.5f, 0, 103.5f, 105}));

TEST_F(Text, IconCountsNarrowerInTheWidthThanOnScreen) {
  app->m_PadControl = 1;
  app->p_Text(100, 0, "\xC2\xACKA", 2, 0);
  // Measured: space 7 + icon 9 = 16; laid out the icon takes 11.
  expectGlyphs(glyphs(), {{97, 91, 5}, {33, 102, 5}});
}

TEST_F(Text, WidthTruncatesAfterEveryCharacter) {
  app->p_SetSize(1.5f);
  app->p_Text(100, 0, "AAA", 2, 0);
  // 10.5 -> 10, 20.5 -> 20, 30.5 -> 30: right-aligned text starts 30 units left, not 31.5.
  expectGlyphs(glyphs(), {{33, 80.5f, 7.5f}, {33, 91, 7.5f}, {33, 101.5f, 7.5f}});
  EXPECT_EQ(entry(0, 4), 1.5f);
  EXPECT_EQ(entry(0, 5), 1.5f);
}

TEST_F(Text, LineBreakStartsBelowAtTheSameX) {
  app->p_SetSize(2);
  app->p_Text(10, 10, "Ab\\nC\\nD", 0, 0);
  // Lines are 10 x size apart and start at the start point itself, without the leading space of
  // the first line; the backslash and the n are never drawn.
  expectGlyphs(glyphs(), {{33, 24, 20}, {66, 38, 20}, {35, 10, 40}, {36, 10, 60}});
}

TEST_F(Text, QuarterTurnRunsTheTextDownwards) {
  app->p_SetRot(90);
  app->p_Text(100, 100, "AB\\nC", 0, 0);
  // The baseline points down the screen and the next line lies to the left of the first.
  expectGlyphs(glyphs(), {{33, 95, 107}, {34, 95, 114}, {35, 85, 100}});
  EXPECT_EQ(entry(0, 3), -90);
}

TEST_F(Text, HalfTurnCentredTextStaysCentredOnThePoint) {
  app->p_SetRot(180);
  app->p_Text(100, 100, "AB", 1, 1);
  // Upside down, the pen walks leftwards from the right-hand end.
  expectGlyphs(glyphs(), {{33, 100, 100}, {34, 93, 100}});
}

TEST_F(Text, EmptyTextDrawsNothing) {
  app->p_Text(10, 10, "", 1, 1);
  EXPECT_EQ(entries(), 0);
}

TEST_F(AppTest, RstrRightJustifies) {
  struct Case {
    int value, width;
    const char* pad;
    const char* want;
  } cases[] = {
      {42, 5, "0", "00042"},      {123456, 3, "0", "456"}, {7, 3, " ", "  7"}, {0, 2, "0", "00"},
      {5, 10, " ", "         5"}, {-5, 4, "0", "00-5"},    {42, 0, "0", ""},   {42, 4, "", "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(app->p_rstr(c.value, c.width, c.pad), c.want);
  }
}
