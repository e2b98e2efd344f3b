// Game F's pilot: stays afloat near the middle of the water and swims out of the way of the junk.
// Every few updates it tries a handful of plans (left, right or still, stroking slow or fast) by
// playing them forward against the junk already on its way, the way the game moves both, and keeps
// the one that stays clear and nearest the middle. After about forty seconds it just treads water
// in the middle and lets the junk find it.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

constexpr int kFire = 'Z';
constexpr int kPlayerX = 1, kPlayerY = 2, kVelY = 4, kStrokeLatch = 21;
constexpr int kLastObject = 100, kGfx = 0, kX = 1, kY = 2, kVelX = 3, kVelYObj = 4;
constexpr float kMargin = 16, kClearance = 32;
constexpr int kHorizon = 48, kReplanEvery = 4;
constexpr int kCareless = 2400;

struct Plan {
  float dir = 0;    // the stick, held for the whole plan
  int strokeEvery;  // updates between strokes (0: none)
};

constexpr Plan kPlans[] = {{-1, 0}, {0, 0},   {1, 0},  {-1, 10}, {0, 10}, {1, 10}, {-1, 16}, {0, 16},
                           {1, 16}, {-1, 24}, {0, 24}, {1, 24},  {-1, 6}, {0, 6},  {1, 6}};

bool Strokes(const Plan& p, int t) {
  return p.strokeEvery > 0 && t % p.strokeEvery == 0;
}

// How a plan `age` updates into its run fares: the update it first meets junk (kHorizon when never), then how
// far from the middle it ends; a smaller return is better.
float Cost(const c_MyApp& app, const Plan& p, int age, bool mindJunk) {
  const auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  float x = v[kPlayerX], y = v[kPlayerY], vy = v[kVelY];
  bool latch = v[kStrokeLatch] != 0;
  // The swim of the next update uses the controls already read; the plan's own start one later.
  float stick = app.m_AnalogueX;
  bool fire = app.m_Fire != 0;
  int hit = kHorizon;
  for (int t = 1; t <= kHorizon && hit == kHorizon; t++) {
    x += 5 * stick;
    y += vy;
    vy += 0.3f;
    if (fire && !latch) {
      latch = true;
      vy = -6;
    } else {
      vy = std::min(vy, 12.0f);
    }
    if (!fire) latch = false;
    x = std::clamp(x, kMargin, W - kMargin);
    y = std::clamp(y, kMargin, H - kMargin);
    stick = p.dir;
    fire = Strokes(p, age + t - 1);
    if (!mindJunk) continue;
    for (int i = 0; i <= kLastObject; i++) {
      const float* o = &app.m_Obj[10 * i];
      if (o[kGfx] == 0) continue;
      const float ox = o[kX] + o[kVelX] * static_cast<float>(t),
                  oy = o[kY] + o[kVelYObj] * static_cast<float>(t);
      if (std::fabs(ox - x) < kClearance && std::fabs(oy - y) < kClearance) hit = t;
    }
  }
  const float fromMiddle = std::fabs(x - W / 2) + std::fabs(y - H * 0.45f);
  return static_cast<float>(kHorizon - hit) * 1000 + fromMiddle;
}

struct State {
  int plan = 1;
  int age = 0;  // updates the plan has run
};
State state;

void SteerF(c_MyApp& app, uint32_t&, int update) {
  if (update == 0) state = State{};
  if (state.age % kReplanEvery == 0) {
    const bool mindJunk = update < kCareless;
    float best = Cost(app, kPlans[state.plan], state.age, mindJunk) - 40;  // keep to a plan that still works
    int chosen = state.plan;
    const int count = static_cast<int>(sizeof kPlans / sizeof kPlans[0]);
    for (int i = 0; i < count; i++) {
      const float c = Cost(app, kPlans[i], 0, mindJunk);
      if (c < best) {
        best = c;
        chosen = i;
      }
    }
    if (chosen != state.plan) state.age = 0;
    state.plan = chosen;
  }
  const Plan& p = kPlans[state.plan];
  headless::SetJoy(0, 0, p.dir, 0);
  headless::SetKey(kFire, Strokes(p, state.age));
  state.age++;
}

}  // namespace

ZX_DEMO_PILOT(6, SteerF);
