// Game N's pilot: looks one cell ahead of the bird and, when the tunnel turns there, pushes the
// stick toward the open side once, letting it back to the middle so the next push counts. It
// holds fire on the straights for the bonus points, and after about forty seconds it stops
// watching the walls and flies into the rock.
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and the tunnel grid, as the game keeps them.
constexpr int kBirdX = 1, kBirdY = 2, kTarget = 6, kTurnLatch = 9;
constexpr int kRowStride = 100, kCells = 65;
constexpr float kCell = 64, kRock = 1;
constexpr int kCareless = 2400;  // updates of good flying before the pilot lets go
constexpr int kSpace = 32;

float CellAt(const c_MyApp& app, int x, int y) {
  if (x < 0 || y < 0 || x >= kCells || y >= kCells) return kRock;
  return app.m_Store[x + kRowStride * y];
}

// -1 to turn left, +1 right, 0 when the cell ahead is open (or the stick must come back first).
float TurnFor(const c_MyApp& app) {
  const auto& v = app.m_GameVar;
  const int cx = static_cast<int>(std::lround(v[kBirdX] / kCell));
  const int cy = static_cast<int>(std::lround(v[kBirdY] / kCell));
  const int dir = (static_cast<int>(std::lround(v[kTarget] / 90)) % 4 + 4) % 4;  // 0 up, 1 right...
  constexpr int dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
  const float along = (v[kBirdX] - kCell * cx) * dx[dir] + (v[kBirdY] - kCell * cy) * dy[dir];
  if (v[kTurnLatch] != 0 || along <= -8 || CellAt(app, cx + dx[dir], cy + dy[dir]) != kRock) return 0;
  const int r = (dir + 1) % 4, l = (dir + 3) % 4;
  if (CellAt(app, cx + dx[r], cy + dy[r]) != kRock) return 1;
  if (CellAt(app, cx + dx[l], cy + dy[l]) != kRock) return -1;
  return 0;
}

void SteerN(c_MyApp& app, uint32_t& rng, int update) {
  const bool careful = update < kCareless;
  headless::SetJoy(0, 0, careful ? TurnFor(app) : 0, 0);
  // Bursts of speed of a second or two, then a breather.
  if (update % 60 == 0) headless::SetKey(kSpace, demos::Next(rng) % 3 != 0);
}

}  // namespace

ZX_DEMO_PILOT(14, SteerN);
