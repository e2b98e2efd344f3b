// The draw list: every screen records its picture here during the update as 15-float entries
// stamped with the current draw state; the render plays the list back. 2,499 entries fit, not
// 2,500: the guard is checked before the write.
#include <algorithm>

#include "app/app.h"

namespace {

constexpr int kEntry = 15;
constexpr int kLastStart = 37484;  // a record is taken only while m_DrawCount <= this

struct InkFactor {
  float r, g, b;
};
constexpr InkFactor kInk[] = {
    {0.3f, 0.3f, 0.3f},  // grey, for any unknown code
    {1, 0.1f, 0.1f},     // 1 red
    {1, 0.5f, 0.1f},     // 2 orange
    {1, 1, 0.1f},        // 3 yellow
    {0.1f, 1, 0.1f},     // 4 green
    {0.1f, 1, 1},        // 5 cyan
    {0.1f, 0.1f, 1},     // 6 blue
    {0.5f, 0.1f, 1},     // 7 purple
    {1, 0.1f, 0.5f},     // 8 pink
    {1, 1, 1},           // 9 white
};

// Writes one entry with the current draw state; returns false when the list is full.
bool record(c_MyApp& app, float code, float a, float b, float c, float d, float frame, bool image) {
  if (app.m_DrawCount > kLastStart) return false;
  const int p = app.m_DrawCount;
  auto& l = app.m_DrawList;
  l[p] = code;
  l[p + 1] = a;
  l[p + 2] = b;
  l[p + 3] = app.m_Rot;
  l[p + 4] = image ? app.m_SizeX : c;
  l[p + 5] = image ? app.m_SizeY : d;
  l[p + 6] = frame;
  l[p + 7] = app.m_Alpha;
  l[p + 10] = app.m_ColR;
  l[p + 11] = app.m_ColG;
  l[p + 12] = app.m_ColB;
  l[p + 13] = static_cast<float>(app.m_Blend);
  app.m_DrawCount += kEntry;
  return true;
}

}  // namespace

int c_MyApp::p_ResetDraw() {
  m_SizeX = m_SizeY = 1;
  m_Rot = 0;
  m_ColR = m_ColG = m_ColB = 255;
  m_Alpha = 1;
  m_Blend = 1;
  return 0;
}

int c_MyApp::p_CLS2D(float r, float g, float b, float a) {
  if (r > kUnset) {
    m_ClsR = r;
    m_ClsG = g;
    m_ClsB = b;
    m_ClsA = a;
  }
  p_ResetDraw();
  m_DrawCount = 0;
  return 0;
}

int c_MyApp::p_SetRot(float angle) {
  m_Rot = -angle;
  return 0;
}

int c_MyApp::p_Alpha(float a) {
  m_Alpha = a;
  return 0;
}

int c_MyApp::p_SetCol(float r, float g, float b, float a) {
  m_ColR = r;
  m_ColG = g;
  m_ColB = b;
  if (a > kUnset) m_Alpha = a;
  return 0;
}

int c_MyApp::p_SetSize(float sx, float sy) {
  m_SizeX = sx;
  m_SizeY = sy > kUnset ? sy : sx;
  return 0;
}

int c_MyApp::p_Ink(int code, float brightness) {
  const InkFactor& f = (code >= 1 && code <= 9) ? kInk[code] : kInk[0];
  m_ColR = std::clamp(f.r * brightness * 255.0f, 0.0f, 255.0f);
  m_ColG = std::clamp(f.g * brightness * 255.0f, 0.0f, 255.0f);
  m_ColB = std::clamp(f.b * brightness * 255.0f, 0.0f, 255.0f);
  return 0;
}

int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) {
  record(*this, static_cast<float>(slot), x, y, 0, 0, frame, true);
  return 0;
}

int c_MyApp::p_DrawGfx(float x, float y, int n) {
  record(*this, static_cast<float>(n / 64), x, y, 0, 0, static_cast<float>(n % 64), true);
  return 0;
}

int c_MyApp::p_Rect(float x, float y, float w, float h) {
  record(*this, kDrawRect, x, y, w, h, 0, false);
  return 0;
}

int c_MyApp::p_Oval(float x, float y, float rx, float ry) {
  record(*this, kDrawOval, x, y, rx, ry, 0, false);
  return 0;
}

int c_MyApp::p_Line(float x1, float y1, float x2, float y2) {
  record(*this, kDrawLine, x1, y1, x2, y2, 0, false);
  return 0;
}
