// Game L's pilot: steers the ghost so that the body, following 24 updates behind, gets past every
// hazard. Each update it tries a set of plans (a running pace, maybe backing off for a run-up, fire
// held for a while from now, and maybe a later jump), runs the ghost along each the way the game
// moves it, and checks the body's future spots against where each hazard will swing by then. It
// keeps to its plan unless another safe one gets clearly further. After about forty seconds it
// stops jumping and runs into the next hazard.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kFire = 'Z';
constexpr int kGhostX = 101, kGhostY = 102, kGhostVelY = 104, kGroundTimer = 107, kJumpLatch = 115;
constexpr int kHazards = 10, kKind = 0, kBaseX = 1, kPhase = 5, kPhaseSpeed = 6;
constexpr float kHopper = 2, kSwinger = 3, kPendulum = 4, kCircler = 5;
constexpr float kRunSpeed = 6, kJumpSpeed = -7.35f, kGravity = 0.65f, kFallingExtra = 0.75f,
                kLandingGrace = 4;
constexpr float kReach = 24;  // the game's 20, with a margin
constexpr int kDelay = 24;    // the ghost's place becomes the body's this many updates later
constexpr int kHorizon = 44;
constexpr int kMendable = 30;  // a plan meeting a hazard no sooner than this still counts
constexpr int kCareless = 2400;

using maths::CosDeg;
using maths::SinDeg;

float Ground() {
  return bb_Zandrolux_jscrh - 96;
}

// Where hazard k stands (in the world) `ahead` updates from now.
void HazardAt(const c_MyApp& app, int k, int ahead, float& x, float& y) {
  const float* h = &app.m_Store[10 * k];
  const float a = std::fmod(h[kPhase] + h[kPhaseSpeed] * static_cast<float>(ahead), 360.0f);
  const float b = 90 * SinDeg(a), G = Ground() + app.m_CamY;
  x = h[kBaseX];
  y = G;
  if (h[kKind] == kHopper) y = G - std::fabs(52 * CosDeg(a));
  if (h[kKind] == kSwinger) x += 52 * SinDeg(b);
  if (h[kKind] == kPendulum) {
    x += 52 * SinDeg(b);
    y = G - 52 * CosDeg(b);
  }
  if (h[kKind] == kCircler) {
    x += 58 * SinDeg(a);
    y = G - 58 * CosDeg(a);
  }
}

struct Plan {
  float pace;    // the stick at first...
  int switchAt;  // ...until this update, then full ahead
  int holdNow;   // updates fire stays held from now
  int jumpAt;    // a later press of fire (-1: none)...
  int jumpHold;  // ...held this long
  float Pace(int t) const { return t < switchAt ? pace : 1.0f; }
  bool Fire(int t) const { return t < holdNow || (jumpAt >= 0 && t >= jumpAt && t < jumpAt + jumpHold); }
};

struct Spots {
  float x[kHorizon][kHazards], y[kHorizon][kHazards];  // where the hazards are as the body comes by
};

// How far the ghost gets along the plan (`age` updates into it) before its body would meet a
// hazard: a plan that stays clear for the whole look-ahead, or long enough to mend later, scores
// its distance run; one that meets a hazard soon far less.
float Worth(const c_MyApp& app, const Spots& spots, const Plan& p, int age) {
  const auto& v = app.m_GameVar;
  float x = v[kGhostX], y = v[kGhostY], vy = v[kGhostVelY], timer = v[kGroundTimer];
  bool latch = v[kJumpLatch] != 0;
  for (int t = 0; t < kHorizon; t++) {
    x += kRunSpeed * p.Pace(age + t);
    y += vy;
    const float g = vy + kGravity;
    if (p.Fire(age + t)) {
      if (timer > 0 && !latch) {
        latch = true;
        vy = kJumpSpeed;
      } else {
        vy = g;
      }
    } else {
      latch = false;
      vy = g + kFallingExtra;
    }
    timer -= 1;
    if (y >= Ground() && vy > 0) {
      y = Ground();
      vy = 0;
      timer = kLandingGrace;
    }
    for (int k = 0; k < kHazards; k++) {
      if (std::fabs(spots.x[t][k] - x) >= kReach || std::fabs(spots.y[t][k] - y) >= kReach) continue;
      // A meeting far enough ahead leaves time for a later plan to jump it.
      if (t >= kMendable) return x;
      return -1e5f + 1000.0f * static_cast<float>(t);
    }
  }
  return x;
}

struct State {
  Plan plan{1, kHorizon, 0, -1, 0};
  int age = 0;  // updates the plan has run
};
State state;

void SteerL(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) state = State{};
  if (update >= kCareless) {
    headless::SetJoy(0, 0, 1, 0);
    headless::SetKey(kFire, false);
    return;
  }
  Spots spots;
  for (int t = 0; t < kHorizon; t++)
    for (int k = 0; k < kHazards; k++) HazardAt(app, k, t + 1 + kDelay, spots.x[t][k], spots.y[t][k]);
  // The plan under way goes on unless another does clearly better: a plan that waits a moment
  // before it runs is only worth something if the wait really ends.
  Plan best = state.plan;
  float bestWorth = Worth(app, spots, state.plan, state.age) + 3;
  for (float pace : {1.0f, 0.6f, 0.25f, 0.0f, -0.6f})  // backing off leaves room for a run-up
    for (int switchAt : {kHorizon, 6, 14, 24}) {
      if (pace == 1 && switchAt != kHorizon) break;
      for (int holdNow : {0, 1, 2, 4, 7, 11, 14}) {
        for (int jumpAt = -1; jumpAt < 36; jumpAt += (jumpAt < 0 ? holdNow + 2 : 3)) {
          for (int jumpHold : {5, 14}) {
            const Plan p{pace, switchAt, holdNow, jumpAt, jumpHold};
            const float w = Worth(app, spots, p, 0);
            if (w > bestWorth) {
              bestWorth = w;
              best = p;
              state.age = 0;
            }
            if (jumpAt < 0) break;
          }
        }
      }
    }
  state.plan = best;
  const bool fire = best.Fire(state.age);
  const float pace = best.Pace(state.age);
  state.age++;
  // A little unevenness in the pace, as a thumb on a stick has.
  const float wobble = static_cast<float>(demos::Next(rng) % 5) * 0.01f;
  headless::SetJoy(0, 0, pace > 0 ? std::max(0.21f, pace - wobble) : pace, 0);
  headless::SetKey(kFire, fire);
}

}  // namespace

ZX_DEMO_PILOT(12, SteerL);
