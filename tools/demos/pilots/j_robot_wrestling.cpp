// Game J's pilot: stalks the robots from behind. It walks up behind the nearest robot on its floor
// that is walking away, throws it once in reach, and when a robot on its floor comes at it, it
// changes floor (or, with the other floor no safer, backs away). After about forty seconds it
// stops looking out for the robots coming at it.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

constexpr int kFire = 'Z';
constexpr int kPlayerX = 1, kFloor = 7, kAttack = 15, kFreeze = 19;
constexpr float kUpper = 1, kLower = 2, kChanging = 0;
constexpr int kLastRobot = 250, kKind = 0, kX = 1, kRobotFloor = 2, kDir = 3, kTimer = 7;
constexpr float kPatrol = 1;
constexpr float kStreet = 1024, kThrowRange = 59, kAttackLength = 12;
constexpr float kDanger = 150;  // a robot coming on this close is time to get away
constexpr int kCareless = 2400;

// Where x is from the wrestler along the looping street, in -512..512.
float Offset(float x, float from) {
  float d = std::fmod(x - from, kStreet);
  if (d < -kStreet / 2) d += kStreet;
  if (d >= kStreet / 2) d -= kStreet;
  return d;
}

struct Robot {
  float dx;   // from the wrestler
  float dir;  // the way it walks
};

// The robots about to walk (or walking) on a floor (the wrestler's numbering: 1 upper, 2 lower).
template <typename Visit>
void EachRobot(const c_MyApp& app, float floor, Visit visit) {
  const float me = app.m_GameVar[kPlayerX];
  for (int r = 0; r <= kLastRobot; r++) {
    const float* o = &app.m_Obj[10 * r];
    if (o[kKind] != kPatrol || o[kTimer] > 20 || 2 - floor != o[kRobotFloor]) continue;
    visit(Robot{Offset(o[kX], me), o[kDir]});
  }
}

bool Facing(const Robot& r) {
  return (r.dx > 0 && r.dir < 0) || (r.dx < 0 && r.dir > 0);
}

// The nearest robot on a floor that walks toward the wrestler: its distance, or 1e9.
float Threat(const c_MyApp& app, float floor) {
  float nearest = 1e9f;
  EachRobot(app, floor, [&](const Robot& r) {
    if (Facing(r)) nearest = std::min(nearest, std::fabs(r.dx));
  });
  return nearest;
}

// The nearest robot on a floor walking away from the wrestler, or none.
bool Quarry(const c_MyApp& app, float floor, Robot& found) {
  float nearest = 1e9f;
  EachRobot(app, floor, [&](const Robot& r) {
    if (!Facing(r) && std::fabs(r.dx) < nearest) {
      nearest = std::fabs(r.dx);
      found = r;
    }
  });
  return nearest < 1e9f;
}

void Press(float stickX, float stickY, bool fire) {
  headless::SetJoy(0, 0, stickX, stickY);
  headless::SetKey(kFire, fire);
}

void ChangeFloor(float floor) {
  Press(0, floor == kUpper ? -1.0f : 1.0f, true);  // the stick's down goes down
}

void SteerJ(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  const float floor = v[kFloor];
  if (floor == kChanging || v[kFreeze] > 0) {
    Press(0, 0, false);
    return;
  }
  const float other = floor == kUpper ? kLower : kUpper;
  const bool careful = update < kCareless;
  const float threat = Threat(app, floor);
  if (careful && threat < kDanger) {
    if (Threat(app, other) > kDanger + 60) {
      ChangeFloor(floor);
      return;
    }
    // Both floors busy: back away from the one coming on.
    Robot coming{};
    EachRobot(app, floor, [&](const Robot& r) {
      if (Facing(r) && std::fabs(r.dx) == threat) coming = r;
    });
    Press(coming.dir, 0, false);
    return;
  }
  Robot quarry{};
  if (Quarry(app, floor, quarry)) {
    const float side = quarry.dx < 0 ? -1.0f : 1.0f;
    if (std::fabs(quarry.dx) <= kThrowRange - 6) {
      // Attack toward it; fire is let go before the attack wears out, so the next one starts fresh.
      Press(side, 0, v[kAttack] < kAttackLength - 1);
      return;
    }
    // Walking up behind it would bring a robot coming the other way into range: wait instead.
    if (careful && Threat(app, floor) < kDanger + 80 && demos::Next(rng) % 2 == 0) {
      Press(0, 0, false);
      return;
    }
    Press(side, 0, false);
    return;
  }
  // Nothing to catch here: over to the other floor when there is, and it is safe.
  if (Quarry(app, other, quarry) && Threat(app, other) > kDanger + 60 && update % 20 == 0) {
    ChangeFloor(floor);
    return;
  }
  Press(0, 0, false);
}

}  // namespace

ZX_DEMO_PILOT(10, SteerJ);
