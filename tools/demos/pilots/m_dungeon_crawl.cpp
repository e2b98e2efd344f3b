// Game M's pilot: explores the tomb chest by chest. It walks the shortest way to the nearest closed
// chest (to the door once it holds the key), going round the guardians that are awake, and steps
// with the stick held, as a player does. After about forty seconds it walks up to the guardians
// instead, until they have caught it for good.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "demos/pilots.h"

namespace {

constexpr int kPlayerX = 1, kPlayerY = 2, kKeyHeld = 10;
constexpr int kSide = 256, kRowStride = 3000, kFloor = 0, kChest = 1;
constexpr float kDoor = -1, kOpenedOffset = 10;
constexpr int kLastGuardian = 50, kKind = 0, kX = 1, kY = 2, kWaking = 9;
constexpr int kCareless = 2400;

float Store(const c_MyApp& app, int x, int y, int field) {
  return app.m_Store[kRowStride * y + 10 * x + field];
}

bool Walkable(const c_MyApp& app, int x, int y) {
  if (x < 1 || x > kSide - 1 || y < 1 || y > kSide - 1) return false;
  const float floor = Store(app, x, y, kFloor);
  return floor > 0 || (floor == kDoor && app.m_GameVar[kKeyHeld] == 1);
}

bool Goal(const c_MyApp& app, int x, int y, bool toGuardian,
          const std::vector<std::array<int, 2>>& guardians) {
  if (toGuardian) {
    for (const auto& g : guardians)
      if (g[0] == x && g[1] == y) return true;
    return false;
  }
  if (app.m_GameVar[kKeyHeld] == 1) return Store(app, x, y, kFloor) == kDoor;
  const float chest = Store(app, x, y, kChest);
  return chest > 0 && chest < kOpenedOffset;
}

// The guardians awake, or about to wake, by cell.
std::vector<std::array<int, 2>> Guardians(const c_MyApp& app) {
  std::vector<std::array<int, 2>> found;
  for (int g = 0; g <= kLastGuardian; g++) {
    const float* o = &app.m_Obj[10 * g];
    if (o[kKind] != 0 && o[kWaking] < 40)
      found.push_back({static_cast<int>(std::lround(o[kX])), static_cast<int>(std::lround(o[kY]))});
  }
  return found;
}

bool NearGuardian(const std::vector<std::array<int, 2>>& guardians, int x, int y) {
  for (const auto& g : guardians)
    if (std::abs(g[0] - x) <= 2 && std::abs(g[1] - y) <= 2) return true;
  return false;
}

// The first step (dx, dy) of the shortest way to the nearest goal, or (0, 0) when there is none;
// with `avoid`, the cells round the guardians count as rock.
std::array<int, 2> FirstStep(const c_MyApp& app, bool avoid, bool toGuardian) {
  const int px = static_cast<int>(app.m_GameVar[kPlayerX]), py = static_cast<int>(app.m_GameVar[kPlayerY]);
  const auto guardians = Guardians(app);
  static std::vector<int> from;  // the step that first reached each cell, 0 when unreached
  from.assign(kSide * kSide, 0);
  std::vector<int> queue{py * kSide + px};
  from[queue[0]] = -1;
  static constexpr int dx[] = {-1, 0, 1, 0}, dy[] = {0, -1, 0, 1};
  for (size_t head = 0; head < queue.size(); head++) {
    const int c = queue[head], x = c % kSide, y = c / kSide;
    if (head > 0 && Goal(app, x, y, toGuardian, guardians)) {
      int step = c;
      while (from[step] != -1 && from[from[step]] != -1) step = from[step];
      return {step % kSide - px, step / kSide - py};
    }
    for (int d = 0; d < 4; d++) {
      const int nx = x + dx[d], ny = y + dy[d];
      if (!Walkable(app, nx, ny) || from[ny * kSide + nx] != 0) continue;
      if (avoid && NearGuardian(guardians, nx, ny) && !Goal(app, nx, ny, toGuardian, guardians)) continue;
      from[ny * kSide + nx] = c;
      queue.push_back(ny * kSide + nx);
    }
  }
  return {0, 0};
}

struct State {
  int lastX = -1, lastY = -1, settle = 0;
  std::array<int, 2> step{0, 0};
};
State state;

void SteerM(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  const int px = static_cast<int>(v[kPlayerX]), py = static_cast<int>(v[kPlayerY]);
  // A new tomb starts with a long pause that only letting go of the stick cuts short.
  if (px != state.lastX || py != state.lastY) {
    const bool newTomb = std::abs(px - state.lastX) + std::abs(py - state.lastY) > 1;
    state.lastX = px;
    state.lastY = py;
    if (newTomb) state.settle = 20 + static_cast<int>(demos::Next(rng) % 20);
    const bool careless = update >= kCareless;
    state.step = careless ? FirstStep(app, false, true) : FirstStep(app, true, false);
    if (state.step[0] == 0 && state.step[1] == 0) state.step = FirstStep(app, false, false);
  } else if (update % 30 == 0) {
    // Standing still, a guardian may have moved out of (or into) the way.
    state.step = FirstStep(app, update < kCareless, update >= kCareless);
    if (state.step[0] == 0 && state.step[1] == 0) state.step = FirstStep(app, false, false);
  }
  if (state.settle > 0) {
    state.settle--;
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  headless::SetJoy(0, 0, static_cast<float>(state.step[0]), -static_cast<float>(state.step[1]));
}

}  // namespace

ZX_DEMO_PILOT(13, SteerM);
