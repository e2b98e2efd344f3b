// The render: paints the clear colour, notices a new window size (the loader then reloads the
// art at a suitable resolution), fits the 640 x 480 virtual screen by the larger axis ratio to
// the picture's part of the window (all of it, or the 16:9 or 4:3 middle between bars:
// platform/view_area.h) and plays the draw list back. Also the fallback screen for an unknown game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "platform/view_area.h"

namespace {
constexpr int kCallbackRender = 3;  // as numbered in a replay recording
}  // namespace

ViewArea FitViewArea(int w, int h) {
  const viewarea::Rect r = viewarea::Fit(w, h);
  return {r.x, r.y, r.w, r.h};
}

int c_MyApp::p_OnRender() {
  if (m_Watch) return p_WatchRender();
  p_RunTake(kCallbackRender);  // a render decides the scales and visible extent the updates read
  const int w = DeviceWidth();
  const int h = DeviceHeight();
  SetColor(m_ClsR, m_ClsG, m_ClsB);
  SetAlpha(m_ClsA);
  DrawRect(-1, -1, static_cast<float>(w + 2), static_cast<float>(h + 2));
  SetColor(255, 255, 255);
  SetAlpha(1);
  if (!p_FitScreen()) return 0;
  const ViewArea v = FitViewArea(w, h);
  const float ov = bb_Zandrolux_overscan;
  p_PlayDrawList(m_ScaleX, v.x + ov, v.y + ov * v.h / v.w);

  // Bars beside (or above and below) a picture narrower than the window, in the backdrop's
  // colour; they also hide what the screens draw beyond their visible extent.
  if (v.x > 0 || v.y > 0) {
    SetBlend(0);
    SetColor(m_ClsR, m_ClsG, m_ClsB);
    SetAlpha(1);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    if (v.x > 0) {
      DrawRect(-1, -1, v.x + 1, H + 2);
      DrawRect(v.x + v.w, -1, W - v.x - v.w + 1, H + 2);
    }
    if (v.y > 0) {
      DrawRect(-1, -1, W + 2, v.y + 1);
      DrawRect(-1, v.y + v.h, W + 2, H - v.y - v.h + 1);
    }
    SetColor(255, 255, 255);
  }
  return 0;
}

bool c_MyApp::p_FitScreen() {
  const int now = Millisecs();
  const int elapsed = MillisecsBetween(m_LastRenderMs, now);
  if (elapsed >= 1) m_Fps = 1000 / elapsed;
  m_FpsSmooth = (m_Fps + 9 * m_FpsSmooth) / 10;
  m_LastRenderMs = now;

  // A minimised window keeps the previous scales: nothing to fit, nothing to show.
  const int w = DeviceWidth();
  const int h = DeviceHeight();
  if (w <= 0 || h <= 0) return false;

  if (w != m_DevW || h != m_DevH) {
    m_Reload = 1;
    m_DevW = w;
    m_DevH = h;
  }

  // The picture's own part of the window (all of it, unless the window is wider than 16:9 or
  // taller than 9:16).
  const ViewArea v = FitViewArea(w, h);
  const float ov = bb_Zandrolux_overscan;
  const float W = v.w, H = v.h;
  const float rw = bb_Zandrolux_rawscrw, rh = bb_Zandrolux_rawscrh;
  const float sx = (W - 2 * ov) / rw;
  const float sy = (H - 2 * ov) / rh;
  if (sy > sx) {
    m_ScaleX = m_ScaleY = sy;
    bb_Zandrolux_jscrw = W / (H / rh);
    bb_Zandrolux_jscrh = H / (H / rh);
  } else {
    m_ScaleX = m_ScaleY = sx;
    bb_Zandrolux_jscrw = W / (W / rw);
    bb_Zandrolux_jscrh = H / (W / rw);
  }
  m_Landscape = bb_Zandrolux_jscrh <= bb_Zandrolux_jscrw ? 1 : 0;
  return true;
}

// Plays the draw list back: virtual unit (x, y) lands on device pixel (ox + s x, oy + s y).
int c_MyApp::p_PlayDrawList(float s, float ox, float oy, int from, int to) {
  if (m_DrawCount <= 0) return 0;
  const int end = to < 0 ? m_DrawCount : std::min(to, m_DrawCount);
  for (int p = std::max(0, from); p < end - 14; p += 15) {
    const float code = m_DrawList[p];
    SetAlpha(m_DrawList[p + 7]);
    SetColor(m_DrawList[p + 10], m_DrawList[p + 11], m_DrawList[p + 12]);
    SetBlend(m_DrawList[p + 13] == 3 ? 1 : 0);
    const float x = m_DrawList[p + 1], y = m_DrawList[p + 2];
    const float a = m_DrawList[p + 4], b = m_DrawList[p + 5];
    if (code == kDrawRect) {
      DrawRect(ox + s * x, oy + s * y, s * a, s * b);
    } else if (code == kDrawOval) {
      const float cx = ox + s * x, cy = oy + s * y, rx = s * a, ry = s * b;
      DrawOval(cx - rx, cy - ry, 2 * rx, 2 * ry);
    } else if (code == kDrawLine) {
      DrawLine(ox + s * x, oy + s * y, ox + s * a, oy + s * b);
    } else if (code > -1) {
      const int slot = static_cast<int>(code);
      if (slot < 100 && m_Images[slot] != 0) {
        DrawImage(m_Images[slot], ox + s * x, oy + s * y, m_DrawList[p + 3], s * a * m_ImgScale,
                  s * b * m_ImgScale, static_cast<int>(m_DrawList[p + 6]));
      }
    }
  }
  return 0;
}

int c_MyApp::p_Game() {
  m_BgR -= (m_BgR - m_BgTargetR) * 0.03125f;
  m_BgG -= (m_BgG - m_BgTargetG) * 0.03125f;
  m_BgB -= (m_BgB - m_BgTargetB) * 0.03125f;
  if (m_BgR > kUnset) {
    m_ClsR = m_BgR;
    m_ClsG = m_BgG;
    m_ClsB = m_BgB;
    m_ClsA = 1;
  }
  p_ResetDraw();
  m_DrawCount = 0;

  const float dx = (m_CamX - m_CamTargetX) * 0.125f;
  const float dy = (m_CamY - m_CamTargetY) * 0.125f;
  m_CamX -= dx;
  m_CamY -= dy;
  p_DoSnow(dx, dy);
  p_AnalogueControl(1);

  p_ResetDraw();
  p_DrawImg(0, 100, 100, 1);
  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
