// Game I's pilot: looks for the spot where its one shot sets off the longest chain. It throws the
// fan of shards from every spot on a coarse grid the way the game throws them, keeps the spots
// whose fan hits most squares, plays the chain on from each a few times with made-up bursts (the
// game's bursts are random), and fires from the spot that leaves fewest squares standing. After
// about forty seconds it fires from anywhere.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kFire = 'Z';
constexpr int kCursorX = 1, kCursorY = 2, kFired = 51;
constexpr int kTargets = 10, kUp = 0, kTargetX = 1, kTargetY = 2;
constexpr float kReach = 14, kCursorEdge = 16;
constexpr int kGridStep = 16, kShortList = 16, kTrials = 8;
constexpr int kCareless = 2400;

struct Shard {
  float x, y, vx, vy;
};

struct Square {
  float x, y;
  bool up;
};

using Squares = std::array<Square, kTargets>;

Squares Standing(const c_MyApp& app) {
  Squares s{};
  for (int t = 0; t < kTargets; t++)
    s[t] = {app.m_Store[10 * t + kTargetX], app.m_Store[10 * t + kTargetY], app.m_Store[10 * t + kUp] == 1};
  return s;
}

// The shot's own fan of seven: it is the same every time.
void Fan(std::vector<Shard>& shards, float x, float y) {
  for (int i = 0; i <= 6; i++) {
    const float a = 15.0f * static_cast<float>(i) - 45;
    shards.push_back({x, y, 5 * maths::SinDeg(a), -5 * maths::CosDeg(a)});
  }
}

float Uniform(uint32_t& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(demos::Next(rng) % 10000) / 10000;
}

// Plays shards until they have all fallen away; `rng` stands in for the game's random bursts (with
// no rng, a burst square throws nothing). Returns the squares left standing.
int Play(Squares squares, float x, float y, uint32_t* rng) {
  const float H = bb_Zandrolux_jscrh;
  std::vector<Shard> shards;
  Fan(shards, x, y);
  int standing = 0;
  for (const Square& s : squares) standing += s.up ? 1 : 0;
  for (int t = 0; t < 400 && !shards.empty(); t++) {
    for (size_t i = 0; i < shards.size(); i++) {
      // A copy: new shards go on the end of the list while this one is looked at.
      Shard p = shards[i];
      p.x += p.vx;
      p.y += p.vy;
      p.vx = p.vx > 0 ? std::max(0.0f, p.vx - 0.02f) : std::min(0.0f, p.vx + 0.02f);
      p.vy += 0.15f;
      shards[i] = p;
      for (Square& s : squares) {
        if (!s.up || std::fabs(p.x - s.x) >= kReach || std::fabs(p.y - s.y) >= kReach) continue;
        s.up = false;
        standing--;
        if (rng == nullptr) continue;
        for (int k = 0; k <= 4; k++) {
          const float vx = Uniform(*rng, -5, 5);
          const float vy = Uniform(*rng, -6, 2);
          shards.push_back({s.x, s.y, vx, vy});
        }
      }
    }
    std::erase_if(shards, [H](const Shard& p) { return p.y > H + 32; });
  }
  return standing;
}

struct Spot {
  float x, y;
  int left;
};

// The spot to fire from.
Spot Choose(const c_MyApp& app, uint32_t& rng) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const Squares squares = Standing(app);
  std::vector<Spot> spots;
  for (float y = kCursorEdge; y <= H - kCursorEdge; y += kGridStep)
    for (float x = kCursorEdge; x <= W - kCursorEdge; x += kGridStep)
      spots.push_back({x, y, Play(squares, x, y, nullptr)});
  std::stable_sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.left < b.left; });
  spots.resize(std::min<size_t>(spots.size(), kShortList));
  Spot best{W / 2, H / 2, 1 << 20};
  for (Spot& s : spots) {
    int left = 0;
    for (int trial = 0; trial < kTrials; trial++) left += Play(squares, s.x, s.y, &rng);
    if (left < best.left) best = {s.x, s.y, left};
  }
  return best;
}

struct State {
  bool chosen = false;
  float x = 0, y = 0;
  int pause = 0;
};
State state;

void SteerI(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  headless::SetKey(kFire, false);
  if (v[kFired] != 0) {  // the chain runs: watch
    state.chosen = false;
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  if (!state.chosen) {
    state.chosen = true;
    state.pause = 10 + static_cast<int>(demos::Next(rng) % 25);
    if (update < kCareless) {
      const Spot s = Choose(app, rng);
      state.x = s.x;
      state.y = s.y;
    } else {
      state.x = kCursorEdge + static_cast<float>(demos::Next(rng) % 600);
      state.y = kCursorEdge + static_cast<float>(demos::Next(rng) % 440);
    }
  }
  // The cursor glides over at an easy pace, 5 a push; a last sliver under the stick's dead zone
  // is close enough.
  const float dx = state.x - v[kCursorX], dy = state.y - v[kCursorY];
  if (std::fabs(dx) > 1.6f || std::fabs(dy) > 1.6f) {
    headless::SetJoy(0, 0, std::clamp(dx / 8, -0.6f, 0.6f), -std::clamp(dy / 8, -0.6f, 0.6f));
    return;
  }
  headless::SetJoy(0, 0, 0, 0);
  if (--state.pause <= 0) headless::SetKey(kFire, true);
}

}  // namespace

ZX_DEMO_PILOT(9, SteerI);
