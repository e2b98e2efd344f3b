// Game S's pilot: lines the serpent's head up with the creature ahead while the water allows it,
// keeps out of the way of one too near to shoot, and otherwise steers to the reachable height
// that stays clear of rock furthest ahead, easing off as it gets there so the swing does not
// overshoot. It spits bubbles in short bursts (a held button shoots ever more slowly). After
// about forty seconds it lets the stick go and swims straight on into the rock.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes, as the game keeps them.
constexpr int kScroll = 1, kHeadY = 2, kSteer = 3;
constexpr int kCols = 30;
constexpr int kLastCreature = 100, kKind = 0, kX = 1, kY = 2;
constexpr float kHeadX = 32, kReach = 300, kSwing = 7, kLookAhead = 160, kTooNear = 90;
constexpr float kWater = 0;
constexpr int kRows = 11;
constexpr int kCareless = 2400;
constexpr int kSpace = 32;

float CaveTop() {
  return bb_Zandrolux_jscrh / 2 - 160;
}

// Whether the head would be clear of rock at (x, y): the game ends the swim when a rock block's
// centre comes within 16 of the head both ways; the pilot keeps a few units more up and down, as
// the head swings on a little past where it is steered.
bool Safe(const c_MyApp& app, float x, float y) {
  const float H = bb_Zandrolux_jscrh;
  if (y < H / 2 - 163.2f || y > H / 2 + 163.2f) return false;
  const float scroll = app.m_GameVar[kScroll];
  for (int c = 0; c < kCols; c++) {
    const float bx = 32.0f * c + scroll;
    if (std::fabs(bx - x) >= 16) continue;
    for (int r = 0; r < kRows; r++) {
      const float by = 32.0f * r + CaveTop();
      if (std::fabs(by - y) < 16 + kSwing && app.m_Store[10 * c + 500 * r] != kWater) return false;
    }
  }
  return true;
}

// How far ahead of the head height y stays clear (up to kLookAhead).
float ClearAhead(const c_MyApp& app, float y) {
  for (float x = kHeadX; x <= kHeadX + kLookAhead; x += 8)
    if (!Safe(app, x, y)) return x - kHeadX;
  return kLookAhead;
}

// Whether the head can swing from `from` to `to` without touching rock on the way, the cave
// moving on meanwhile.
bool Reachable(const c_MyApp& app, float from, float to) {
  const float step = to > from ? 4.0f : -4.0f;
  float ahead = 16;
  for (float y = from; (step > 0 ? y < to : y > to); y += step, ahead += 4)
    if (ClearAhead(app, y) < std::min(ahead, kLookAhead)) return false;
  return true;
}

// The nearest creature ahead within shooting reach, or false.
bool CreatureAhead(const c_MyApp& app, float& cx, float& cy) {
  float best = kReach;
  for (int i = 0; i <= kLastCreature; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (!(o[kKind] > 0 && o[kKind] < 90) || o[kX] < kHeadX + 8 || o[kX] > best) continue;
    best = o[kX];
    cx = o[kX];
    cy = o[kY];
  }
  return best < kReach;
}

// Whether a creature too near to shoot in time swims within reach of height y.
bool NearCreature(const c_MyApp& app, float y) {
  for (int i = 0; i <= kLastCreature; i++) {
    const float* o = &app.m_Obj[10 * i];
    if (o[kKind] > 0 && o[kKind] < 90 && o[kX] > kHeadX - 20 && o[kX] < kHeadX + kTooNear &&
        std::fabs(o[kY] - y) < 30)
      return true;
  }
  return false;
}

// The height to head for: a creature ahead gets lined up for a shot while the water allows it;
// otherwise the reachable height that stays clear furthest ahead, the nearer the better.
float TargetY(const c_MyApp& app) {
  const float y = app.m_GameVar[kHeadY];
  float cx = 0, cy = 0;
  const bool creature = CreatureAhead(app, cx, cy);
  if (creature && cx > kHeadX + kTooNear && ClearAhead(app, cy) >= kLookAhead / 2 && Reachable(app, y, cy))
    return cy;
  const float H = bb_Zandrolux_jscrh;
  float best = y, bestScore = -1e9f;
  for (float to = H / 2 - 160; to <= H / 2 + 160; to += 4) {
    if (!Reachable(app, y, to)) continue;
    float score = ClearAhead(app, to) - 0.25f * std::fabs(to - y);
    if (NearCreature(app, to)) score -= 200;
    if (score > bestScore) {
      bestScore = score;
      best = to;
    }
  }
  return best;
}

void SteerS(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  float stick = 0;
  if (update < kCareless) {
    // Aim for the steering that reaches the row, minus what the swing already carries.
    const float gap = TargetY(app) - v[kHeadY];
    stick = std::clamp(gap / 24 - 1.5f * v[kSteer], -1.0f, 1.0f);
  }
  headless::SetJoy(0, 0, 0, -stick);
  // Bursts of under half a second, then a moment's rest so the pace of shots comes back.
  if (update % 16 == 0) headless::SetKey(kSpace, true);
  if (update % 16 == 13) headless::SetKey(kSpace, demos::Next(rng) % 8 == 0);
}

}  // namespace

ZX_DEMO_PILOT(19, SteerS);
