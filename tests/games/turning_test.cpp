// The shared turning rule: the shortest way round the circle, with its sign, at the seam and
// for values outside the range.
#include <gtest/gtest.h>

#include "app/app.h"

namespace {

TEST(TurningRule, TakesTheShortestWayRoundTheCircle) {
  struct Case {
    float a, b;
    int turn;
  } const cases[] = {
      {0, 90, 90},
      {90, 0, -90},
      {350, 10, 20},
      {10, 350, -20},
      {0, 179, 179},
      {0, 180, -180},
      {180, 0, -180},
      {0, 0, 0},
      {-90, 90, -180},
      {720, 45, 45},
      {45.5f, 90, 44},
      {90, 45.5f, -44},
      {359, 0, 1},
      {0, 359, -1},
      {-10, 10, 20},
      // Halfway is the whole number 179, so a turn of 179.5 already goes the other way round.
      {0, 179.5f, -180},
      {0, 179.25f, -180},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c_MyApp::m_WhichWayDoIGo(c.a, c.b, 0, 359), c.turn) << c.a << " -> " << c.b;
}

TEST(TurningRule, WorksOnAnOffsetRange) {
  // A range of 1..8: eight steps round, the result offset by lo, halfway at lo + 3.
  EXPECT_EQ(c_MyApp::m_WhichWayDoIGo(1, 3, 1, 8), 3);
  EXPECT_EQ(c_MyApp::m_WhichWayDoIGo(3, 1, 1, 8), -1);
}

}  // namespace
