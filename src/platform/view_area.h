// Where the game's picture lies in a window: the whole window while its shape is one the screens
// are laid out for, else the middle part of the nearest such shape, the rest left to bars. The
// render, the pointer mapping and the screenshots (desktop and browser) all use this one rule.
//
// The screens are laid out for a visible extent 640 units wide and 360 (16:9) to 480 (4:3)
// high: a 21:9 or 32:9 monitor shows the 640 x 360 of a 16:9 one between bars, and a portrait
// window the 640 x 480 of a 4:3 one, instead of a menu and playfields cut down to a sliver.
#pragma once

#include <cmath>

namespace viewarea {

constexpr float kWidest = 16.0f / 9.0f;  // width over height
constexpr float kTallest = 3.0f / 4.0f;  // height over width

struct Rect {
  float x, y, w, h;  // device pixels, from the window's top left
};

inline Rect Fit(int w, int h) {
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  Rect v{0, 0, W, H};
  if (w <= 0 || h <= 0) return v;
  if (v.w > v.h * kWidest) v.w = v.h * kWidest;
  if (v.h > v.w * kTallest) v.h = v.w * kTallest;
  // Whole pixels for the bars, so the picture's edge is one clean line.
  v.x = std::floor((W - v.w) / 2);
  v.y = std::floor((H - v.h) / 2);
  return v;
}

// The picture's pixels for reading back from a bottom-up framebuffer of w x h: left, bottom,
// width, height, all whole and within the framebuffer.
struct Pixels {
  int x, y, w, h;
};
inline Pixels FitPixels(int w, int h) {
  const Rect r = Fit(w, h);
  Pixels p{static_cast<int>(r.x), 0, static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
  if (p.w < 1 || p.x + p.w > w) p = {0, p.y, w, p.h};
  const int top = static_cast<int>(r.y);
  p.y = h - top - p.h;
  if (p.h < 1 || p.y < 0) p = {p.x, 0, p.w, h};
  return p;
}

}  // namespace viewarea
