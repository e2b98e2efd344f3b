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
  if (app.p_WorldShown()) return {PanelX(app) + 8, bb_Zandrolux_jscrh - 30, 60, 22};
  return {PanelX(app) + 12, bb_Zandrolux_jscrh - 30, kPanelW - 24, 22};
}
// The Local/World switch beside it, while a server is set.
inline Box ViewSwitch(const c_MyApp& app) {
  return {PanelX(app) + 72, bb_Zandrolux_jscrh - 30, 60, 22};
}

// The world view's button to the options box with the world board's settings, above them.
inline Box WorldOptions(const c_MyApp& app) {
  return {PanelX(app) + 8, bb_Zandrolux_jscrh - 56, 124, 22};
}

// The world view of the panel: its heading at kBestTop, then the best ten in small text, the
// player's own line, and a note; all above the buttons on the shortest screen.
constexpr float kWorldSize = 1;  // names take up to 12 letters: the small text fits them
inline float WorldRowHeight() {
  return bb_Zandrolux_jscrh >= kFullHeight ? 16 : 13;
}
inline float WorldRowTop(int r) {  // the player's own line and the note follow the rows
  return kBestTop + 22 + WorldRowHeight() * static_cast<float>(r);
}

// The name box: the question put once, or the name or server to edit, with an on-screen
// keyboard of 5 rows of 13 letters and three buttons under it, in the middle of the screen.
struct Ask {
  float x, y, w, h;           // the box
  float fieldY;               // the centre of the typed text
  float gridX, gridY;         // the top left of the letters
  float cellW, cellH;
  Box buttons[3];             // delete, yes / save, no / cancel
};
inline Ask AskLayout() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  Ask a{};
  a.w = 360;
  a.h = 256;
  a.x = std::trunc(W / 2 - a.w / 2);
  a.y = std::trunc(H / 2 - a.h / 2);
  a.fieldY = a.y + 86;
  a.cellW = 22;
  a.cellH = 18;
  a.gridX = a.x + (a.w - 13 * a.cellW) / 2;
  a.gridY = a.y + 106;
  const float by = a.gridY + 5 * a.cellH + 8;
  a.buttons[0] = {a.x + 18, by, 72, 22};
  a.buttons[1] = {a.x + 102, by, 120, 22};
  a.buttons[2] = {a.x + 234, by, 108, 22};
  return a;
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
