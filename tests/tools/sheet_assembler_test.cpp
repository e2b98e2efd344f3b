// The sprite-sheet assembler: where each graphic lands, shared defs, and the faults in a game's
// fragment file that must stop the build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tools/sheet_assembler.h"

namespace {

using zxsheets::Assemble;
using zxsheets::Fragment;

// The XML declaration and the comment before the root make the assembler look past the prolog to
// find the svg element.
std::string Svg(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<!-- a comment before the root -->\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">\n" + body + "\n</svg>\n";
}

// Graphic n goes to sheet n/64, frame n%64, at column frame%8 and row frame/8, in 40-unit cells.
// So g5 lands at (200, 0) on sheet 0, and g383 is frame 63 of sheet 5, at (280, 280). Each sheet
// is 8 cells of 40, or 320 units, square.
TEST(SheetAssembler, PlacesEachGraphicInItsSheetAndFrame) {
  // Graphic 154 is frame 26 of sheet 2: column 2, row 3. The nested groups inside g5 must not end
  // it early, and a group's own comment and content come along unchanged.
  const auto r = Assemble({
      {"b_platforms.svg", Svg("<g id=\"g5\"><!-- game B: hopper --><g><g><rect width=\"3\" height=\"3\"/></g></g>"
                              "<circle r=\"2\"/></g>\n<g id=\"g154\"><!-- game Z: bomb --><path d=\"M0 0h4\"/></g>")},
      {"u_shield.svg", Svg("<g id='g383'><rect x=\"1\" width=\"38\" height=\"38\"/></g>")},
  });
  ASSERT_TRUE(r.ok) << r.error;
  const std::string& s0 = r.sheets[0];
  const size_t g5 = s0.find("translate(200,0)");
  ASSERT_NE(g5, std::string::npos);
  EXPECT_NE(s0.find("<!-- game B: hopper -->", g5), std::string::npos);
  // The circle and g5's closing tag must come before the sheet closes; if the inner groups ended
  // g5 early, the circle would be lost.
  EXPECT_LT(s0.find("<circle r=\"2\"/></g>\n</g>", g5), s0.find("</svg>"));
  EXPECT_EQ(s0.find("g154"), std::string::npos);
  EXPECT_NE(r.sheets[2].find("translate(80,120)"), std::string::npos);
  EXPECT_NE(r.sheets[2].find("<path d=\"M0 0h4\"/>"), std::string::npos);
  EXPECT_NE(r.sheets[5].find("translate(280,280)"), std::string::npos);
  EXPECT_EQ(r.sheets[1].find("translate("), std::string::npos);  // sheet 1 is empty but present
  for (const std::string& sheet : r.sheets) EXPECT_NE(sheet.find("width=\"320\" height=\"320\""), std::string::npos);
}

// Defs and style blocks go into every sheet, even from a file such as z_parcels.svg that draws no
// graphic.
TEST(SheetAssembler, CopiesEveryFilesDefsAndStylesIntoEverySheet) {
  const auto r = Assemble({
      {"a_field_raid.svg", Svg("<defs><symbol id=\"a-flag\"><rect width=\"4\" height=\"4\"/></symbol></defs>"
                               "<g id=\"g64\"><use href=\"#a-flag\"/></g>")},
      {"z_parcels.svg", Svg("<style>.z-red{fill:#e43b44}</style><defs><symbol id=\"z-bow\"><circle r=\"3\"/></symbol></defs>")},
  });
  ASSERT_TRUE(r.ok) << r.error;
  for (const std::string& sheet : r.sheets) {
    EXPECT_NE(sheet.find("<symbol id=\"a-flag\">"), std::string::npos);
    EXPECT_NE(sheet.find("<symbol id=\"z-bow\">"), std::string::npos);
    EXPECT_NE(sheet.find("<style>.z-red{fill:#e43b44}</style>"), std::string::npos);
  }
}

TEST(SheetAssembler, NoFragmentsStillGivesSixEmptySheets) {
  const auto r = Assemble({});
  ASSERT_TRUE(r.ok);
  for (const std::string& sheet : r.sheets) {
    EXPECT_NE(sheet.find("viewBox=\"0 0 320 320\""), std::string::npos);
    EXPECT_EQ(sheet.find("translate("), std::string::npos);
  }
}

// Each fault fails the whole build, and the error must name the graphic, id or earlier file
// involved. g7 and g07 both count as graphic 7, the highest graphic number is 383, and a group id
// not of the form g plus a number is rejected.
TEST(SheetAssembler, RejectsFaultyFragments) {
  const struct {
    const char* what;
    std::vector<Fragment> files;
    const char* mustMention;
  } cases[] = {
      {"same graphic in two files",
       {{"a_one.svg", Svg("<g id=\"g10\"/>")}, {"c_two.svg", Svg("<g id=\"g10\"><rect/></g>")}},
       "graphic 10 is already drawn by a_one.svg"},
      {"same graphic twice in one file", {{"a_one.svg", Svg("<g id=\"g7\"></g><g id=\"g07\"></g>")}}, "graphic 7"},
      {"number past the last sheet", {{"a_one.svg", Svg("<g id=\"g384\"></g>")}}, "graphic 384 is above 383"},
      {"group without a graphic id", {{"a_one.svg", Svg("<g id=\"flag\"></g>")}}, "\"flag\""},
      {"group never closed", {{"a_one.svg", Svg("<g id=\"g1\"><g></g>")}}, "never closed"},
      {"clashing defs ids",
       {{"a_one.svg", Svg("<defs><symbol id=\"flag\"/></defs>")}, {"b_two.svg", Svg("<defs><symbol id=\"flag\"/></defs>")}},
       "\"flag\""},
      {"clashing ids inside frames",
       {{"a_one.svg", Svg("<g id=\"g1\"><linearGradient id=\"shine\"/></g>")},
        {"b_two.svg", Svg("<g id=\"g2\"><linearGradient id=\"shine\"/></g>")}},
       "\"shine\" is already used by a_one.svg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Assemble(c.files);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
  }
}

}  // namespace
