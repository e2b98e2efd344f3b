// Game K, tethered hook: a small craft turns toward the stick and drags a spinning hook on a
// 64-unit tether round a wrap-around arena. Strike a pod with the hook (5 points) or sweep the
// tether across it (1 point) and it splits: it is flung away and a new pod pops out, so the arena
// fills up. Any pod touching the craft ends the game; a crowded arena makes old pods fade faster.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"
#include "services/keep_draw_state.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kCraftX = 1, kCraftY = 2, kCraftVX = 3, kCraftVY = 4, kHeading = 5, kWanted = 6, kHookX = 11,
              kHookY = 12, kHookVX = 13, kHookVY = 14, kCraftLimit = 15, kHookLimit = 16, kPullX = 17,
              kPullY = 18, kAnchorX = 21, kAnchorY = 22, kHookTargetVX = 23, kHookTargetVY = 24,
              kLastCount = 58, kCount = 59;

// Pod records 0..300 of m_Obj; record 0 is the first pod and never dies.
constexpr int kLastPod = 300;
constexpr int kLook = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kAngle = 5, kSpin = 6, kLife = 8, kGuard = 9;

constexpr float kTether = 64;
constexpr float kNewLife = 1200;

// The "pop" sheet: frames 0..11 pods, 12 the craft, 13..15 the hook.
constexpr int kPopSheet = 11;
constexpr int fCraft = 12, fHook = 13;

// Sounds.
constexpr int sBurstFirst = 7, sBurstLast = 9, sCrash = 7, sHurt = 12;

// The arena wraps 4 units inside the screen edge.
float Wrap(float v, float size) {
  if (v < 4) v += size - 8;
  if (v > size - 4) v -= size - 8;
  return v;
}

float Direction(float fromX, float fromY, float toX, float toY) {
  return maths::ATan2(toX - fromX, fromY - toY) * kDegPerRad;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Kernal() {
  p_FreshGame();
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  auto& v = m_GameVar;
  v[kCraftX] = W / 2;
  v[kCraftY] = H / 2;
  v[kHookX] = W / 2;
  v[kHookY] = H / 2;
  v[kCraftLimit] = 1.5f;
  v[kHookLimit] = 9;

  m_Obj[kLook] = std::floor(Rnd(1, 12.99f));
  m_Obj[kX] = 100;
  m_Obj[kY] = 100;
  m_Obj[kVX] = 0.5f;
  m_Obj[kVY] = Rnd(0.2f, 0.3f);
  m_Obj[kAngle] = Rnd(0, 360);
  m_Obj[kSpin] = Rnd(-4, 4);
  m_Obj[kGuard] = 12;
  m_Obj[kLife] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Pod k splits: a new pod pops out along the tether's direction and k is flung the same way.
// With every record taken nothing pops out, k keeps its course and no sound plays. A strike
// sounds higher than a cut: the pitch is drawn from rateLow..rateHigh.
void Split(c_MyApp& app, int k, float dir, float rateLow, float rateHigh, float volume) {
  auto& o = app.m_Obj;
  const int n = app.p_FreeObj(kLastPod);
  if (n < 0) return;
  o[n + kLook] = app.p_Rand(1, 12);
  o[n + kX] = o[k + kX];
  o[n + kY] = o[k + kY];
  const float s = Rnd(0.2f, 0.9f);
  o[n + kVX] = s * maths::SinDeg(dir);
  o[n + kVY] = -s * maths::CosDeg(dir);
  o[n + kAngle] = Rnd(0, 360);
  o[n + kGuard] = 16;
  o[n + kLife] = kNewLife;
  o[n + kSpin] = Rnd(-4, 4);

  const float boostX = Rnd(0.5f, 2.5f);
  const float spreadX = Rnd(-20, 20);
  o[k + kVX] = s * boostX * maths::SinDeg(dir + spreadX);
  const float boostY = Rnd(0.5f, 2.5f);
  const float spreadY = Rnd(-20, 20);
  o[k + kVY] = -s * boostY * maths::CosDeg(dir + spreadY);

  const int sound = static_cast<int>(app.p_Rand(sBurstFirst, sBurstLast));
  const float rate = Rnd(rateLow, rateHigh);
  app.p_PlaySFX(sound, rate, volume, 0);
  for (int i = 0; i < 4; i++) {
    const float angle = 90.0f * i + Rnd(-45, 45);
    const float speed = Rnd(1, 3);
    app.p_ThrowParticle(o[n + kX], o[n + kY], 1, 9, angle, speed);
  }
}

// The craft drifts with the stick and turns toward it; the hook eases toward the velocity the
// tether last gave it.
void Steer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kCraftVX] *= 0.975f;
  v[kCraftVY] *= 0.975f;
  v[kPullX] *= 0.995f;
  v[kPullY] *= 0.995f;
  v[kHookVX] += (v[kHookTargetVX] - v[kHookVX]) / 8;
  v[kHookVY] += (v[kHookTargetVY] - v[kHookVY]) / 8;
  v[kCraftVX] += app.m_AnalogueX;
  v[kCraftVY] += app.m_AnalogueY;
  if (std::fabs(app.m_AnalogueX) > 0.2f || std::fabs(app.m_AnalogueY) > 0.2f)
    v[kWanted] = maths::ATan2(app.m_AnalogueX, -app.m_AnalogueY) * kDegPerRad;
  const int turn = c_MyApp::m_WhichWayDoIGo(v[kHeading], v[kWanted], 0, 359);
  if (std::abs(turn) < 8)
    v[kHeading] = v[kWanted];
  else
    v[kHeading] += static_cast<float>(std::clamp(turn, -12, 12));
}

// A hook that has strayed beyond the tether is pulled back onto it; a hard enough pull swings it.
void Tether(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float dx = v[kHookX] - v[kCraftX], dy = v[kHookY] - v[kCraftY];
  const float dist = std::sqrt(dx * dx + dy * dy);
  if (dist <= kTether || app.m_GameOver >= 1) return;
  v[kAnchorX] = v[kCraftX] + kTether * dx / dist;
  v[kAnchorY] = v[kCraftY] + kTether * dy / dist;
  v[kPullX] = (v[kAnchorX] - v[kHookX]) * 2.5f;
  v[kPullY] = (v[kAnchorY] - v[kHookY]) * 2.5f;
  const float pull = v[kPullX] * v[kPullX] + v[kPullY] * v[kPullY];
  const float speed = v[kHookVX] * v[kHookVX] + v[kHookVY] * v[kHookVY];
  if (pull > speed) {
    v[kHookTargetVX] = v[kPullX];
    v[kHookTargetVY] = v[kPullY];
  }
  v[kHookX] = v[kAnchorX];
  v[kHookY] = v[kAnchorY];
}

float Limit(float value, float limit) {
  value = std::clamp(value, -limit, limit);
  return std::fabs(value) < 0.1f ? 0.0f : value;
}

void Limits(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  v[kCraftLimit] = 1.5f;
  v[kHookLimit] = 9;
  v[kCraftVX] = std::clamp(v[kCraftVX], -v[kCraftLimit], v[kCraftLimit]);
  v[kCraftVY] = std::clamp(v[kCraftVY], -v[kCraftLimit], v[kCraftLimit]);
  const float x = Wrap(v[kCraftX], W), y = Wrap(v[kCraftY], H);
  v[kHookX] += x - v[kCraftX];
  v[kHookY] += y - v[kCraftY];
  v[kCraftX] = x;
  v[kCraftY] = y;
  if (std::fabs(v[kCraftVX]) < 0.1f) v[kCraftVX] = 0;
  if (std::fabs(v[kCraftVY]) < 0.1f) v[kCraftVY] = 0;
  v[kHookVX] = Limit(v[kHookVX], v[kHookLimit]);
  v[kHookVY] = Limit(v[kHookVY], v[kHookLimit]);
}

// One pod: it drifts, may hit the craft, may be struck or cut, fades when the arena is crowded.
void Pod(c_MyApp& app, int k, float dir) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  o[k + kX] = Wrap(o[k + kX] + o[k + kVX], W);
  o[k + kY] = Wrap(o[k + kY] + o[k + kVY], H);
  o[k + kAngle] = std::fmod(o[k + kAngle] + o[k + kSpin], 360.0f);

  if (std::fabs(o[k + kX] - v[kCraftX]) < 6 && std::fabs(o[k + kY] - v[kCraftY]) < 6 && app.m_GameOver < 1) {
    app.m_GameOver = 1;
    app.p_PlaySFX(sCrash, 1, 1, 0);
    app.p_PlaySFX(sHurt, 1, 1, 0);
    for (int i = 0; i < 201; i++) {
      const float colour = std::floor(Rnd(1, 3.99f));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(2, 12);
      app.p_ThrowParticle(v[kCraftX], v[kCraftY], 1, static_cast<int>(colour), angle, speed);
    }
  }

  float alpha = 1;
  if (o[k + kGuard] > 0) {
    o[k + kGuard] -= 1;
    alpha = 0.5f;
  }
  if (o[k + kLife] < 30) alpha = o[k + kLife] / 30;
  if (o[k + kLife] < 10) alpha = 0.2f;
  if (k == 0) alpha = 1;

  // Both can happen in one update: the hook strikes and the tether cuts.
  if (o[k + kGuard] < 1) {
    if (std::fabs(o[k + kX] - v[kHookX]) < 6 && std::fabs(o[k + kY] - v[kHookY]) < 6 && app.m_GameOver < 1) {
      Split(app, k, dir, 1.2f, 1.6f, 1);
      app.m_Score += 5;
      o[k + kGuard] = 8;
    }
    if (app.m_GameOver < 1 && app.p_LinesCollide(o[k + kX] - 5, o[k + kY] - 5, o[k + kX] + 5, o[k + kY] + 5,
                                                 v[kCraftX], v[kCraftY], v[kHookX], v[kHookY])) {
      Split(app, k, dir, 0.7f, 1.3f, 0.6f);
      app.m_Score += 1;
      o[k + kGuard] = 8;
    }
  }

  app.p_SetRot(o[k + kAngle]);
  app.p_Alpha(alpha);
  app.p_DrawImg(kPopSheet, o[k + kX], o[k + kY], o[k + kLook] - 1);

  if (v[kLastCount] > 100) o[k + kLife] -= Rnd(0, 3);
  if (v[kLastCount] > 180) o[k + kLife] -= Rnd(2, 5);
  if (v[kLastCount] > 240) o[k + kLife] -= Rnd(5, 8);
  if (k != 0 && o[k + kLife] < 0) o[k + kLook] = 0;
}

// The craft is as small as a pod: a magenta glow, a colour no pod has, and a ring of dots turning
// round it pick it out of the busiest field.
void CraftGlow(c_MyApp& app, int ms) {
  const auto& v = app.m_GameVar;
  const games::KeepDrawState keep(app);
  app.p_ResetDraw();
  // Dark enough under the craft to keep the white arrowhead clear on it.
  app.p_SetCol(255, 0, 255, 0.22f);
  app.p_Oval(v[kCraftX], v[kCraftY], 12, 12);
  app.p_SetCol(255, 60, 255, 1);
  const float turn = static_cast<float>(ms % 3600) / 10;
  for (int i = 0; i < 10; i++) {
    const float a = turn + 36.0f * static_cast<float>(i);
    app.p_Oval(v[kCraftX] + 15 * maths::SinDeg(a), v[kCraftY] - 15 * maths::CosDeg(a), 2, 2);
  }
}

void DrawCraftAndHook(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const int ms = Millisecs();
  if (app.m_GameOver < 1) {
    const float green = app.p_Rand(100, 255);
    if (ms % 700 < 350)
      app.p_SetCol(255, green, 100);
    else
      app.p_SetCol(100, green, 255);
    app.p_Line(v[kCraftX], v[kCraftY], v[kHookX], v[kHookY]);
  }
  app.p_SetCol(255, 255, 255);
  // The crash takes the hook with the craft.
  if (app.m_GameOver < 1) {
    app.p_SetRot(90.0f * static_cast<float>((ms / 400) % 4));
    app.p_DrawImg(kPopSheet, v[kHookX], v[kHookY], static_cast<float>(fHook + (ms / 300) % 3));
    CraftGlow(app, ms);
    app.p_SetRot(v[kHeading]);  // nose first, the way the stick points
    app.p_DrawImg(kPopSheet, v[kCraftX], v[kCraftY], fCraft);
  }
}

}  // namespace

int c_MyApp::p_Game_Kernal() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  m_BgTargetR = 0;
  m_BgTargetG = 40;
  m_BgTargetB = 80;
  p_DoBG();
  p_SetCol(0, 0, 0);
  p_Rect(4, 4, W - 8, H - 8);
  p_ResetDraw();
  games::EaseCamera(*this);
  p_AnalogueControl(1);
  p_ResetDraw();

  if (m_GameOver < 1) Steer(*this);  // a wrecked craft answers the stick no more
  Tether(*this);
  Limits(*this);

  v[kCraftX] += v[kCraftVX];
  v[kCraftY] += v[kCraftVY];
  v[kHookX] += v[kHookVX];
  v[kHookY] += v[kHookVY];
  const float dir = Direction(v[kCraftX], v[kCraftY], v[kHookX], v[kHookY]);
  v[kHookX] += (v[kCraftX] - v[kHookX]) / 64;
  v[kHookY] += (v[kCraftY] - v[kHookY]) / 64;

  v[kCount] = 0;
  for (int p = 0; p <= kLastPod; p++) {
    if (m_Obj[10 * p + kLook] == 0) continue;
    v[kCount] += 1;
    Pod(*this, 10 * p, dir);
  }
  v[kLastCount] = v[kCount];
  p_DoParticles(0.5f);

  DrawCraftAndHook(*this);
  p_ResetDraw();
  // The score stays at the top: it used to move to the bottom while the craft was high up, and
  // a new player lost it. The craft's glow shows through it.
  p_ScoreDisplay(0);
  return 0;
}
