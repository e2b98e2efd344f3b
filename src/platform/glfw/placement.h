// Where the desktop window opens: the rule that needs no window, so it is tested headless.
// A first run opens at the largest whole multiple of 640 x 480 that fits about 80 % of the
// monitor's work area, centred on it. Later runs open where the player left the window (size,
// place, monitor, fullscreen), unless that place now lies off every monitor (a monitor was
// unplugged or rearranged): the window then comes back, centred, on the monitor it was on, or
// on the primary one. The remembered placement is one line of text in the save folder.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace zxglfw {

struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct MonitorInfo {
  std::string name;
  ScreenRect bounds;    // the whole monitor, in desktop coordinates
  ScreenRect workArea;  // less the task bars and docks
};

struct WindowPlacement {
  ScreenRect rect;         // the windowed window's client area (kept while fullscreen too)
  bool fullscreen = false;
  std::string monitor;     // name of the monitor it is on (fullscreen on that one)
  bool remembered = false; // false: nothing was saved yet
};

constexpr int kBaseW = 640, kBaseH = 480;
constexpr int kMinWindowW = 160, kMinWindowH = 120;
// How much of a window must lie on some monitor for it to count as reachable: enough of its top
// to grab it by the title bar.
constexpr int kReachableW = 96, kReachableH = 32;

inline int Overlap(const ScreenRect& a, const ScreenRect& b) {
  const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The largest whole multiple of 640 x 480 within 80 % of the work area (at least 1x), centred.
inline ScreenRect FirstWindow(const ScreenRect& workArea) {
  const int k = std::max(1, std::min(workArea.w * 4 / 5 / kBaseW, workArea.h * 4 / 5 / kBaseH));
  const int w = kBaseW * k, h = kBaseH * k;
  return {workArea.x + (workArea.w - w) / 2, workArea.y + (workArea.h - h) / 2, w, h};
}

// The monitor holding most of the rectangle; -1 when it touches none.
inline int MonitorOf(const ScreenRect& r, const std::vector<MonitorInfo>& monitors) {
  int best = -1, most = 0;
  for (size_t i = 0; i < monitors.size(); i++) {
    const int o = Overlap(r, monitors[i].bounds);
    if (o > most) {
      most = o;
      best = static_cast<int>(i);
    }
  }
  return best;
}

inline int MonitorNamed(const std::string& name, const std::vector<MonitorInfo>& monitors) {
  for (size_t i = 0; i < monitors.size(); i++)
    if (!name.empty() && monitors[i].name == name) return static_cast<int>(i);
  return -1;
}

// Whether the window's top strip (where it is grabbed) lies on some monitor's work area.
inline bool Reachable(const ScreenRect& r, const std::vector<MonitorInfo>& monitors) {
  const ScreenRect top{r.x, r.y, r.w, std::min(r.h, kReachableH)};
  for (const MonitorInfo& m : monitors) {
    const ScreenRect& a = m.workArea;
    const int w = std::min(top.x + top.w, a.x + a.w) - std::max(top.x, a.x);
    const int h = std::min(top.y + top.h, a.y + a.h) - std::max(top.y, a.y);
    if (w >= std::min(kReachableW, r.w) && h >= top.h) return true;
  }
  return false;
}

// Where the window opens, given what was remembered, the monitors now attached and which of them
// is the primary one. The result's monitor names the monitor it opens on.
inline WindowPlacement PlaceWindow(const WindowPlacement& saved, const std::vector<MonitorInfo>& monitors,
                                   int primary) {
  WindowPlacement out = saved;
  out.remembered = true;
  if (monitors.empty()) {  // nothing to measure against: keep what there is
    if (!saved.remembered || saved.rect.w < kMinWindowW || saved.rect.h < kMinWindowH)
      out.rect = {0, 0, kBaseW, kBaseH};
    return out;
  }
  if (primary < 0 || primary >= static_cast<int>(monitors.size())) primary = 0;
  const bool sane = saved.remembered && saved.rect.w >= kMinWindowW && saved.rect.h >= kMinWindowH;
  if (!sane) {
    out.rect = FirstWindow(monitors[primary].workArea);
    out.fullscreen = saved.remembered && saved.fullscreen;
    out.monitor = monitors[primary].name;
    return out;
  }

  int home = MonitorNamed(saved.monitor, monitors);
  if (Reachable(saved.rect, monitors)) {
    // Windowed, it is on whichever monitor holds most of it; fullscreen, on the one it filled.
    const int on = MonitorOf(saved.rect, monitors);
    if (on >= 0 && !(saved.fullscreen && home >= 0)) home = on;
    if (home < 0) home = primary;
  } else {
    // Off every monitor: back, centred, on the monitor it was on, or the primary one.
    if (home < 0) home = primary;
    const ScreenRect& area = monitors[home].workArea;
    ScreenRect r = saved.rect;
    if (r.w > area.w || r.h > area.h) r = FirstWindow(area);
    r.x = area.x + (area.w - r.w) / 2;
    r.y = area.y + (area.h - r.h) / 2;
    out.rect = r;
  }
  out.monitor = monitors[home].name;
  return out;
}

// "x y w h fullscreen monitor-name" on one line; the name may hold spaces.
inline std::string WritePlacement(const WindowPlacement& p) {
  char head[96];
  std::snprintf(head, sizeof head, "%d %d %d %d %d ", p.rect.x, p.rect.y, p.rect.w, p.rect.h,
                p.fullscreen ? 1 : 0);
  std::string name = p.monitor;
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r'; }),
             name.end());
  return head + name + "\n";
}

// Anything that is not such a line (a damaged or foreign file) reads as nothing remembered.
inline WindowPlacement ReadPlacement(const std::string& text) {
  WindowPlacement p;
  int x = 0, y = 0, w = 0, h = 0, full = 0, used = 0;
  if (std::sscanf(text.c_str(), "%d %d %d %d %d %n", &x, &y, &w, &h, &full, &used) < 5) return p;
  if (w < kMinWindowW || h < kMinWindowH || w > 100000 || h > 100000 || (full != 0 && full != 1)) return p;
  if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return p;
  p.rect = {x, y, w, h};
  p.fullscreen = full == 1;
  std::string name = text.substr(static_cast<size_t>(used));
  const size_t end = name.find_first_of("\r\n");
  if (end != std::string::npos) name.resize(end);
  p.monitor = name;
  p.remembered = true;
  return p;
}

}  // namespace zxglfw
