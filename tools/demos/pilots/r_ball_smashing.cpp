// Game R's pilot: picks the ball nearest the white one, rolls round behind it (on the side away
// from the edge the ball is closest to) and then into it, so the knock sends it off that edge. It
// steers by the velocity it wants, braking hard when the white ball heads for an edge itself.
// After about forty seconds it simply rolls the white ball off the table.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar index and ball records, as the game keeps them.
constexpr int kRack = 99;
constexpr int kKind = 0, kX = 1, kY = 2, kVX = 5, kVY = 6;
constexpr float kChaser = 2;
constexpr float kTopSpeed = 6, kMargin = 30, kBehind = 30;
constexpr int kCareless = 2400;

struct Vec {
  float x, y;
};

// The outward normal of the table edge nearest (x, y).
Vec NearestEdge(float x, float y) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float d[4] = {x, W - x, y, H - y};
  const Vec n[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  return n[std::min_element(d, d + 4) - d];
}

// The plain ball nearest the white one; the chasers are left till last, so they are seen rolling
// after the white ball before they go.
int NearestBall(const c_MyApp& app) {
  const auto& o = app.m_Obj;
  int best = -1;
  float bestD = 1e9f;
  for (int i = 1; i <= static_cast<int>(app.m_GameVar[kRack]); i++) {
    if (o[10 * i + kKind] == 0) continue;
    float d = std::hypot(o[10 * i + kX] - o[kX], o[10 * i + kY] - o[kY]);
    if (o[10 * i + kKind] == kChaser) d += 10000;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// The point to head for: lined up behind the target ball (on the side away from its edge), then
// through it; from the edge's side, round it first.
Vec Goal(const c_MyApp& app, int ball, bool& through) {
  const auto& o = app.m_Obj;
  const float tx = o[10 * ball + kX], ty = o[10 * ball + kY];
  const Vec n = NearestEdge(tx, ty);
  const float behind = (o[kX] - tx) * n.x + (o[kY] - ty) * n.y;   // < 0: on the inward side
  const float lateral = (o[kX] - tx) * n.y - (o[kY] - ty) * n.x;  // across that line
  through = behind < -8 && std::fabs(lateral) < 0.5f * -behind + 3;
  if (through) return {tx + n.x * 40, ty + n.y * 40};
  if (behind < -8) return {tx - n.x * kBehind, ty - n.y * kBehind};
  const float s = lateral >= 0 ? 1.0f : -1.0f;
  return {tx - n.x * kBehind + s * n.y * kBehind, ty - n.y * kBehind - s * n.x * kBehind};
}

// Keeps the wanted velocity from carrying the white ball over an edge.
void KeepOnTable(const c_MyApp& app, Vec& want) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float x = app.m_Obj[kX], y = app.m_Obj[kY];
  // It takes about v * v units to stop from speed v.
  const float mx = kMargin + app.m_Obj[kVX] * app.m_Obj[kVX], my = kMargin + app.m_Obj[kVY] * app.m_Obj[kVY];
  if (x < mx) want.x = std::max(want.x, 1.0f);
  if (x > W - mx) want.x = std::min(want.x, -1.0f);
  if (y < my) want.y = std::max(want.y, 1.0f);
  if (y > H - my) want.y = std::min(want.y, -1.0f);
}

void SteerR(c_MyApp& app, uint32_t&, int update) {
  const auto& o = app.m_Obj;
  Vec want{0, 0};
  if (update >= kCareless) {
    const Vec n = NearestEdge(o[kX], o[kY]);
    want = {n.x * kTopSpeed, n.y * kTopSpeed};
  } else {
    const int ball = NearestBall(app);
    if (ball >= 0) {
      bool through = false;
      const Vec g = Goal(app, ball, through);
      const float dx = g.x - o[kX], dy = g.y - o[kY];
      const float d = std::hypot(dx, dy) + 0.001f;
      const float speed = through ? kTopSpeed : std::min(kTopSpeed, 0.08f * d + 1.5f);
      want = {dx / d * speed, dy / d * speed};
    }
    KeepOnTable(app, want);
  }
  const float sx = std::clamp((want.x - o[kVX]) * 0.6f, -1.0f, 1.0f);
  const float sy = std::clamp((want.y - o[kVY]) * 0.6f, -1.0f, 1.0f);
  headless::SetJoy(0, 0, sx, -sy);
}

}  // namespace

ZX_DEMO_PILOT(18, SteerR);
