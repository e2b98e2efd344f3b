// Game C's pilot: rolls the ball along the path toward the exit, a few updates of look-ahead at a
// time. It knows how far every tile is from the exit along the path, tries a handful of pushes of
// the stick by rolling the ball forward the way the game does, and keeps the one that gets
// nearest the exit without leaving the path or meeting a guard. After about forty seconds it stops
// minding the guards, and a little later it rolls off the edge.
#include <algorithm>
#include <cmath>
#include <vector>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kBallX = 1, kBallY = 2, kVelX = 3, kVelY = 4, kSteerX = 13, kSteerY = 14, kStartLatch = 15,
              kWalkLength = 26;
constexpr int kGridLast = 450, kTileSize = 32, kExitCol = 200, kExitRow = 200;
constexpr int kFloor = 0, kGuardAngle = 5, kGuardTurn = 6, kGuardMarker = 8;
constexpr float kHasGuard = 1, kGuardDistance = 96;
constexpr int kHorizon = 40;     // updates a push is followed for
constexpr int kReplanEvery = 6;  // updates between choices of push
constexpr int kCareless = 2400, kRollOff = 3300;
constexpr int kUnreached = 1 << 30;

int Tile(int col, int row) {
  return 5000 * row + 10 * col;
}

bool IsFloor(const c_MyApp& app, int col, int row) {
  if (col < 0 || row < 0 || col > kGridLast || row > kGridLast) return false;
  const float f = app.m_Store[Tile(col, row) + kFloor];
  return f >= 1 && f <= 4;
}

int TileOf(float pos) {
  return static_cast<int>(std::floor((pos + kTileSize / 2.0f) / kTileSize));
}

struct State {
  std::vector<int> dist;  // steps along the path from each tile to the exit
  float walkLength = -1;  // the path the distances belong to
  float pushX = 0, pushY = 0;
  int replan = 0;
};
State state;

// Steps from every floor tile to the exit, walking tile to tile.
void MeasurePath(const c_MyApp& app) {
  const int n = kGridLast + 1;
  state.dist.assign(static_cast<size_t>(n * n), kUnreached);
  std::vector<int> queue{kExitRow * n + kExitCol};
  state.dist[queue[0]] = 0;
  for (size_t head = 0; head < queue.size(); head++) {
    const int here = queue[head], col = here % n, row = here / n;
    static constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; d++) {
      const int c = col + dx[d], r = row + dy[d];
      if (!IsFloor(app, c, r) || state.dist[r * n + c] != kUnreached) continue;
      state.dist[r * n + c] = state.dist[here] + 1;
      queue.push_back(r * n + c);
    }
  }
}

int DistanceAt(float x, float y) {
  const int c = TileOf(x), r = TileOf(y);
  if (c < 0 || r < 0 || c > kGridLast || r > kGridLast) return kUnreached;
  return state.dist[r * (kGridLast + 1) + c];
}

// The stick that moves the steering toward `want`, as the game feeds the stick into it.
void StickFor(float want, float steer, float& stick) {
  stick = std::clamp(want / 0.98f - steer, -1.0f, 1.0f);
}

struct Guard {
  float tx, ty, angle, turn;
};

std::vector<Guard> GuardsNear(const c_MyApp& app) {
  std::vector<Guard> guards;
  const int bc = TileOf(app.m_GameVar[kBallX]), br = TileOf(app.m_GameVar[kBallY]);
  for (int r = std::max(0, br - 8); r <= std::min(kGridLast, br + 8); r++)
    for (int c = std::max(0, bc - 8); c <= std::min(kGridLast, bc + 8); c++) {
      const float* t = &app.m_Store[Tile(c, r)];
      if (!IsFloor(app, c, r) || t[kGuardMarker] != kHasGuard) continue;
      guards.push_back({static_cast<float>(kTileSize * c), static_cast<float>(kTileSize * r), t[kGuardAngle],
                        t[kGuardTurn]});
    }
  return guards;
}

// A push that loses the ball k updates ahead: the later the better, as there is time to mend it.
int Failing(int k) {
  return kUnreached - 1000 * k;
}

// How good holding the steering toward (wantX, wantY) is: lower is better; a push that reaches the
// exit is best, one that leaves the path or meets a guard on the way worst.
int Cost(const c_MyApp& app, const std::vector<Guard>& guards, float wantX, float wantY, bool mindGuards) {
  const auto& v = app.m_GameVar;
  float x = v[kBallX], y = v[kBallY], vx = v[kVelX], vy = v[kVelY], sx = v[kSteerX], sy = v[kSteerY];
  for (int k = 1; k <= kHorizon; k++) {
    float ax, ay;
    StickFor(wantX, sx, ax);
    StickFor(wantY, sy, ay);
    if (std::fabs(ax) <= 0.2f && std::fabs(ay) <= 0.2f) ax = ay = 0;
    sx = std::clamp((sx + ax) * 0.98f, -4.0f, 4.0f);
    sy = std::clamp((sy + ay) * 0.98f, -4.0f, 4.0f);
    if (std::fabs(sx) < 0.2f) sx = 0;
    if (std::fabs(sy) < 0.2f) sy = 0;
    vx += (sx - vx) / 16;
    vy += (sy - vy) / 16;
    if (std::fabs(vx) < 0.2f) vx = 0;  // the ball needs a firm push to get going
    if (std::fabs(vy) < 0.2f) vy = 0;
    x += vx;
    y += vy;
    if (std::fabs(x - kExitCol * kTileSize) < 40 && std::fabs(y - kExitRow * kTileSize) < 40) return -k;
    if (!IsFloor(app, TileOf(x), TileOf(y))) return Failing(k);
    if (!mindGuards) continue;
    for (const Guard& g : guards) {
      const float a = g.angle + g.turn * static_cast<float>(k);
      const float gx = g.tx + kGuardDistance * maths::SinDeg(a),
                  gy = g.ty - kGuardDistance * maths::CosDeg(a);
      if (std::fabs(gx - x) < 30 && std::fabs(gy - y) < 30) return Failing(k);
    }
  }
  // Still rolling fast at the end of the look-ahead needs more room than the look-ahead shows.
  const int dx = vx > 0 ? 1 : -1, dy = vy > 0 ? 1 : -1;
  int edge = 0;
  if (!IsFloor(app, TileOf(x) + dx, TileOf(y))) edge += std::fabs(vx) > 1 ? 4 : 1;
  if (!IsFloor(app, TileOf(x), TileOf(y) + dy)) edge += std::fabs(vy) > 1 ? 4 : 1;
  return 8 * DistanceAt(x, y) + edge;
}

void ChoosePush(const c_MyApp& app, bool mindGuards) {
  const std::vector<Guard> guards = GuardsNear(app);
  int best =
      Cost(app, guards, state.pushX, state.pushY, mindGuards) - 2;  // a little loyalty to the push held
  float bestX = state.pushX, bestY = state.pushY;
  static constexpr float kPushes[] = {-4, -2.5f, 0, 2.5f, 4};
  for (float wx : kPushes)
    for (float wy : kPushes) {
      const int cost = Cost(app, guards, wx, wy, mindGuards);
      if (cost < best) {
        best = cost;
        bestX = wx;
        bestY = wy;
      }
    }
  state.pushX = bestX;
  state.pushY = bestY;
}

void SteerC(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  if (update == 0) state = State{};
  if (v[kWalkLength] != state.walkLength) {
    MeasurePath(app);
    state.walkLength = v[kWalkLength];
    state.pushX = state.pushY = 0;
  }
  // A fresh path waits for the stick to be let go.
  if (v[kStartLatch] != 0 || update < 20) {
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  if (update >= kRollOff) {
    headless::SetJoy(0, 0, 1, 0);  // straight on, over the edge
    return;
  }
  if (--state.replan <= 0) {
    state.replan = kReplanEvery + static_cast<int>(demos::Next(rng) % 4);
    ChoosePush(app, update < kCareless);
  }
  float ax, ay;
  StickFor(state.pushX, v[kSteerX], ax);
  StickFor(state.pushY, v[kSteerY], ay);
  headless::SetJoy(0, 0, ax, -ay);  // the stick's up is the screen's minus
}

}  // namespace

ZX_DEMO_PILOT(3, SteerC);
