// Game W's pilot: works out where the ball that lands soonest will come down (bouncing off the
// side walls on the way), slides the paddle there a little off-centre so the ball goes back up at
// an angle, and launches a resting ball after a short pause. After about half a minute it keeps
// the paddle away from the balls instead, until the last one is lost.
#include <algorithm>
#include <cmath>

#include "demos/pilots.h"

namespace {

// m_GameVar indexes and ball records, as the game keeps them.
constexpr int kPaddleX = 1, kPaddleY = 2, kPaddleVel = 3;
constexpr int kLastBall = 40, kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4;
constexpr float kFlying = 1, kResting = 2;
constexpr int kCareless = 1900;
constexpr int kSpace = 32;

float Left() {
  return bb_Zandrolux_jscrw * 0.5f - 248;
}

// Where a falling ball reaches the paddle's height, folded back off the side walls.
float LandingX(float x, float y, float vx, float vy, float paddleY) {
  const float lo = Left() - 16, hi = Left() + 496;
  float at = x + vx * (paddleY - 12 - y) / vy;
  const float span = hi - lo;
  float u = std::fmod(at - lo, 2 * span);
  if (u < 0) u += 2 * span;
  at = lo + (u <= span ? u : 2 * span - u);
  return at;
}

// The landing point of the ball that comes down soonest; false when none is falling.
bool NextLanding(const c_MyApp& app, float& landing) {
  const auto& v = app.m_GameVar;
  float soonest = 1e9f;
  for (int b = 0; b <= kLastBall; b++) {
    const float* o = &app.m_Obj[10 * b];
    if (o[kState] != kFlying || o[kVY] <= 0 || o[kY] > v[kPaddleY]) continue;
    const float time = (v[kPaddleY] - o[kY]) / o[kVY];
    if (time < soonest) {
      soonest = time;
      landing = LandingX(o[kX], o[kY], o[kVX], o[kVY], v[kPaddleY]);
    }
  }
  return soonest < 1e9f;
}

bool BallResting(const c_MyApp& app) {
  for (int b = 0; b <= kLastBall; b++)
    if (app.m_Obj[10 * b + kState] == kResting) return true;
  return false;
}

// Stick for a paddle that speeds up by 1.5 an update and stops quickly when let go.
float StickToward(const c_MyApp& app, float target) {
  const auto& v = app.m_GameVar;
  const float wantVel = std::clamp((target - v[kPaddleX]) / 4, -12.0f, 12.0f);
  const float stick = std::clamp((wantVel - v[kPaddleVel]) / 1.5f, -1.0f, 1.0f);
  return std::fabs(target - v[kPaddleX]) < 3 ? 0.0f : stick;
}

struct Aim {
  float offset = 10;  // where on the paddle to take the ball
  int restingFor = 0;
};
Aim aim;

void SteerW(c_MyApp& app, uint32_t& rng, int update) {
  const auto& v = app.m_GameVar;
  if (update == 0) aim = Aim{};
  float target = v[kPaddleX];
  float landing = 0;
  const bool falling = NextLanding(app, landing);
  if (falling && update < kCareless) target = landing - aim.offset;
  if (falling && update >= kCareless) target = landing < bb_Zandrolux_jscrw / 2 ? Left() + 470 : Left() + 10;
  if (!falling && update % 90 == 0) aim.offset = static_cast<float>(demos::Next(rng) % 31) - 15;
  headless::SetJoy(0, 0, StickToward(app, target), 0);

  // A resting ball goes up after a short pause; the button is let go in between.
  aim.restingFor = BallResting(app) ? aim.restingFor + 1 : 0;
  headless::SetKey(kSpace, aim.restingFor > 40 && aim.restingFor % 20 == 0);
}

}  // namespace

ZX_DEMO_PILOT(23, SteerW);
