// The menu's ways into watching: a row of the highlighted game's best ten that has its run kept
// is marked, and can be picked with up/down and fire, or clicked; the demo button (¬U, or a
// click) plays the game's demo; and a menu left alone for 30 seconds plays demos by itself.
#include <algorithm>

#include "app/app.h"
#include "app/runs.h"
#include "app/watch_state.h"
#include "frontend/list_pick.h"
#include "frontend/menu_layout.h"
#include "platform/input_tape.h"

namespace {

constexpr int kActionUp = 0, kActionDown = 8, kActionDemo = 14, kActionBack = 99;
constexpr int kStartActions[] = {10, 11, 12, 13, 16, 17};
constexpr int kWatchPlayer = 0, kWatchDemo = 1, kWatchAttract = 2;
constexpr int kIdleSeconds = 30;  // the menu left alone this long starts attract mode
constexpr int kSfxStart = 98, kSfxStep = 99;

bool inside(const c_MyApp& app, float x, float y, float w, float h) {
  const float mx = static_cast<float>(app.m_MouseX), my = static_cast<float>(app.m_MouseY);
  return mx > x && mx < x + w && my > y && my < y + h;
}

bool anyInput(const c_MyApp& app) {
  for (int k = 0; k < kKeyCount; k++) {
    if (KeyDown(k) || KeyHit(k) > 0) return true;
  }
  for (int pad = 0; pad < 4; pad++) {
    for (int stick = 0; stick < 2; stick++) {
      if (std::abs(JoyX(stick, pad)) > 0.3f || std::abs(JoyY(stick, pad)) > 0.3f) return true;
    }
  }
  return app.m_MouseX != app.m_MouseLastX || app.m_MouseY != app.m_MouseLastY;
}

}  // namespace

// Pairs each row of the game's best ten with a kept run of its score: equal scores take their
// runs oldest first, as the table lists them.
int c_MyApp::p_ReadRunPaths(int game) {
  m_RunPaths.assign(10, std::string());
  m_RunPathsGame = game;
  if (game < 1 || game > 26) return 0;
  std::vector<runs::Kept> kept = runs::ListKept(RunsFolder(), game);
  for (int r = 0; r < 10; r++) {
    const int score = m_Records[(game - 1) * 10 + r];
    if (score <= 0) continue;
    const auto it = std::find_if(kept.begin(), kept.end(), [score](const runs::Kept& k) { return k.score == score; });
    if (it == kept.end()) continue;
    m_RunPaths[static_cast<size_t>(r)] = it->path;
    kept.erase(it);
  }
  return 0;
}

int c_MyApp::p_MenuRuns(int limit, bool boxOpen) {
  if (m_RunPathsGame != m_MenuGame) {
    p_ReadRunPaths(m_MenuGame);
    m_ListPick = 0;
  }
  const int rows = menu_layout::Rows(*this);
  auto watchable = [&](int row) {
    return row >= 1 && row <= rows && !m_RunPaths[static_cast<size_t>(row - 1)].empty();
  };
  auto held = [this](int action) { return p_PlayKeyAll(action, 1) != 0 || p_PlayKey(action, 1, -1) != 0; };
  m_IdleUpdates = boxOpen || anyInput(*this) ? 0 : m_IdleUpdates + 1;
  if (boxOpen) return 0;

  // The press is used up either way: a run that cannot be played says why in one line, and the
  // same press does not start the game instead.
  auto watch = [&](const std::string& path, int how, int place) {
    std::string error;
    if (!p_WatchFile(path, how, error)) {
      Print(error);
      return 1;
    }
    m_WatchNext->place = place;
    p_PlaySFX(kSfxStart, 1, 1, 0);
    return 1;
  };

  // Attract mode: the highlighted game's best run, else its demo.
  // Counted in updates, so a jump of the clock (a suspended machine) starts nothing.
  if (m_IdleUpdates >= kIdleSeconds * UpdateRate()) {
    m_IdleUpdates = 0;
    const int game = m_MenuGame <= limit ? m_MenuGame : 1;
    if (p_AttractWorld(game)) return 1;
    return watch(watchable(1) ? m_RunPaths[0] : p_DemoPath(game), kWatchAttract, -1);
  }

  // The world view picks world rows instead.
  if (m_ScoreView == 1 && p_WorldShown()) {
    if (p_MenuWorldRuns(limit) != 0) return 1;
    return p_MenuDemoButton(limit);
  }

  // Up and down walk the rows that have a run, with the game itself (no row picked) before the
  // first and after the last: up from the first run row, or back, returns to the game, so fire
  // starts it again.
  if (m_KeyLatch == 0 && (held(kActionUp) || held(kActionDown))) {
    const int step = held(kActionUp) ? -1 : 1;
    const int row = list_pick::Step(m_ListPick, step, rows, watchable);
    if (row != m_ListPick) {
      m_ListPick = row;
      m_KeyLatch = 1;
      p_PlaySFX(kSfxStep, 1.5f - 0.05f * static_cast<float>(row), 0.8f, 0);
    }
  }
  if (!watchable(m_ListPick)) m_ListPick = 0;
  if (m_ListPick > 0 && m_KeyLatch == 0 && p_PlayKeyAll(kActionBack, 1) != 0) {
    m_ListPick = 0;
    m_KeyLatch = 1;
  }
  bool fire = false;
  for (int action : kStartActions) fire = fire || held(action);
  if (m_ListPick > 0 && fire && m_KeyLatch == 0) {
    return watch(m_RunPaths[static_cast<size_t>(m_ListPick - 1)], kWatchPlayer, m_ListPick - 1);
  }

  // The pointer: on a watchable row it picks it, a click watches it; the demo button too.
  const float panelX = menu_layout::PanelX(*this);
  const float rowHeight = menu_layout::RowHeight(*this);
  const bool click = m_MouseHit > 0 && m_TouchLatch == 0;
  for (int row = 1; row <= rows && rowHeight > 0; row++) {
    if (!watchable(row) || !inside(*this, panelX, menu_layout::BestRowTop(*this, row - 1), menu_layout::kPanelW,
                                   rowHeight)) {
      continue;
    }
    if (m_MouseX != m_MouseLastX || m_MouseY != m_MouseLastY) m_ListPick = row;
    if (click) {
      m_TouchLatch = 1;
      return watch(m_RunPaths[static_cast<size_t>(row - 1)], kWatchPlayer, row - 1);
    }
  }
  return p_MenuDemoButton(limit);
}

// The demo button (or its key) plays the highlighted game's demo.
int c_MyApp::p_MenuDemoButton(int limit) {
  auto held = [this](int action) { return p_PlayKeyAll(action, 1) != 0 || p_PlayKey(action, 1, -1) != 0; };
  const bool click = m_MouseHit > 0 && m_TouchLatch == 0;
  const menu_layout::Box demo = menu_layout::DemoButton(*this);
  m_DemoHover = inside(*this, demo.x, demo.y, demo.w, demo.h) ? 1 : 0;
  const bool demoAsked = (m_DemoHover == 1 && click) ||
                         (m_KeyLatch == 0 && held(kActionDemo) && !held(kActionDown));
  if (demoAsked && m_MenuGame <= limit) {
    m_TouchLatch = 1;
    std::string error;
    if (!p_WatchFile(p_DemoPath(m_MenuGame), kWatchDemo, error)) {
      Print(error);
      return 1;
    }
    m_WatchNext->place = -1;
    p_PlaySFX(kSfxStart, 1, 1, 0);
    return 1;
  }
  return 0;
}

// A small arrow before every row that can be watched, a bar behind the picked one, and the
// demo button at the foot of the panel.
int c_MyApp::p_MenuRunMarks(bool boxOpen) {
  if (boxOpen) return 0;
  const float panelX = menu_layout::PanelX(*this);
  const float rowHeight = menu_layout::RowHeight(*this);
  const int rows = menu_layout::Rows(*this);
  p_ResetDraw();
  for (int row = 1; row <= rows && rowHeight > 0 && static_cast<size_t>(row) <= m_RunPaths.size() && m_ScoreView == 0;
       row++) {
    if (m_RunPaths[static_cast<size_t>(row - 1)].empty()) continue;
    const float top = menu_layout::BestRowTop(*this, row - 1);
    const float h = rowHeight;
    if (row == m_ListPick) {
      p_SetCol(255, 255, 255, 0.25f);
      p_Rect(panelX + 4, top - 2, menu_layout::kPanelW - 8, h);
    }
    p_SetCol(255, 220, 120, 1);
    for (int i = 0; i < 4; i++) {
      p_Rect(panelX + 8 + static_cast<float>(i), top + h * 0.35f - 4 + static_cast<float>(i), 1,
             8 - 2 * static_cast<float>(i));
    }
  }
  const menu_layout::Box demo = menu_layout::DemoButton(*this);
  p_SetCol(40, 90, 160, m_DemoHover == 1 ? 0.9f : 0.6f);
  p_Rect(demo.x, demo.y, demo.w, demo.h);
  p_SetSize(p_WorldShown() ? 1.0f : 1.5f);  // beside the world switch it takes the small text
  p_SetCol(255, 255, 255, 1);
  p_Text(demo.x + demo.w / 2, demo.y + demo.h / 2, "Demo ¬U", 1, 1);  // centred
  p_ResetDraw();
  return 0;
}
