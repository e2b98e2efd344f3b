// Game U's pilot: flies the ship to a post above the planet, where no blob's path comes, and from
// there turns toward the blob it can hit soonest (leading it, and never with the planet in the
// line of fire) and shoots in bursts. After about forty seconds it flies at the nearest blob.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and object records, as the game keeps them.
constexpr int kShipX = 1, kShipY = 2, kHeading = 5;
constexpr int kLastBlob = 49, kKind = 0, kX = 1, kY = 2, kVX = 3, kVY = 4;
constexpr float kBlob = 1, kShotSpeed = 4, kPlanetClear = 76;
constexpr float kDegPerRad = 57.29578f;
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

float Bearing(float dx, float dy) {
  return std::atan2(dx, -dy) * kDegPerRad;
}

// How far the segment from (ax, ay) to (bx, by) passes from the planet's centre.
float PlanetMiss(float ax, float ay, float bx, float by) {
  const float cx = bb_Zandrolux_jscrw / 2, cy = bb_Zandrolux_jscrh / 2;
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((cx - ax) * dx + (cy - ay) * dy) / (dx * dx + dy * dy + 0.001f), 0.0f, 1.0f);
  return std::hypot(ax + t * dx - cx, ay + t * dy - cy);
}

// The bearing to shoot along to meet blob record r, or false when the shot would meet the planet.
bool Lead(const c_MyApp& app, int r, float& bearing, float& time) {
  const auto& v = app.m_GameVar;
  const float* o = &app.m_Obj[r];
  float px = o[kX], py = o[kY];
  time = 0;
  for (int i = 0; i < 3; i++) {  // a few rounds of "where will it be when the shot gets there"
    time = std::hypot(px - v[kShipX], py - v[kShipY]) / kShotSpeed;
    px = o[kX] + o[kVX] * time;
    py = o[kY] + o[kVY] * time;
  }
  bearing = Bearing(px - v[kShipX], py - v[kShipY]);
  return PlanetMiss(v[kShipX], v[kShipY], px, py) > kPlanetClear;
}

// Turns the nose toward `bearing` and thrusts along it when `thrust`.
void Point(const c_MyApp& app, float bearing, bool thrust) {
  const float turn = std::remainder(bearing - app.m_GameVar[kHeading], 360.0f);
  headless::SetJoy(0, 0, std::clamp(turn / 12, -1.0f, 1.0f), thrust && std::fabs(turn) < 20 ? 0.8f : 0.0f);
}

int NearestBlob(const c_MyApp& app) {
  const auto& v = app.m_GameVar;
  int best = -1;
  float bestD = 1e9f;
  for (int b = 0; b <= kLastBlob; b++) {
    const float* o = &app.m_Obj[10 * b];
    if (o[kKind] != kBlob) continue;
    const float d = std::hypot(o[kX] - v[kShipX], o[kY] - v[kShipY]);
    if (d < bestD) {
      bestD = d;
      best = 10 * b;
    }
  }
  return best;
}

void SteerU(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  if (update >= kCareless) {
    const int r = NearestBlob(app);
    if (r >= 0) Point(app, Bearing(app.m_Obj[r + kX] - v[kShipX], app.m_Obj[r + kY] - v[kShipY]), true);
    headless::SetKey(kSpace, false);
    return;
  }
  // The post: above the planet, out of every blob's way.
  const float postX = bb_Zandrolux_jscrw / 2, postY = 56;
  const float toPost = std::hypot(postX - v[kShipX], postY - v[kShipY]);
  if (toPost > 24) {
    Point(app, Bearing(postX - v[kShipX], postY - v[kShipY]), true);
    headless::SetKey(kSpace, false);
    return;
  }
  int target = -1;
  float bearing = v[kHeading], soonest = 1e9f;
  for (int b = 0; b <= kLastBlob; b++) {
    float want = 0, time = 0;
    if (app.m_Obj[10 * b + kKind] != kBlob || !Lead(app, 10 * b, want, time) || time >= soonest) continue;
    soonest = time;
    bearing = want;
    target = b;
  }
  Point(app, bearing, false);
  const bool aimed = target >= 0 && std::fabs(std::remainder(bearing - v[kHeading], 360.0f)) < 4;
  // Let go now and then: a held button shoots ever more slowly.
  headless::SetKey(kSpace, aimed && (update % 24 != 0 || demos::Next(rng) % 4 == 0));
}

}  // namespace

ZX_DEMO_PILOT(21, SteerU);
