// Game P's pilot: once a path has risen it searches an order that walks every tile (a depth-first
// search that tries the tile with the fewest onward tiles first) and hops along it at a steady
// pace, letting the stick back to the middle between hops. After about thirty-five seconds it
// stops looking and hops any way at all, until it hops off the path.
#include <vector>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and the grid, as the game keeps them.
constexpr int kCreatureX = 1, kCreatureY = 2, kTime = 9, kHopLatch = 10, kRising = 55;
constexpr int kCols = 32, kRows = 24, kRowStride = 400;
constexpr float kTile = 1;
constexpr int kCareless = 2100;
constexpr int kSearchLimit = 200000;  // nodes per search: a path too tangled is walked greedily

constexpr int kDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct Plan {
  std::vector<int> steps;  // directions into kDirs, next hop first
  int pause = 0;           // updates to wait before the next hop
};
Plan plan;

bool TileAt(const c_MyApp& app, int x, int y, const std::vector<char>& used) {
  if (x < 0 || x >= kCols || y < 0 || y >= kRows || used[x + kCols * y]) return false;
  return app.m_Store[10 * x + kRowStride * y] == kTile;
}

int Onward(const c_MyApp& app, int x, int y, const std::vector<char>& used) {
  int n = 0;
  for (const auto& d : kDirs) n += TileAt(app, x + d[0], y + d[1], used);
  return n;
}

// Depth-first search for a walk from (x, y) over `left` more tiles; fills `out` backwards.
bool Walk(const c_MyApp& app, int x, int y, int left, std::vector<char>& used, std::vector<int>& out,
          int& budget) {
  if (left == 0) return true;
  if (--budget < 0) return false;
  int order[4] = {0, 1, 2, 3}, onward[4];
  for (int d = 0; d < 4; d++) {
    const int nx = x + kDirs[d][0], ny = y + kDirs[d][1];
    onward[d] = TileAt(app, nx, ny, used) ? Onward(app, nx, ny, used) : 99;
  }
  for (int i = 1; i < 4; i++)
    for (int j = i; j > 0 && onward[order[j]] < onward[order[j - 1]]; j--) std::swap(order[j], order[j - 1]);
  for (int d : order) {
    if (onward[d] == 99) break;
    const int nx = x + kDirs[d][0], ny = y + kDirs[d][1];
    used[nx + kCols * ny] = 1;
    if (Walk(app, nx, ny, left - 1, used, out, budget)) {
      out.push_back(d);
      return true;
    }
    used[nx + kCols * ny] = 0;
  }
  return false;
}

// A full walk when one is found, else the greedy first hop toward the tile with fewest onward.
std::vector<int> PlanWalk(const c_MyApp& app, int x, int y) {
  std::vector<char> used(kCols * kRows, 0);
  used[x + kCols * y] = 1;
  int tiles = 0;
  for (int cx = 0; cx < kCols; cx++)
    for (int cy = 0; cy < kRows; cy++) tiles += TileAt(app, cx, cy, used);
  std::vector<int> out;
  int budget = kSearchLimit;
  if (Walk(app, x, y, tiles, used, out, budget)) return {out.rbegin(), out.rend()};
  out.clear();
  budget = 1;
  if (Walk(app, x, y, 1, used, out, budget)) return out;
  return {};
}

void SteerP(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  if (update == 0) plan = Plan{};
  if (v[kHopLatch] != 0 || v[kRising] != 0 || v[kTime] < 1 || plan.pause > 0) {
    headless::SetJoy(0, 0, 0, 0);
    plan.pause -= plan.pause > 0;
    return;
  }
  const int x = static_cast<int>(v[kCreatureX]), y = static_cast<int>(v[kCreatureY]);
  std::vector<char> none(kCols * kRows, 0);
  if (update >= kCareless) {
    plan.steps = {static_cast<int>(demos::Next(rng) % 4)};
  } else if (plan.steps.empty() ||
             !TileAt(app, x + kDirs[plan.steps.front()][0], y + kDirs[plan.steps.front()][1], none)) {
    plan.steps = PlanWalk(app, x, y);
  }
  if (plan.steps.empty()) return;  // stranded: the time bar ends it
  const int d = plan.steps.front();
  plan.steps.erase(plan.steps.begin());
  headless::SetJoy(0, 0, static_cast<float>(kDirs[d][0]), static_cast<float>(-kDirs[d][1]));
  plan.pause = 6 + static_cast<int>(demos::Next(rng) % 8);
}

}  // namespace

ZX_DEMO_PILOT(16, SteerP);
