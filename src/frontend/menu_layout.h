// Where the main menu's score panel puts things, shared by the panel and the marks that show
// which of its rows can be watched.
#pragma once

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace menu_layout {

constexpr float kPanelW = 140;   // the score panel on the right; the strip and titles avoid it
constexpr float kBestTop = 60;   // the best-ten list's heading starts here, its rows below it

inline float PanelX(const c_MyApp& app) {
  return bb_Zandrolux_jscrw - kPanelW - 4 * static_cast<float>(app.m_MenuSlide);
}

// One text line of the lists (the font's height at size 1.5); 0 while the font is loading.
inline int RowHeight(const c_MyApp& app) {
  return static_cast<int>(1.5f * static_cast<float>(app.m_ImgInfo[3 * app.m_FontSlot + 1]));
}

// As many rows of each list as fit in half the screen: one to ten.
inline int Rows(const c_MyApp& app) {
  const int rowHeight = RowHeight(app);
  int rows = 26;  // no font yet: as many as allowed
  const float H = bb_Zandrolux_jscrh;
  if (rowHeight > 0) rows = static_cast<int>(std::floor(std::trunc(H - 90 - H / 2) / static_cast<float>(rowHeight)));
  return std::clamp(rows, 1, 10);
}

// The top of best-ten row r (0 = the best), under the heading line.
inline float BestRowTop(const c_MyApp& app, int r) {
  return kBestTop + static_cast<float>((r + 1) * RowHeight(app));
}

// The demo button at the foot of the panel.
struct Box {
  float x, y, w, h;
};
inline Box DemoButton(const c_MyApp& app) {
  return {PanelX(app) + 12, bb_Zandrolux_jscrh - 30, kPanelW - 24, 22};
}

}  // namespace menu_layout
