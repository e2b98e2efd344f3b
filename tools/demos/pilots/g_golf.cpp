// Game G's pilot: lines up each shot by rolling the ball forward in its head the way the game
// rolls it (the spinners' push, the cup's pull, friction), over a fan of aims and powers, and takes
// a shot that sinks the ball, or else the one that ends nearest the cup. It turns the dot, sets the
// power, pauses and strikes. After about forty seconds it only taps the ball about until its
// strokes run out.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kFire = 'Z';
constexpr int kBall = 0, kCup = 1, kLastRecord = 10;
constexpr int kX = 1, kY = 2, kHeading = 3, kSpeed = 4;
constexpr int kAim = 7, kPower = 8, kMessageTimer = 210;
constexpr float kMinPower = 8, kMaxPower = 24, kAtRest = 0.1f, kEdge = 8, kPullReach = 32, kBendReach = 128,
                kPushReach = 120, kPushStrength = 3.5f, kRollScale = 0.45f, kFriction = 0.97f;
constexpr int kCareless = 2000;

using maths::CosDeg;
using maths::kDegPerRad;
using maths::SinDeg;

float Var(const c_MyApp& app, int record, int slot) {
  return app.m_GameVar[10 * record + slot];
}

struct Ball {
  float x, y, heading, speed;
};

// The cup's pull and the spinners' sideways push on the ball, as the game bends it.
void Bend(const c_MyApp& app, Ball& b, int r, bool& holed) {
  const float dx = b.x - Var(app, r, kX), dy = b.y - Var(app, r, kY);
  const float d = std::sqrt(dx * dx + dy * dy);
  if (r == kCup) {
    if (d < kPullReach) {
      b.x += (Var(app, kCup, kX) - b.x) / 4;
      b.y += (Var(app, kCup, kY) - b.y) / 4;
    }
    if (std::trunc(d) <= 3) holed = true;
  }
  if (d >= kBendReach) return;
  float vx = b.speed * SinDeg(b.heading);
  float vy = -b.speed * CosDeg(b.heading);
  if (r != kCup) {
    const float theta = maths::ATan2(dx, dy) * kDegPerRad;
    const float fade = std::max(0.0f, 1 - d / kPushReach);
    vx += kPushStrength * fade * CosDeg(theta + 180);
    vy += kPushStrength * fade * SinDeg(theta + 180);
  }
  b.heading = maths::ATan2(vx, -vy) * kDegPerRad;
}

// Where a shot with the dot at `aim` and this power leaves the ball: a cost of 0 sinks it, a
// huge one rolls it off the green, otherwise the distance it stops from the cup.
float Shot(const c_MyApp& app, float aim, float power) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  Ball b{Var(app, kBall, kX), Var(app, kBall, kY), aim + 180, power};
  for (int t = 0; t < 600 && b.speed > 0; t++) {
    if (t > 0 && (b.x < kEdge || b.y < kEdge || b.x > W - kEdge || b.y > H - kEdge)) return 1e6f;
    bool holed = false;
    for (int r = kLastRecord; r > kBall; r--) Bend(app, b, r, holed);
    if (holed) return 0;
    b.x += SinDeg(b.heading) * b.speed * kRollScale;
    b.y -= CosDeg(b.heading) * b.speed * kRollScale;
    b.speed *= kFriction;
    if (b.speed < kAtRest) b.speed = 0;
  }
  return std::hypot(b.x - Var(app, kCup, kX), b.y - Var(app, kCup, kY));
}

struct State {
  bool planned = false;
  float aim = 0, power = 0;
  int pause = 0;  // updates to settle before the strike
};
State state;

// Aims that the stick reaches exactly from the dot's angle now: steps of two degrees (a turn of
// less than a fifth of a full push does not register).
void Plan(const c_MyApp& app, uint32_t& rng, bool careless) {
  const float now = app.m_GameVar[kAim];
  state.planned = true;
  state.pause = 15 + static_cast<int>(demos::Next(rng) % 20);
  if (careless) {
    state.aim = now + 2.0f * static_cast<float>(demos::Next(rng) % 180);
    state.power = kMinPower + static_cast<float>(demos::Next(rng) % 6);
    return;
  }
  float best = 1e9f;
  for (int k = -90; k < 90; k++)
    for (float power = kMinPower; power <= kMaxPower; power += 1) {
      if (k == 0 && power == app.m_GameVar[kPower]) continue;
      const float aim = now + 2.0f * static_cast<float>(k);
      float cost = Shot(app, aim, power);
      // Among shots that sink the ball, one of them at random, as a player finds one of several.
      if (cost == 0) cost = -1 - static_cast<float>(demos::Next(rng) % 1000);
      if (cost < best) {
        best = cost;
        state.aim = aim;
        state.power = power;
      }
    }
}

void SteerG(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  const auto& v = app.m_GameVar;
  headless::SetKey(kFire, false);
  const bool ready = Var(app, kBall, kSpeed) < kAtRest && v[kMessageTimer] < 1;
  if (!ready) {
    state.planned = false;
    headless::SetJoy(0, 0, 0, 0);
    return;
  }
  if (!state.planned) Plan(app, rng, update >= kCareless);
  const float turn = state.aim - v[kAim];
  const float push = v[kPower] - state.power;
  // A turn below a fifth of a full push does not register: a sliver that close is as good as there.
  if (std::fabs(turn) > 1.6f || std::fabs(push) > 0.01f) {
    // The dot turns 8 degrees a full push; the power moves one a push.
    headless::SetJoy(0, 0, std::clamp(turn / 8, -1.0f, 1.0f), std::clamp(-push, -1.0f, 1.0f));
    return;
  }
  headless::SetJoy(0, 0, 0, 0);
  if (--state.pause > 0) return;
  headless::SetKey(kFire, true);
  state.planned = false;
}

}  // namespace

ZX_DEMO_PILOT(7, SteerG);
