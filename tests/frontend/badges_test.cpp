// Badges: the catalogue names, the sliding notices in the lower left and the badges box scroll.
#include <vector>

#include "app_fixture.h"

TEST_F(AppTest, BadgeCatalogueHoldsOnlyTheTestBadge) {
  EXPECT_EQ(app->p_BadgeID(0), "Test Badge|This is a Test Badge which has no purpose.");
  EXPECT_EQ(app->p_BadgeName(0), "Test Badge");
  for (int n : {-1, 1, 5, 63, 255, 256}) {
    EXPECT_EQ(app->p_BadgeID(n), "") << n;
    EXPECT_EQ(app->p_BadgeName(n), "") << n;
  }
}

TEST_F(AppTest, NoNoticeDrawsNothingInAnyUpdate) {
  Boot();
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ShowBadges();
  EXPECT_EQ(entries(), 0);
  for (int s = 0; s < 15; s++) EXPECT_EQ(app->m_BadgePopTime[s], 0);
}

// A notice slides in from the left over 10 updates, stays, slides out and frees its slot after
// its last drawing.
TEST_F(AppTest, NoticeSlidesInStaysAndLeaves) {
  Boot();
  app->m_BadgePopId[2] = 0;
  app->m_BadgePopTime[2] = 1;
  std::vector<float> xs;
  for (int u = 0; u < 245; u++) {
    app->p_CLS2D(0, 0, 0, 1);
    app->p_ShowBadges();
    xs.push_back(entries() > 0 ? entry(0, 1) : 1.0f);  // the panel is the first record
    if (entries() > 0) {
      EXPECT_EQ(entry(0, 0), kUnset);
      EXPECT_EQ(entry(0, 2), 480 - 34 * 3);  // slot 2 sits third from the bottom
    }
  }
  EXPECT_EQ(xs[0], -128);  // timer 2
  EXPECT_EQ(xs[8], 0);     // timer 10: fully in
  EXPECT_EQ(xs[228], 0);   // timer 230: still in
  EXPECT_EQ(xs[229], -16);
  EXPECT_EQ(xs[239], -176);  // timer 241: drawn one last time
  EXPECT_EQ(xs[240], 1.0f);  // then gone
  EXPECT_EQ(app->m_BadgePopTime[2], 0);

  // The test badge carries its name and its icon at half size.
  app->m_BadgePopTime[0] = 5;
  app->p_CLS2D(0, 0, 0, 1);
  app->p_ShowBadges();
  bool icon = false;
  for (int k = 0; k < entries(); k++) {
    if (entry(k, 0) == 80) {
      icon = true;
      EXPECT_EQ(entry(k, 4), 0.5f);
      EXPECT_EQ(entry(k, 6), 0);
    }
  }
  EXPECT_TRUE(icon);
}

TEST_F(AppTest, BadgesBoxScrollsByKeysAndDrag) {
  Boot();
  headless::SetKey(40, true);  // down
  for (int i = 0; i < 3; i++) app->p_BadgesBox();
  EXPECT_EQ(app->m_BadgesScrollTarget, -48);
  headless::SetKey(40, false);
  headless::SetKey(38, true);  // up: never above the top
  for (int i = 0; i < 5; i++) app->p_BadgesBox();
  EXPECT_EQ(app->m_BadgesScrollTarget, 0);
  headless::SetKey(38, false);

  app->m_BadgesScrollTarget = -200;
  app->m_MouseWasDown = 1;
  app->m_MouseX = 320;
  app->m_MouseLastY = 100;
  app->m_MouseY = 120;  // dragged 20 down
  app->p_BadgesBox();
  EXPECT_EQ(app->m_BadgesScrollTarget, -170);
  app->m_MouseX = 40;  // over the frame: no drag
  app->p_BadgesBox();
  EXPECT_EQ(app->m_BadgesScrollTarget, -170);

  app->m_MouseWasDown = 0;
  for (int i = 0; i < 60; i++) app->p_BadgesBox();
  EXPECT_EQ(app->m_BadgesScroll, -170);  // eased and snapped
}
