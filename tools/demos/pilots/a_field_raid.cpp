// Game A's pilot: walks to the nearest waiting flag, carries it home, and on the way out turns to
// shoot a soldier that stands in its row; it steps out of the row of a shot coming at it. After
// about forty seconds it stops shooting and walks into the soldiers' line of fire, so the run ends
// in a game over.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kFire = 'Z';
constexpr int kPlayerX = 1, kPlayerY = 2, kFacing = 5, kCarrying = 11;
constexpr int kMarker = 1;
constexpr float kFlagWaiting = 1, kBaseCell = -1;
constexpr int kLastEnemy = 49, kState = 0, kX = 1, kY = 2;
constexpr float kActive = 1;
constexpr int kFirstShot = 50, kLastShot = 200, kOwner = 0, kShotX = 1, kShotY = 2, kSpeedX = 3;
constexpr float kEnemyShot = 2;
constexpr int kCareless = 2400;  // from here on the pilot neither shoots nor minds the soldiers

struct Layout {
  float t, left, top;
  static Layout Now() {
    const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh, t = std::min(W / 32, H / 26);
    return {t, W / 2 - 16 * t, H - 23 * t};
  }
  float CellX(int x, int y) const { return left + t * x + (y % 2 == 0 ? t : 0); }
  float CellY(int y) const { return top + 0.6f * t * y; }
};

struct Point {
  float x = -1, y = -1;
  bool Valid() const { return x >= 0; }
};

// The nearest cell carrying `marker`: a waiting flag, or with a flag in hand a free base cell.
Point NearestMarker(const c_MyApp& app, const Layout& l, float marker, float px, float py) {
  Point best;
  float bestDist = 1e9f;
  for (int y = 0; y < 36; y++)
    for (int x = 0; x < 32; x++) {
      if (app.m_Store[500 * y + 10 * x + kMarker] != marker) continue;
      const float cx = l.CellX(x, y), cy = l.CellY(y);
      const float d = std::hypot(cx - px, cy - py);
      if (d < bestDist) {
        bestDist = d;
        best = {cx, cy};
      }
    }
  return best;
}

// The nearest active soldier, or one in the player's row within shooting range when `inRow`.
Point NearestSoldier(const c_MyApp& app, const Layout& l, float px, float py, bool inRow) {
  Point best;
  float bestDist = 1e9f;
  for (int e = 0; e <= kLastEnemy; e++) {
    const int r = 10 * e;
    if (app.m_Obj[r + kState] != kActive) continue;
    const float ex = app.m_Obj[r + kX], ey = app.m_Obj[r + kY];
    if (inRow && (std::fabs(ey - py) > 0.3f * l.t || std::fabs(ex - px) > 9 * l.t)) continue;
    const float d = std::hypot(ex - px, ey - py);
    if (d < bestDist) {
      bestDist = d;
      best = {ex, ey};
    }
  }
  return best;
}

// A soldier's shot flying at the player along the row: which way to step out of it (-1 up,
// 1 down), or 0 when none is coming.
int Dodge(const c_MyApp& app, const Layout& l, float px, float py) {
  for (int s = kFirstShot; s <= kLastShot; s++) {
    const float* o = &app.m_Obj[10 * s];
    if (o[kOwner] != kEnemyShot) continue;
    const float ahead = (px - o[kShotX]) * (o[kSpeedX] > 0 ? 1.0f : -1.0f);
    if (ahead < -0.5f * l.t || ahead > 7 * l.t || std::fabs(o[kShotY] - py) > 0.8f * l.t) continue;
    return py <= o[kShotY] ? -1 : 1;
  }
  return 0;
}

void Walk(const Layout& l, Point to, float px, float py) {
  const float slack = 0.2f * l.t;
  headless::SetKey(kLeft, to.Valid() && px > to.x + slack);
  headless::SetKey(kRight, to.Valid() && px < to.x - slack);
  headless::SetKey(kUp, to.Valid() && py > to.y + slack);
  headless::SetKey(kDown, to.Valid() && py < to.y - slack);
}

void SteerA(c_MyApp& app, uint32_t& rng, int update) {
  const Layout l = Layout::Now();
  const auto& v = app.m_GameVar;
  const float px = v[kPlayerX], py = v[kPlayerY];
  const bool carrying = v[kCarrying] != 0;

  if (update >= kCareless) {
    // Stand next to the nearest soldier, where its sideways shots land.
    Point s = NearestSoldier(app, l, px, py, false);
    if (s.Valid()) s.x += (px < s.x ? -2 : 2) * l.t;
    Walk(l, s.Valid() ? s : NearestMarker(app, l, carrying ? kBaseCell : kFlagWaiting, px, py), px, py);
    headless::SetKey(kFire, false);
    return;
  }

  // A shot coming along the row: step up or down out of its way first.
  if (const int dodge = Dodge(app, l, px, py); dodge != 0) {
    headless::SetKey(kLeft, false);
    headless::SetKey(kRight, false);
    headless::SetKey(kUp, dodge < 0);
    headless::SetKey(kDown, dodge > 0);
    headless::SetKey(kFire, false);
    return;
  }

  // A soldier in the row: face him and fire (the fire button must be let go between shots).
  const Point target = carrying ? Point{} : NearestSoldier(app, l, px, py, true);
  if (target.Valid()) {
    const bool faceRight = target.x > px;
    const bool facing = (v[kFacing] == 1) == faceRight;
    headless::SetKey(kLeft, !facing && !faceRight);
    headless::SetKey(kRight, !facing && faceRight);
    headless::SetKey(kUp, false);
    headless::SetKey(kDown, false);
    headless::SetKey(kFire, facing && update % 16 < 4 && demos::Next(rng) % 4 != 0);
    return;
  }
  Walk(l, NearestMarker(app, l, carrying ? kBaseCell : kFlagWaiting, px, py), px, py);
  headless::SetKey(kFire, false);
}

}  // namespace

ZX_DEMO_PILOT(1, SteerA);
