// Game I, chain explosions: one shot per stage. Move the cursor over the ten coloured squares and
// fire once: a fan of seven shards bursts upward and falls back. Every square a shard touches
// bursts into five more shards, and time slows for a moment at every burst. Once the last shard
// has fallen away, three or fewer squares left earn a bonus and a new stage; more ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"
#include "services/placement.h"

namespace {

using games::PlacementClearance;

// m_GameVar indexes.
constexpr int kCursorX = 1, kCursorY = 2, kStanding = 5, kInFlight = 6, kFireLatch = 50, kFired = 51,
              kTimeScale = 100, kColourPhase = 121;

// Targets: records 0..9 of m_Store.
constexpr int kTargets = 10;
constexpr float kApart = 64;  // squares keep this far apart on an axis
constexpr int kUp = 0, kTargetX = 1, kTargetY = 2;

// Shards: records 0..249 of m_Obj.
constexpr int kLastShard = 249;
constexpr int kFrame = 0, kX = 1, kY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kSpin = 6;

constexpr float kSlowest = 0.2f;
constexpr float kReach = 14;  // a shard bursts a square this close on both axes
constexpr float kCursorEdge = 16;

// Graphics and images.
constexpr int gCursor = 153, iParts = 96;

// Sounds.
constexpr int sBurstFirst = 7, sBurstLast = 9, sStageOver = 12, sStageClear = 95, sGoodStage = 3,
              sPerfect = 4;

using maths::CosDeg;
using maths::SinDeg;

void BurstSound(c_MyApp& app) {
  const int sound = static_cast<int>(app.p_Rand(sBurstFirst, sBurstLast));
  const float rate = Rnd(0.5f, 1.5f);
  app.p_PlaySFX(sound, rate, 1, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_I() {
  p_FreshGame();
  p_I_Prepare();
  return 0;
}

int c_MyApp::p_I_Prepare() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  v[kTimeScale] = 1;
  for (int s = 0; s <= kLastShard; s++) m_Obj[10 * s + kFrame] = 0;

  // Ten squares, none within 64 of an earlier one on both axes (closer where the screen is too
  // small to hold ten squares that far apart).
  for (int t = 0; t < kTargets; t++) {
    float x, y;
    bool crowded;
    int attempt = 0;
    do {
      x = std::floor(Rnd(32, W - 32 + 0.99f));
      y = std::floor(Rnd(32, H - 32 + 0.99f));
      const float apart = kApart * PlacementClearance(attempt++);
      crowded = false;
      for (int e = 0; e < t; e++)
        if (std::fabs(x - m_Store[10 * e + kTargetX]) < apart &&
            std::fabs(y - m_Store[10 * e + kTargetY]) < apart)
          crowded = true;
    } while (crowded);
    m_Store[10 * t + kUp] = 1;
    m_Store[10 * t + kTargetX] = x;
    m_Store[10 * t + kTargetY] = y;
  }

  v[kCursorX] = W / 2;
  v[kCursorY] = H / 2;
  v[kFireLatch] = 1;  // fire must be let go first
  v[kFired] = 0;
  v[kStanding] = kTargets;
  return 0;
}

// count + 1 shards leave (x, y), and time slows down. Pattern 1 is the player's fan.
int c_MyApp::p_iBurst(float x, float y, int count, int pattern) {
  m_GameVar[kTimeScale] = kSlowest;
  for (int i = 0; i <= count; i++) {
    const int s = p_FreeObj(kLastShard);
    if (s < 0) return 0;
    const float frame = std::floor(Rnd(1, 250.99f));
    float vx = Rnd(-5, 5);
    float vy = Rnd(-6, 2);
    const float angle = Rnd(0, 360);
    const float spin = Rnd(-6, 6);
    if (pattern == 1) {
      vx = 5 * SinDeg(15.0f * i - 45);
      vy = -5 * CosDeg(15.0f * i - 45);
    }
    m_Obj[s + kFrame] = frame;
    m_Obj[s + kX] = x;
    m_Obj[s + kY] = y;
    m_Obj[s + kVelX] = vx;
    m_Obj[s + kVelY] = vy;
    m_Obj[s + kAngle] = angle;
    m_Obj[s + kSpin] = spin;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// The backdrop warns in pulsing red while too many squares stand, and turns green as they fall.
void Backdrop(c_MyApp& app) {
  const float standing = app.m_GameVar[kStanding];
  if (standing >= 4) {
    const float pulse = std::trunc(static_cast<float>(Millisecs()) / 16);
    app.m_BgTargetR = 60 + 30 * SinDeg(pulse);
    app.m_BgTargetG = 0;
    app.m_BgTargetB = 0;
  } else if (standing >= 1) {
    app.m_BgTargetR = 0;
    app.m_BgTargetG = 80;
    app.m_BgTargetB = 0;
  } else {
    app.m_BgTargetR = 20;
    app.m_BgTargetG = 120;
    app.m_BgTargetB = 20;
  }
  app.p_DoBG();
  app.p_ResetDraw();
  games::EaseCamera(app);
  app.p_AnalogueControl(1);
  app.p_ResetDraw();
}

void AimAndFire(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  if (v[kFired] == 0) {
    v[kCursorX] = std::clamp(v[kCursorX] + 8 * app.m_AnalogueX, kCursorEdge, W - kCursorEdge);
    v[kCursorY] = std::clamp(v[kCursorY] + 8 * app.m_AnalogueY, kCursorEdge, H - kCursorEdge);
    app.p_DrawGfx(v[kCursorX], v[kCursorY], gCursor);
  }
  app.m_CamX = app.m_CamY = app.m_CamTargetX = app.m_CamTargetY = 0;

  if (app.m_Fire != 0 && v[kFireLatch] == 0 && v[kFired] == 0) {
    v[kFireLatch] = 1;
    v[kFired] = 1;
    BurstSound(app);
    app.p_iBurst(v[kCursorX], v[kCursorY], 6, 1);
  }
  if (app.m_Fire == 0) v[kFireLatch] = 0;
}

// Slow motion wears off over 80 updates; the squares' colours cycle with the game's own time.
void Clock(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kTimeScale] < 1) v[kTimeScale] = std::min(1.0f, v[kTimeScale] + 0.01f);
  v[kColourPhase] += 0.05f * v[kTimeScale];
  if (v[kColourPhase] > 9) v[kColourPhase] = 0;
}

void DrawTargets(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kStanding] = 0;
  for (int t = 0; t < kTargets; t++) {
    const int r = 10 * t;
    if (app.m_Store[r + kUp] != 1) continue;
    v[kStanding] += 1;
    const int colour = static_cast<int>(std::floor(t + v[kColourPhase])) % 10;
    app.p_Ink(colour, 1);
    app.p_Rect(app.m_Store[r + kTargetX] - 7, app.m_Store[r + kTargetY] - 7, 15, 15);
  }
  app.p_ResetDraw();
}

void BurstTarget(c_MyApp& app, int r) {
  const float x = app.m_Store[r + kTargetX], y = app.m_Store[r + kTargetY];
  app.m_Store[r + kUp] = 0;
  BurstSound(app);
  app.m_GameVar[kTimeScale] = kSlowest;
  app.p_iBurst(x, y, 4, 0);
  app.p_Gimme(5, x, y);
}

void MoveShards(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const float H = bb_Zandrolux_jscrh;
  v[kInFlight] = 0;
  for (int s = 0; s <= kLastShard; s++) {
    const int q = 10 * s;
    if (o[q + kFrame] == 0) continue;
    v[kInFlight] += 1;
    const float ts = v[kTimeScale];  // a burst earlier in this pass has already slowed time
    o[q + kX] += o[q + kVelX] * ts;
    o[q + kY] += o[q + kVelY] * ts;
    o[q + kAngle] = std::fmod(o[q + kAngle] + o[q + kSpin], 360.0f);

    const float drag = 0.02f * ts;
    if (o[q + kVelX] > 0) o[q + kVelX] = std::max(0.0f, o[q + kVelX] - drag);
    if (o[q + kVelX] < 0) o[q + kVelX] = std::min(0.0f, o[q + kVelX] + drag);
    o[q + kVelY] += 0.15f * ts;

    app.p_ResetDraw();
    app.p_SetRot(o[q + kAngle]);
    app.p_DrawImg(iParts, o[q + kX], o[q + kY], o[q + kFrame] - 1);
    app.p_ResetDraw();

    if (o[q + kY] > H + 32) o[q + kFrame] = 0;

    for (int t = 0; t < kTargets; t++) {
      const int r = 10 * t;
      if (app.m_Store[r + kUp] != 1) continue;
      if (std::fabs(o[q + kX] - app.m_Store[r + kTargetX]) < kReach &&
          std::fabs(o[q + kY] - app.m_Store[r + kTargetY]) < kReach)
        BurstTarget(app, r);
    }
  }
}

// Once the last shard is gone the stage is judged by the squares left standing.
void Judge(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kInFlight] != 0 || v[kFired] != 1 || app.m_GameOver != 0) return;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float left = v[kStanding];
  if (left > 3) {
    app.p_PlaySFX(sStageOver, 1, 1, 0);
    app.m_GameOver = 1;
    return;
  }
  app.p_PlaySFX(sStageClear, 1, 1, 0);
  int bonus = 25;
  if (left == 2) bonus = 50;
  if (left == 1) {
    app.p_PlaySFX(sGoodStage, 1, 1, 0);
    bonus = 150;
  }
  if (left == 0) {
    app.p_PlaySFX(sPerfect, 1, 1, 0);
    bonus = 500;
  }
  app.p_Gimme(bonus, W / 2, H / 2);
  app.p_I_Prepare();
}

}  // namespace

int c_MyApp::p_Game_I() {
  Backdrop(*this);
  AimAndFire(*this);
  Clock(*this);
  DrawTargets(*this);
  MoveShards(*this);
  Judge(*this);
  p_DoParticles(1);
  return 0;
}
