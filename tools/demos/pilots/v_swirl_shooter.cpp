// Game V's pilot: picks the foe nearest the left edge, works out the height it will have circled
// to when a shot gets there, and rides the edge to that height, keeping out of the lanes of
// bullets about to arrive; it fires in bursts. After about forty seconds it stops dodging and
// rides into the bullets instead.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and object records, as the game keeps them.
constexpr int kShipX = 1, kShipY = 2;
constexpr int kLastObject = 250, kKind = 0, kX = 1, kY = 2, kSpin = 3;
constexpr float kFirstFoe = 1, kLastFoe = 4, kBullet = 13;
constexpr float kShotSpeed = 8, kBulletSpeed = 4, kLane = 26, kStep = 8;
constexpr float kDegPerRad = 57.29578f;
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

bool IsFoe(float kind) {
  return kind >= kFirstFoe && kind <= kLastFoe;
}

// The height the nearest foe will have circled to when a shot from the ship reaches it.
bool FoeHeight(const c_MyApp& app, float& y) {
  const auto& v = app.m_GameVar;
  const float cx = bb_Zandrolux_jscrw / 2, cy = bb_Zandrolux_jscrh / 2;
  float nearest = 1e9f;
  for (int i = 0; i <= kLastObject; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (!IsFoe(o[kKind]) || o[kX] < v[kShipX] + 16 || o[kX] > nearest || o[kY] < 0) continue;
    nearest = o[kX];
    const float dx = o[kX] - cx, dy = o[kY] - cy;
    const float time = (o[kX] - v[kShipX]) / kShotSpeed;
    const float a = (std::atan2(dx, -dy) * kDegPerRad + o[kSpin] * time) / kDegPerRad;
    y = cy - std::hypot(dx, dy) * std::cos(a);
  }
  return nearest < 1e9f;
}

// Whether a bullet reaches height y at the ship's edge within `soon` updates.
bool BulletLane(const c_MyApp& app, float y, float soon) {
  const auto& v = app.m_GameVar;
  for (int i = 0; i <= kLastObject; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (o[kKind] != kBullet || o[kX] < v[kShipX] - 16 || std::fabs(o[kY] - y) >= kLane) continue;
    if ((o[kX] - v[kShipX]) / kBulletSpeed < soon) return true;
  }
  return false;
}

// The height nearest `want` the ship can get to and sit at without meeting a bullet.
float SafeHeight(const c_MyApp& app, float want) {
  const float H = bb_Zandrolux_jscrh, y = app.m_GameVar[kShipY];
  float best = y, bestCost = 1e9f;
  for (float to = 52; to <= H - 52; to += 4) {
    const float travel = std::fabs(to - y) / kStep;
    if (BulletLane(app, to, travel + 30)) continue;
    bool crossing = false;  // lanes on the way, met while passing
    for (float p = std::min(y, to); p <= std::max(y, to) && !crossing; p += 8)
      crossing = BulletLane(app, p, travel + 4);
    const float cost = std::fabs(to - want) + (crossing ? 400.0f : 0.0f);
    if (cost < bestCost) {
      bestCost = cost;
      best = to;
    }
  }
  return best;
}

float NearestBulletHeight(const c_MyApp& app, float fallback) {
  float nearest = 1e9f, y = fallback;
  for (int i = 0; i <= kLastObject; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (o[kKind] == kBullet && o[kX] > app.m_GameVar[kShipX] && o[kX] < nearest) {
      nearest = o[kX];
      y = o[kY];
    }
  }
  return y;
}

void SteerV(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  float want = bb_Zandrolux_jscrh / 2;
  FoeHeight(app, want);
  const float to = update < kCareless ? SafeHeight(app, want) : NearestBulletHeight(app, want);
  headless::SetJoy(0, 0, 0, -std::clamp((to - v[kShipY]) / kStep, -1.0f, 1.0f));
  // Bursts: a held button fires ever more slowly, so let go for a moment now and then.
  if (update % 30 == 0) headless::SetKey(kSpace, true);
  if (update % 30 == 26) headless::SetKey(kSpace, demos::Next(rng) % 8 == 0);
}

}  // namespace

ZX_DEMO_PILOT(22, SteerV);
