// Game X's pilot: picks the flying missile that will land soonest and no blast is already
// waiting for, moves the crosshair to where that missile will be when a shot has flown there and
// bloomed, and fires. After about ten seconds it lets the missiles bound for standing towers
// through (still shooting the others), so the towers fall within the first wave: with none left
// the rest of the wave hurries by, and the wave's end is the game's.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes, missile records (m_Store) and shot records (m_Obj), as the game keeps them.
constexpr int kCrossX = 1, kCrossY = 2, kFireLatch = 12, kLaneState = 30;
constexpr float kLaneStanding = 1;
constexpr int kWaveMissiles = 20, kLastShot = 100;
constexpr int kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kTargetX = 5, kTargetY = 6;
constexpr float kFlying = 1;
constexpr float kShotSpeed = 8, kBloom = 12, kCovered = 40, kCrossSpeed = 12;
constexpr int kCareless = 600;
constexpr int kSpace = 32;

struct Point {
  float x, y;
};

// Whether a shot on its way, or a blast still growing, will take care of point p.
bool Covered(const c_MyApp& app, Point p) {
  for (int r = 0; r <= kLastShot; r++) {
    const float* s = &app.m_Obj[10 * r];
    if (s[kState] == 0) continue;
    const float x = s[kState] == 1 ? s[kTargetX] : s[kX], y = s[kState] == 1 ? s[kTargetY] : s[kY];
    if (s[kState] < 120 && std::hypot(x - p.x, y - p.y) < kCovered) return true;
  }
  return false;
}

// Whether missile m is bound for a tower that still stands.
bool BoundForTower(const c_MyApp& app, const float* m) {
  const int lane = static_cast<int>(std::lround((m[kTargetX] - bb_Zandrolux_jscrw / 2) / 100));
  return lane != 0 && app.m_GameVar[kLaneState + lane] == kLaneStanding;
}

// Where to aim for the missile that lands soonest with no blast waiting for it (when `spareTowers`
// none bound for a standing tower); false if there is none.
bool AimPoint(const c_MyApp& app, bool spareTowers, Point& aim) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  float soonest = 1e9f;
  for (int r = 0; r < kWaveMissiles; r++) {
    const float* m = &app.m_Store[10 * r];
    if (m[kState] != kFlying || m[kY] < 0 || (!spareTowers && BoundForTower(app, m))) continue;
    const float landsIn = (m[kTargetY] - m[kY]) / std::max(m[kVY], 0.01f);
    // Where it will be once a shot has flown to it and bloomed.
    float t = 0;
    Point p{m[kX], m[kY]};
    for (int i = 0; i < 3; i++) {
      t = std::hypot(p.x - W / 2, p.y - (H - 16)) / kShotSpeed + kBloom;
      p = {m[kX] + m[kVX] * t, m[kY] + m[kVY] * t};
    }
    p.y = std::min(p.y, H - 48);
    if (landsIn < soonest && !Covered(app, p)) {
      soonest = landsIn;
      aim = p;
    }
  }
  return soonest < 1e9f;
}

void SteerX(c_MyApp& app, uint32_t&, int update) {
  const auto& v = app.m_GameVar;
  Point aim{v[kCrossX], v[kCrossY]};
  const bool target = AimPoint(app, update < kCareless, aim);
  const float dx = aim.x - v[kCrossX], dy = aim.y - v[kCrossY];
  headless::SetJoy(0, 0, std::clamp(dx / kCrossSpeed, -1.0f, 1.0f),
                   -std::clamp(dy / kCrossSpeed, -1.0f, 1.0f));
  // One press a shot: the button is let go before the next.
  headless::SetKey(kSpace, target && v[kFireLatch] == 0 && std::hypot(dx, dy) < 6);
}

}  // namespace

ZX_DEMO_PILOT(24, SteerX);
