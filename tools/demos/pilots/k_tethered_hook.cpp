// Game K's pilot: swings the hook through the pods while keeping the craft clear of them. Every
// few updates it tries the stick in eight directions (and let go), flying the craft and its hook
// forward the way the game does and drifting the pods along, and keeps the direction whose hook
// and tether meet most pods without a pod reaching the craft. After about forty seconds, or sooner
// once the field grows crowded (where the craft is hard to follow), it steers the craft into the
// nearest pod.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kCraftX = 1, kCraftY = 2, kCraftVX = 3, kCraftVY = 4, kHookX = 11, kHookY = 12, kHookVX = 13,
              kHookVY = 14, kPullX = 17, kPullY = 18, kHookTargetVX = 23, kHookTargetVY = 24;
constexpr int kLastPod = 300, kLook = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kGuard = 9;
constexpr float kTether = 64, kCraftLimit = 1.5f, kHookLimit = 9;
constexpr float kSafe = 18;  // a pod this near the craft is too near
constexpr int kHorizon = 36, kReplanEvery = 5;
constexpr int kCareless = 2400;
constexpr int kCrowdedAfter = 1500;  // from twenty-five seconds on, a crowded field ends the show
constexpr size_t kCrowded = 55;

float Wrap(float v, float size) {
  if (v < 4) v += size - 8;
  if (v > size - 4) v -= size - 8;
  return v;
}

float Limit(float value, float limit) {
  value = std::clamp(value, -limit, limit);
  return std::fabs(value) < 0.1f ? 0.0f : value;
}

// The craft, its hook and the tether's pull: the parts of the game a stick moves.
struct Craft {
  float x, y, vx, vy, hx, hy, hvx, hvy, pullX, pullY, targetX, targetY;

  static Craft Of(const c_MyApp& app) {
    const auto& v = app.m_GameVar;
    return {v[kCraftX], v[kCraftY], v[kCraftVX], v[kCraftVY], v[kHookX],        v[kHookY],
            v[kHookVX], v[kHookVY], v[kPullX],   v[kPullY],   v[kHookTargetVX], v[kHookTargetVY]};
  }

  // One update with the stick at (ax, ay), screen-down positive.
  void Step(float ax, float ay) {
    const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
    vx *= 0.975f;
    vy *= 0.975f;
    pullX *= 0.995f;
    pullY *= 0.995f;
    hvx += (targetX - hvx) / 8;
    hvy += (targetY - hvy) / 8;
    vx += ax;
    vy += ay;
    const float dx = hx - x, dy = hy - y, dist = std::sqrt(dx * dx + dy * dy);
    if (dist > kTether) {
      const float anchorX = x + kTether * dx / dist, anchorY = y + kTether * dy / dist;
      pullX = (anchorX - hx) * 2.5f;
      pullY = (anchorY - hy) * 2.5f;
      if (pullX * pullX + pullY * pullY > hvx * hvx + hvy * hvy) {
        targetX = pullX;
        targetY = pullY;
      }
      hx = anchorX;
      hy = anchorY;
    }
    vx = std::clamp(vx, -kCraftLimit, kCraftLimit);
    vy = std::clamp(vy, -kCraftLimit, kCraftLimit);
    const float wx = Wrap(x, W), wy = Wrap(y, H);
    hx += wx - x;
    hy += wy - y;
    x = wx;
    y = wy;
    if (std::fabs(vx) < 0.1f) vx = 0;
    if (std::fabs(vy) < 0.1f) vy = 0;
    hvx = Limit(hvx, kHookLimit);
    hvy = Limit(hvy, kHookLimit);
    x += vx;
    y += vy;
    hx += hvx;
    hy += hvy;
    hx += (x - hx) / 64;
    hy += (y - hy) / 64;
  }
};

// How far a point is from the tether between the craft and the hook.
float FromTether(const Craft& c, float px, float py) {
  const float dx = c.hx - c.x, dy = c.hy - c.y, len2 = std::max(1.0f, dx * dx + dy * dy);
  const float f = std::clamp(((px - c.x) * dx + (py - c.y) * dy) / len2, 0.0f, 1.0f);
  return std::hypot(px - (c.x + f * dx), py - (c.y + f * dy));
}

struct Pod {
  float x, y, vx, vy;
  bool guarded;
};

// What holding the stick at (ax, ay) is worth: pods met by the hook and tether, less a great deal
// for a pod reaching the craft (the sooner the worse). A careless pilot wants to meet a pod.
float Worth(const c_MyApp& app, const std::vector<Pod>& pods, float ax, float ay, bool careless) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  Craft c = Craft::Of(app);
  std::vector<Pod> p = pods;
  std::vector<char> met(p.size(), 0);
  float worth = 0, nearest = 1e9f;
  for (int t = 1; t <= kHorizon; t++) {
    c.Step(ax, ay);
    for (size_t i = 0; i < p.size(); i++) {
      p[i].x = Wrap(p[i].x + p[i].vx, W);
      p[i].y = Wrap(p[i].y + p[i].vy, H);
      const float d = std::hypot(p[i].x - c.x, p[i].y - c.y);
      nearest = std::min(nearest, d);
      if (!careless && d < kSafe) return -1e6f * static_cast<float>(kHorizon + 1 - t);
      if (met[i] || p[i].guarded) continue;
      if (std::hypot(p[i].x - c.hx, p[i].y - c.hy) < 7) {
        worth += 5;
        met[i] = 1;
      } else if (FromTether(c, p[i].x, p[i].y) < 5) {
        worth += 1;
        met[i] = 1;
      }
    }
  }
  if (careless) return -nearest;
  // Otherwise drift toward the pods, so there is always something to swing at.
  return worth - 0.02f * nearest;
}

struct State {
  float ax = 0, ay = 0;
  int replan = 0;
  bool crowded = false;
};
State state;

void SteerK(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  if (--state.replan <= 0) {
    state.replan = kReplanEvery + static_cast<int>(demos::Next(rng) % 3);
    std::vector<Pod> pods;
    for (int k = 0; k <= kLastPod; k++) {
      const float* o = &app.m_Obj[10 * k];
      if (o[kLook] != 0) pods.push_back({o[kX], o[kY], o[kVX], o[kVY], o[kGuard] > 0});
    }
    if (update >= kCrowdedAfter && pods.size() > kCrowded) state.crowded = true;
    const bool careless = update >= kCareless || state.crowded;
    float best = Worth(app, pods, state.ax, state.ay, careless) + 0.2f;  // keep a course that works
    for (int d = 0; d <= 8; d++) {
      const float ax = d == 8 ? 0 : maths::SinDeg(45.0f * static_cast<float>(d));
      const float ay = d == 8 ? 0 : -maths::CosDeg(45.0f * static_cast<float>(d));
      const float w = Worth(app, pods, ax, ay, careless);
      if (w > best) {
        best = w;
        state.ax = ax;
        state.ay = ay;
      }
    }
  }
  headless::SetJoy(0, 0, state.ax, -state.ay);  // the stick's up is the screen's minus
}

}  // namespace

ZX_DEMO_PILOT(11, SteerK);
