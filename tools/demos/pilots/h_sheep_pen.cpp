// Game H's pilot: herds the sheep into the pen one at a time. It picks the stray nearest the gate,
// walks round behind it, on the side away from where it should go, and keeps it trotting: round
// the pen to its right-hand side, level with the gate, and in. It herds till the clock runs out;
// as every level gets 90 seconds, from the second level on it leaves the last sheep out, driving
// it about the meadow instead, so the demo ends with that level's clock.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kSheepCount = 10, kPenned = 11, kPause = 12, kLevel = 95;
constexpr int kLastSheep = 100, kInUse = 0, kX = 1, kY = 2, kWasPenned = 9;
constexpr float kGateX = 852, kGateY = 720;  // just outside the gate in the pen's right wall
constexpr float kPenLeft = 588, kPenRight = 852, kPenTop = 588, kPenBottom = 852;
constexpr float kBehind = 60;  // how far behind a sheep the shepherd stands to drive it

struct Point {
  float x, y;
};

float Dist(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

const float* Sheep(const c_MyApp& app, int s) {
  return &app.m_Obj[10 * s];
}

bool Straying(const c_MyApp& app, int s) {
  return Sheep(app, s)[kInUse] != 0 && Sheep(app, s)[kWasPenned] == 0;
}

// Where a sheep at p should go next: round the pen to its right-hand side, level with the gate,
// then in through it.
Point Waypoint(Point p) {
  const bool besideThePen = p.y > kPenTop - 20 && p.y < kPenBottom + 20;
  if (p.x < kPenRight + 40) {
    if (besideThePen && p.x < kPenLeft + 20) return {p.x, p.y < kGateY ? kPenTop - 70 : kPenBottom + 70};
    return {kPenRight + 110, p.y < kGateY ? kPenTop - 50 : kPenBottom + 50};
  }
  if (std::fabs(p.y - kGateY) > 45) return {p.x, kGateY};
  return {kGateX - 80, kGateY};
}

// The stray the shepherd works on: the one nearest the gate.
int ChooseSheep(const c_MyApp& app) {
  int best = -1;
  float bestDist = 1e9f;
  for (int s = 1; s <= kLastSheep; s++) {
    if (!Straying(app, s)) continue;
    const float d = Dist({Sheep(app, s)[kX], Sheep(app, s)[kY]}, {kGateX + 100, kGateY});
    if (d < bestDist) {
      bestDist = d;
      best = s;
    }
  }
  return best;
}

bool InPen(Point p, float margin) {
  return p.x > kPenLeft - margin && p.x < kPenRight + margin && p.y > kPenTop - margin &&
         p.y < kPenBottom + margin;
}

// Whether the way straight from a to b runs into the pen.
bool Blocked(Point a, Point b) {
  for (int i = 1; i <= 20; i++) {
    const float f = static_cast<float>(i) / 20;
    if (InPen({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}, 16)) return true;
  }
  return false;
}

// Where the shepherd heads for on his way to `stand`: out through the gate when inside the pen,
// round a corner of the pen when it stands in the way.
Point Route(Point me, Point stand) {
  if (InPen(me, -4)) return {kGateX + 40, kGateY};
  if (!Blocked(me, stand)) return stand;
  if (InPen(me, 20)) {  // hugging a wall: step away from it first
    const float gaps[] = {me.x - kPenLeft, kPenRight - me.x, me.y - kPenTop, kPenBottom - me.y};
    const int side = static_cast<int>(std::min_element(gaps, gaps + 4) - gaps);
    const Point away[] = {{me.x - 40, me.y}, {me.x + 40, me.y}, {me.x, me.y - 40}, {me.x, me.y + 40}};
    return away[side];
  }
  Point best = stand;
  float bestWay = 1e9f;
  for (float cx : {kPenLeft - 50, kPenRight + 50})
    for (float cy : {kPenTop - 50, kPenBottom + 50}) {
      const Point corner{cx, cy};
      if (Blocked(me, corner)) continue;
      const float way = Dist(me, corner) + Dist(corner, stand);
      if (way < bestWay) {
        bestWay = way;
        best = corner;
      }
    }
  return best;
}

struct State {
  int sheep = -1;
  Point last{0, 0};
  int stuck = 0;  // updates the shepherd has stood against a wall
  int slide = 0;  // updates still to slide along it
  float sideways = 1;
};
State state;

void SteerH(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  const Point me{v[kPlayerX], v[kPlayerY]};
  if (v[kPause] > 0) {
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  if (state.sheep < 0 || !Straying(app, state.sheep) || update % 240 == 0) state.sheep = ChooseSheep(app);
  if (state.sheep < 0) {
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  const Point sheep{Sheep(app, state.sheep)[kX], Sheep(app, state.sheep)[kY]};
  // The last sheep of a later level is driven round the meadow's far corners, never in.
  const bool last = v[kLevel] >= 2 && v[kSheepCount] - v[kPenned] <= 1;
  const Point corner{sheep.x < kGateX ? 200.0f : 1240.0f, (update / 600) % 2 == 0 ? 200.0f : 1240.0f};
  const Point to = last ? corner : Waypoint(sheep);
  const float d = std::max(1.0f, Dist(sheep, to));
  // Behind the sheep, on the line from where it should go through it.
  Point stand{sheep.x - (to.x - sheep.x) / d * kBehind, sheep.y - (to.y - sheep.y) / d * kBehind};
  // Coming from the wrong side: swing wide round the sheep rather than through it.
  if (Dist(me, stand) > 90 && Dist(me, sheep) < 130) {
    const float ax = me.x - sheep.x, ay = me.y - sheep.y, len = std::max(1.0f, std::hypot(ax, ay));
    stand = {sheep.x + ax / len * 150 - ay / len * 100 * state.sideways,
             sheep.y + ay / len * 150 + ax / len * 100 * state.sideways};
  }
  const Point next = Route(me, stand);
  float sx = next.x - me.x, sy = next.y - me.y;
  const float len = std::hypot(sx, sy);
  if (len < 6) {
    sx = sy = 0;
  } else {
    const float pace = std::min(1.0f, len / 40);
    sx = sx / len * pace;
    sy = sy / len * pace;
  }
  // Held against a wall: slide along it for a while.
  state.stuck = Dist(me, state.last) < 1 && len >= 6 ? state.stuck + 1 : 0;
  state.last = me;
  if (state.stuck > 4 && state.slide == 0) {
    state.slide = 30;
    state.sideways = demos::Next(rng) % 2 == 0 ? 1.0f : -1.0f;
  }
  if (state.slide > 0) {
    state.slide--;
    const float tx = -sy * state.sideways, ty = sx * state.sideways;
    sx = tx;
    sy = ty;
  }
  headless::SetJoy(0, 0, sx, -sy);  // the stick's up is the screen's minus
}

}  // namespace

ZX_DEMO_PILOT(8, SteerH);
