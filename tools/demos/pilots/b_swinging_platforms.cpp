// Game B's pilot: waits on its platform until a leap would land, then leaps, holding fire for as
// long as that leap needs. It looks ahead by playing the swing of the platforms and the flight of
// the rider forward, the way the game moves them. After about forty seconds it leaps blindly.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"
#include "services/maths.h"

namespace {

constexpr int kFire = 32;
constexpr int kStanding = 10, kHighest = 12, kOffset = 15, kPlatformCount = 95;
constexpr int kAnchorX = 1, kAnchorY = 2, kRadius = 3, kTurn = 4, kAngle = 5, kSpeed = 6;
constexpr float kRiderHeight = 16, kJumpVX = 6, kJumpVY = -9, kGravity = 0.4f, kShortHopDrag = 0.3f,
                kMaxFall = 12;
constexpr int kLookAhead = 150;  // updates of flight a leap is followed for
constexpr int kLongest = 1000;   // a hold this long is never let go before the landing
constexpr int kCareless = 2400;

// Where platform v's centre is after `ahead` more updates of swinging.
void PlatformAt(const c_MyApp& app, int v, int ahead, float& x, float& y) {
  const int p = 10 * v;
  const float* s = &app.m_Store[p];
  float angle = s[kAngle];
  for (int i = 0; i < ahead; i++) angle = std::fmod(angle + s[kSpeed] * s[kTurn], 360.0f);
  x = s[kAnchorX] + s[kRadius] * maths::SinDeg(angle);
  y = s[kAnchorY] - s[kRadius] * maths::CosDeg(angle);
}

// The platform a leap taken in the next update lands on when fire is held for `hold` updates,
// or 0 when the rider falls.
int LandingOf(const c_MyApp& app, int hold) {
  const auto& v = app.m_GameVar;
  const int standing = static_cast<int>(v[kStanding]);
  const int highest = static_cast<int>(v[kHighest]);
  const int n = static_cast<int>(v[kPlatformCount]);
  float x, y;
  PlatformAt(app, standing, 1, x, y);
  x += v[kOffset];
  y -= kRiderHeight;
  float vx = kJumpVX, vy = kJumpVY;
  bool held = true;
  for (int k = 0; k < kLookAhead; k++) {
    if (k > 0) {
      for (int p = highest + 1; p <= n && p <= highest + 4; p++) {
        float cx, cy;
        PlatformAt(app, p, k + 1, cx, cy);
        if (std::fabs(x - cx) < 48 && std::fabs(y - (cy - 8)) < 12) return p;
      }
      if (k >= hold) held = false;
    }
    x += vx;
    y += vy;
    vy += kGravity;
    if (!held) {
      vy += kShortHopDrag;
      vx = std::max(0.0f, vx * 0.4f);
    }
    vy = std::min(vy, kMaxFall);
  }
  return 0;
}

struct Plan {
  int hold = 0;  // updates fire stays held from the take-off (0: no leap under way)
  int held = 0;  // updates it has been held so far
  int wait = 0;  // updates still to wait before looking for a leap
  int lastStanding = -1;
};
Plan plan;

// The shortest hold that lands on a new platform from here, or 0 when no leap works now.
int FindHold(const c_MyApp& app) {
  static constexpr int kHolds[] = {kLongest, 40, 30, 24, 20, 16, 12, 9, 6, 4, 2, 1};
  for (int hold : kHolds)
    if (LandingOf(app, hold) > 0) return hold;
  return 0;
}

void SteerB(c_MyApp& app, uint32_t& rng, int update) {
  if (update == 0) plan = Plan{};
  const auto& v = app.m_GameVar;
  const int standing = static_cast<int>(v[kStanding]);

  if (plan.hold > 0 && standing == 0) {  // a leap under way: hold fire as planned
    plan.held++;
    headless::SetKey(kFire, plan.held < plan.hold);
    return;
  }
  plan.hold = 0;
  headless::SetKey(kFire, false);
  if (standing == 0) return;
  if (standing != plan.lastStanding) {  // landed: look around a moment, as a player would
    plan.lastStanding = standing;
    plan.wait = 10 + static_cast<int>(demos::Next(rng) % 30);
  }
  if (plan.wait > 0) {
    plan.wait--;
    return;
  }
  if (standing >= static_cast<int>(v[kPlatformCount])) return;  // the goal: the next chain comes

  int hold = FindHold(app);
  if (update >= kCareless && demos::Next(rng) % 40 == 0) hold = 1 + static_cast<int>(demos::Next(rng) % 30);
  if (hold == 0) return;
  plan.hold = hold;
  plan.held = 0;
  headless::SetKey(kFire, true);
}

}  // namespace

ZX_DEMO_PILOT(2, SteerB);
