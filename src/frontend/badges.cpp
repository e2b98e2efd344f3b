// Badges: the catalogue of badge names, the notices that slide in at the lower left (drawn last,
// over everything) and the scrolling badges box over the menu. Nothing in the game awards a
// badge yet, so the notice queue stays empty and the box shows no entries.
#include <cmath>
#include <string>

#include "app/app.h"

namespace {

constexpr int kNoticeSlots = 13;  // slots 0..12 of the queue are shown, slot 0 lowest
constexpr int kNoticeW = 160;
constexpr int kBadgeSheet = 80;   // one icon per badge number below 64
constexpr int kUp = 0, kDown = 8;

}  // namespace

std::string c_MyApp::p_BadgeID(int n) {
  if (n == 0) return "Test Badge|This is a Test Badge which has no purpose.";
  return "";
}

std::string c_MyApp::p_BadgeName(int n) {
  const std::string entry = p_BadgeID(n);
  const auto bar = entry.find('|');
  if (bar == std::string::npos) return "";
  return entry.substr(0, bar);
}

// Each notice slides in over 10 updates, stays until update 230, slides out by 240 and frees
// its slot after being drawn that last time.
int c_MyApp::p_ShowBadges() {
  p_ResetDraw();
  const float H = bb_Zandrolux_jscrh;
  for (int s = 0; s < kNoticeSlots; s++) {
    int t = m_BadgePopTime[s];
    if (t <= 0) continue;
    t++;
    int x = 16 * t - kNoticeW;
    if (t > 230) x = 3840 - kNoticeW - 16 * t;
    if (x > 0) x = 0;
    m_BadgePopTime[s] = t > 240 ? 0 : t;

    const int id = m_BadgePopId[s];
    const float y = H - 34.0f * (s + 1);
    p_SetCol(0, 0, 80, 0.8f);
    p_Rect(x, y, kNoticeW, 32);
    p_SetCol(255, 255, 255, 1);
    p_Text(x + 16, y + 4, p_BadgeName(id), 0, 0);
    if (id >= 0 && id < 64) {
      p_SetSize(0.5f);
      p_DrawImg(kBadgeSheet, x + 144, y + 16, id);
      p_SetSize(1);
    }
  }
  return 0;
}

int c_MyApp::p_BadgesBox() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  p_SetSize(1);
  p_SetRot(0);
  m_Blend = 1;
  p_SetCol(255, 125, 0, 0.8f);
  p_Rect(0.1f * W, -1, 0.8f * W, H + 2);
  p_SetCol(100, 0, 0, 0.8f);
  p_Rect(0.12f * W, -1, 0.76f * W, H + 2);
  p_SetCol(255, 255, 255, 1);

  if (p_PlayKeyAll(kDown, 1) > 0) m_BadgesScrollTarget -= 16;
  if (p_PlayKeyAll(kUp, 1) > 0) m_BadgesScrollTarget += 16;
  if (m_BadgesScrollTarget > 0) m_BadgesScrollTarget = 0;
  // Dragging: the list follows the pointer.
  if (m_MouseWasDown != 0 && m_MouseX > 0.12f * W) {
    m_BadgesScrollTarget += 1.5f * static_cast<float>(m_MouseY - m_MouseLastY);
  }
  m_BadgesScroll -= (m_BadgesScroll - m_BadgesScrollTarget) / 6.0f;
  if (std::abs(m_BadgesScroll - m_BadgesScrollTarget) < 6) m_BadgesScroll = m_BadgesScrollTarget;
  return 0;
}
