// Game Z's pilot: waits under the wrapper, picks up each wrapped parcel as it lands (holding fire),
// and carries it to the side its contents belong on: bombs to the bin on the left, gifts down the
// chute on the right. It remembers what went into the wrapper the way a player does, by the
// parcel's contents. After about twenty-five seconds it bins the gifts too, from forty-five on it
// gets every parcel wrong, and four mistakes end the game.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and parcel records, as the game keeps them.
constexpr int kPlayerX = 1, kCarried = 6;
constexpr int kLastParcel = 100, kItem = 0, kX = 1, kState = 3;
constexpr float kWrapped = 2;
constexpr float kBomb = 154;
constexpr int kCareless = 1500, kLost = 2700;
constexpr int kSpace = 32;

// The nearest wrapped parcel's x, or the wrapper's when none waits.
float NextParcelX(const c_MyApp& app) {
  const float x = app.m_GameVar[kPlayerX];
  float best = bb_Zandrolux_jscrw / 2, bestD = 1e9f;
  for (int i = 0; i <= kLastParcel; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (o[kItem] == 0 || o[kState] != kWrapped || std::fabs(o[kX] - x) >= bestD) continue;
    bestD = std::fabs(o[kX] - x);
    best = o[kX];
  }
  return best;
}

void SteerZ(c_MyApp& app, uint32_t&, int update) {
  const auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw;
  float target = NextParcelX(app);
  const int carried = static_cast<int>(v[kCarried]);
  if (carried >= 0) {
    const bool bomb = app.m_Obj[carried + kItem] == kBomb;
    // Muddled, it bins gifts too (a bomb sent as a gift would cost far more); late on it sends
    // everything the wrong way, so the demo ends in time.
    const bool toBin = update >= kLost ? !bomb : bomb || update >= kCareless;
    target = toBin ? 0 : W;
  }
  headless::SetJoy(0, 0, std::clamp((target - v[kPlayerX]) / 8, -1.0f, 1.0f), 0);
  headless::SetKey(kSpace, true);  // held: let go and the parcel drops where the sorter stands
}

}  // namespace

ZX_DEMO_PILOT(26, SteerZ);
