// Where the main menu puts things, shared by the menu, the marks that show which rows of its
// score panel can be watched, and the tests. The visible extent is 640 units wide and 360 (16:9)
// to 480 (4:3) high; a screen shorter than 420 takes a compact layout (smaller titles, the
// description and the start hint higher up, the score lists closer together), so the titles,
// the description, the start hint, the raised calendar column and both full lists of ten stay
// whole and apart on every shape.
#pragma once

#include <algorithm>
#include <cmath>

#include "app/app.h"

namespace menu_layout {

constexpr float kPanelW = 140;   // the score panel on the right; the strip and titles avoid it
constexpr float kBestTop = 60;   // the best-ten list's heading starts here, its rows below it
constexpr float kFullHeight = 480;     // from here the lists take the roomy layout
constexpr float kCompactBelow = 420;   // below this the titles take the compact layout
constexpr float kDemoClearance = 34;   // the demo button and the gap above it, at the foot
constexpr float kListGap = 8;          // between the two lists in the compact layout

inline float PanelX(const c_MyApp& app) {
  return bb_Zandrolux_jscrw - kPanelW - 4 * static_cast<float>(app.m_MenuSlide);
}

// The size of the lists' text: 1.5, or less where both lists of ten would not fit.
inline float ListSize() {
  const float H = bb_Zandrolux_jscrh;
  if (H >= kFullHeight) return 1.5f;
  return std::clamp((H - kBestTop - kDemoClearance - kListGap) / 220.0f, 0.5f, 1.5f);
}

// One text line of the lists (the font's line height at the lists' size); 0 while the font is
// loading.
inline float RowHeight(const c_MyApp& app) {
  const float line = static_cast<float>(app.m_ImgInfo[3 * app.m_FontSlot + 1]);
  if (bb_Zandrolux_jscrh >= kFullHeight) return std::trunc(1.5f * line);
  return ListSize() * line;
}

// As many rows of each list as fit in half the screen, one to ten; every shape the screens are
// laid out for shows all ten.
inline int Rows(const c_MyApp& app) {
  const float H = bb_Zandrolux_jscrh;
  if (H < kFullHeight) return 10;
  const float rowHeight = RowHeight(app);
  int rows = 26;  // no font yet: as many as allowed
  if (rowHeight > 0) rows = static_cast<int>(std::floor(std::trunc(H - 90 - H / 2) / rowHeight));
  return std::clamp(rows, 1, 10);
}

// The top of best-ten row r (0 = the best), under the heading line.
inline float BestRowTop(const c_MyApp& app, int r) {
  return kBestTop + static_cast<float>(r + 1) * RowHeight(app);
}

// Where the latest-ten list's heading starts.
inline float RecentTop(const c_MyApp& app) {
  const float H = bb_Zandrolux_jscrh;
  if (H >= kFullHeight) return H / 2 + 20;
  return kBestTop + 11 * RowHeight(app) + kListGap;
}

// The demo button at the foot of the panel.
struct Box {
  float x, y, w, h;
};
inline Box DemoButton(const c_MyApp& app) {
  return {PanelX(app) + 12, bb_Zandrolux_jscrh - 30, kPanelW - 24, 22};
}

// The credits badge in the top right corner, whole below the top edge.
constexpr float kCreditsSize = 0.2f;
inline float CreditsY(const c_MyApp& app) {
  return 30 + 4 * static_cast<float>(app.m_MenuSlide);
}

// The titles, the description and the start hint.
struct Titles {
  float size;          // of both title lines
  float title1Y, title2Y;  // their centres
  float descY;         // the description's top
};
inline Titles TitleLayout() {
  const float H = bb_Zandrolux_jscrh;
  if (H < kCompactBelow) return {3, 20, 50, 66};
  const float y0 = std::trunc(0.2f * H);
  return {4, y0 - 40, y0, y0 + 32};
}

// The highlighted game's big faint icon: its centre, low enough to stay whole on a short screen.
inline float BigIconY() {
  const float H = bb_Zandrolux_jscrh;
  return std::max(H / 2 - 64, 128.0f);
}

}  // namespace menu_layout
