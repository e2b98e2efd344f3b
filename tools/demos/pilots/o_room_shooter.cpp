// Game O's pilot: turns toward the nearest crawler of its room and holds fire, stepping closer
// only while it is far off and back when it comes too close; with the room cleared it walks right
// along the corridor into the next.
// After about forty seconds it walks straight into the crawlers instead, to end the demo.
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and the object records, as the game keeps them.
constexpr int kCharX = 1, kCharY = 2;
constexpr int kLastObject = 100, kKind = 0, kX = 1, kY = 2;
constexpr int kRoomSpacing = 640;
constexpr float kNear = 200, kTooNear = 56;
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

int RoomOf(float x) {
  return static_cast<int>(std::trunc((x + kRoomSpacing / 2) / kRoomSpacing));
}

// The nearest crawler, or false when none lives.
bool NearestCrawler(const c_MyApp& app, float& tx, float& ty) {
  const auto& v = app.m_GameVar;
  float best = 1e9f;
  for (int k = 0; k <= kLastObject; k++) {
    const int r = 10 * k;
    const float kind = app.m_Obj[r + kKind];
    if (!(kind >= 1 && kind <= 9)) continue;
    const float dx = app.m_Obj[r + kX] - v[kCharX], dy = app.m_Obj[r + kY] - v[kCharY];
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      tx = app.m_Obj[r + kX];
      ty = app.m_Obj[r + kY];
    }
  }
  return best < 1e9f;
}

void SteerO(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  float tx = v[kCharX] + 300, ty = 0;
  const bool found = NearestCrawler(app, tx, ty);
  const bool sameRoom = RoomOf(tx) == RoomOf(v[kCharX]);
  if (!sameRoom) ty = 0;  // rooms are entered through the doorway band along y = 0
  float dx = tx - v[kCharX], dy = ty - v[kCharY];
  const float len = std::sqrt(dx * dx + dy * dy) + 0.001f;
  dx /= len;
  dy /= len;
  if (found && sameRoom && len < kTooNear && update < kCareless) {
    // Too close: step back from it, and turn to face it again once clear.
    dx = -dx;
    dy = -dy;
  } else if (found && sameRoom && len < kNear && update < kCareless) {
    // Close enough: a light push turns the character toward it without walking much.
    const float most = std::max(std::fabs(dx), std::fabs(dy));
    dx *= 0.25f / most;
    dy *= 0.25f / most;
  }
  headless::SetJoy(0, 0, dx, -dy);
  // Fire in long bursts with short pauses, as a thumb on the button would.
  if (update % 20 == 0) headless::SetKey(kSpace, demos::Next(rng) % 5 != 0);
}

}  // namespace

ZX_DEMO_PILOT(15, SteerO);
