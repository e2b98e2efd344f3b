// Game T's pilot: maps the way to the exit over the open cells once per cave (preferring cells
// away from rock), and flies a point a few cells along it: it wants a velocity toward that point,
// turns the nose toward the push that gets it there against gravity, and thrusts whenever the
// push brings it nearer the wanted change than falling would. After about forty seconds it lets
// go of the thrust and drops onto the rock.
#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and the cave, as the game keeps them.
constexpr int kShipX = 1, kShipY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kControl = 91, kLevel = 95;
constexpr float kWaitRelease = -1, kFlying = 1;
constexpr int kCells = 257, kRowStride = 500;
constexpr float kRock = 1, kExit = 2;
constexpr float kCellSize = 32, kGravity = 0.15f, kThrustX = 0.35f, kThrustY = 0.3f;
constexpr int kLookAhead = 3;  // cells along the way to aim for
constexpr float kDegPerRad = 57.29578f;
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

struct Map {
  float level = -1;
  std::vector<int> distance;  // steps to the exit, weighted away from rock; -1 where unreached
};
Map map;

bool Rock(const c_MyApp& app, int x, int y) {
  if (x < 0 || y < 0 || x >= kCells || y >= kCells) return true;
  return app.m_Store[x + kRowStride * y] == kRock;
}

int RockAround(const c_MyApp& app, int x, int y) {
  int n = 0;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) n += Rock(app, x + dx, y + dy);
  return n;
}

// Dijkstra from the exit over the open cells.
void MapCave(const c_MyApp& app) {
  map.level = app.m_GameVar[kLevel];
  map.distance.assign(kCells * kCells, -1);
  using Entry = std::pair<int, int>;  // distance, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  for (int y = 0; y < kCells; y++)
    for (int x = 0; x < kCells; x++)
      if (app.m_Store[x + kRowStride * y] == kExit) {
        map.distance[x + kCells * y] = 0;
        open.push({0, x + kCells * y});
      }
  constexpr int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  while (!open.empty()) {
    const auto [d, c] = open.top();
    open.pop();
    if (d != map.distance[c]) continue;
    const int x = c % kCells, y = c / kCells;
    for (int k = 0; k < 4; k++) {
      const int nx = x + dx[k], ny = y + dy[k];
      if (Rock(app, nx, ny)) continue;
      const int nd = d + 1 + 4 * RockAround(app, nx, ny);
      int& old = map.distance[nx + kCells * ny];
      if (old < 0 || nd < old) {
        old = nd;
        open.push({nd, nx + kCells * ny});
      }
    }
  }
}

// A cell a few steps down the way to the exit from the ship's cell, no further than its next turn.
void Waypoint(const c_MyApp& app, float& wx, float& wy) {
  int x = static_cast<int>(std::lround(app.m_GameVar[kShipX] / kCellSize));
  int y = static_cast<int>(std::lround(app.m_GameVar[kShipY] / kCellSize));
  constexpr int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  int heading = -1;
  for (int step = 0; step < kLookAhead; step++) {
    int best = -1, bestD = map.distance[x + kCells * y];
    for (int k = 0; k < 4; k++) {
      const int d = map.distance[(x + dx[k]) + kCells * (y + dy[k])];
      if (d >= 0 && (bestD < 0 || d < bestD)) {
        bestD = d;
        best = k;
      }
    }
    // Look further only along a straight: past a turn the aim would cut the corner.
    if (best < 0 || (heading >= 0 && best != heading)) break;
    heading = best;
    x += dx[best];
    y += dy[best];
  }
  wx = kCellSize * x;
  wy = kCellSize * y;
}

// Turn toward the push wanted and thrust when that comes closer than falling.
void Fly(const c_MyApp& app, float wantAX, float wantAY) {
  const auto& v = app.m_GameVar;
  const float pushX = wantAX, pushY = wantAY - kGravity;
  float aim = std::atan2(pushX / kThrustX, -pushY / kThrustY) * kDegPerRad;
  aim = std::clamp(aim, -70.0f, 70.0f);
  const float turn = aim - v[kAngle];
  headless::SetJoy(0, 0, std::clamp(turn / 12, -1.0f, 1.0f), 0);
  const float a = v[kAngle] / kDegPerRad;
  const float tx = kThrustX * std::sin(a), ty = -kThrustY * std::cos(a) + kGravity;
  const float withThrust = std::hypot(wantAX - tx, wantAY - ty);
  const float falling = std::hypot(wantAX, wantAY - kGravity);
  headless::SetKey(kSpace, withThrust < falling);
}

void SteerT(c_MyApp& app, uint32_t&, int update) {
  const auto& v = app.m_GameVar;
  if (update == 0 || map.level != v[kLevel]) MapCave(app);
  if (v[kControl] != kFlying) {
    // A new cave waits for the button to be let go, then pressed.
    headless::SetJoy(0, 0, 0, 0);
    headless::SetKey(kSpace, v[kControl] != kWaitRelease);
    return;
  }
  if (update >= kCareless) {
    headless::SetJoy(0, 0, 0, 0);
    headless::SetKey(kSpace, false);
    return;
  }
  float wx = 0, wy = 0;
  Waypoint(app, wx, wy);
  const float ex = wx - v[kShipX], ey = wy - v[kShipY];
  const float wantVX = std::clamp(ex / 10, -4.0f, 4.0f), wantVY = std::clamp(ey / 10, -4.0f, 4.0f);
  Fly(app, (wantVX - v[kVelX]) * 0.25f, (wantVY - v[kVelY]) * 0.25f);
}

}  // namespace

ZX_DEMO_PILOT(20, SteerT);
