// Game L, delayed steering: a runner with a delay. Steer the faint ghost left and right and make it
// jump; the solid body follows exactly 24 updates later along the same path, and only the body can
// be hurt. Numbered hazards stand along the ground, harder kinds further on: still posts, hoppers,
// swingers, pendulums and circling blades. Passing hazards in quick succession builds a combo.
// The first hazard that touches the body ends the run with a hop and a fall.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes. The runner's path is a history of 51 (x, y) pairs at 2j + 1, 2j + 2: the body
// is pair 0, the ghost pair 50. Only the even pairs carry the path.
constexpr int kBodyX = 1, kBodyY = 2, kGhostX = 101, kGhostY = 102, kGhostVelY = 104, kGroundTimer = 107,
              kJumpLatch = 115, kNextBaseX = 201, kNextNumber = 202, kCombo = 300, kComboTimer = 301,
              kHighestPassed = 302;
constexpr int kPairs = 51, kLastShiftedPair = 48;
constexpr int PairX(int j) {
  return 2 * j + 1;
}
constexpr int PairY(int j) {
  return 2 * j + 2;
}

// Hazards: records 0..9 of m_Store, reused in turn.
constexpr int kHazards = 10;
constexpr int kKind = 0, kBaseX = 1, kPhase = 5, kPhaseSpeed = 6, kNumber = 9;
constexpr float kPost = 1, kHopper = 2, kSwinger = 3, kPendulum = 4, kCircler = 5;

constexpr float kRunSpeed = 6, kJumpSpeed = -7.35f, kGravity = 0.65f, kFallingExtra = 0.75f;
constexpr float kLandingGrace = 4;  // updates after touching the ground in which a jump still works
constexpr float kComboTime = 160;
constexpr float kRecycleBehind = -256;
constexpr float kHitReach = 20;

// Graphics.
constexpr int gHazard = 27, gRunner = 76;

// Sounds.
constexpr int sPassed = 3, sComboOver = 5, sHit = 12;

using maths::CosDeg;
using maths::SinDeg;

float Ground() {
  return bb_Zandrolux_jscrh - 96;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_Lag_Plus(int k) {
  if (k > 9) k -= 10;
  const int r = 10 * k;
  auto& v = m_GameVar;
  const float n = v[kNextNumber];
  // A new kind of hazard joins every seven.
  const float highest = std::clamp(std::trunc(n / 7 + 1), 1.0f, 5.0f);
  const float kind = std::floor(Rnd() * (highest - 0.01f) + 1);
  const float phase = Rnd(0, 360);
  float speed = Rnd(0.4f, 2.0f);
  if (Rnd() < 0.5f) speed = -speed;
  m_Store[r + kKind] = kind;
  m_Store[r + kBaseX] = v[kNextBaseX];
  m_Store[r + kPhase] = phase;
  m_Store[r + kPhaseSpeed] = speed;
  m_Store[r + kNumber] = n;
  v[kNextBaseX] += std::floor(Rnd(128, 180.99f));
  v[kNextNumber] = n + 1;
  return 0;
}

int c_MyApp::p_LoadGame_Lag() {
  p_FreshGame();
  auto& v = m_GameVar;
  v[kNextBaseX] = 200;
  v[kNextNumber] = 1;
  for (int k = 0; k < kHazards; k++) p_Lag_Plus(k);
  for (int j = 0; j < kPairs; j++) {
    v[PairX(j)] = 0;
    v[PairY(j)] = Ground();
  }
  v[kJumpLatch] = 1;
  v[kCombo] = 0;
  v[kComboTimer] = 0;
  v[kHighestPassed] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Backdrop(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  app.p_DoBG();
  app.p_ResetDraw();
  const games::CameraStep drift = games::EaseCamera(app);
  app.p_DoSnow(drift.x, drift.y);
  app.p_AnalogueControl(1);
  app.p_SetCol(100, 180, 100, 0.5f);
  app.p_Rect(-128, H - 88, W + 256, 200);
  app.p_ResetDraw();
}

// The player steers the ghost: run, jump on a fresh press soon after landing, fall faster when
// fire is let go.
void SteerGhost(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver == 0) v[kGhostX] += kRunSpeed * app.m_AnalogueX;
  v[kGhostY] += v[kGhostVelY];
  const float g = v[kGhostVelY] + kGravity;
  if (app.m_Fire != 0) {
    if (v[kGroundTimer] > 0 && v[kJumpLatch] == 0) {
      v[kJumpLatch] = 1;
      v[kGhostVelY] = kJumpSpeed;
    } else {
      v[kGhostVelY] = g;
    }
    v[kGroundTimer] -= 1;
  } else {
    v[kJumpLatch] = 0;
    v[kGroundTimer] -= 1;
    v[kGhostVelY] = g + kFallingExtra;
  }
  if (v[kGhostY] >= Ground() && app.m_GameOver == 0 && v[kGhostVelY] > 0) {
    v[kGhostY] = Ground();
    v[kGhostVelY] = 0;
    v[kGroundTimer] = kLandingGrace;
  }
}

// Every even pair takes the one two places ahead, so the ghost's place reaches the body 24
// updates later.
void FollowGhost(c_MyApp& app) {
  auto& v = app.m_GameVar;
  for (int j = 0; j <= kLastShiftedPair; j++) {
    v[PairX(j)] = v[PairX(j + 2)];
    v[PairY(j)] = v[PairY(j + 2)];
  }
  app.m_CamTargetX = v[kBodyX] - bb_Zandrolux_jscrw / 2;
  app.m_CamTargetY = 0;
}

void DrawRunner(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const int frame = (Millisecs() / 160) % 3;
  app.p_ResetDraw();
  app.p_SetRot(4.0f * app.m_GameOver);  // a forward somersault, clockwise on the screen
  app.p_Alpha(0.3f);
  app.p_DrawGfx(v[kGhostX] - app.m_CamX, v[kGhostY] - app.m_CamY, gRunner + frame);
  // The body is the one hazards hit: a pale halo behind it, like a lamp's light, sets it off from
  // the night sky and from its faint ghost.
  const float bx = v[kBodyX] - app.m_CamX, by = v[kBodyY] - app.m_CamY;
  app.p_SetCol(255, 220, 140, 0.3f);
  app.p_Oval(bx, by, 22, 24);
  app.p_SetCol(255, 245, 215, 0.8f);
  app.p_Oval(bx, by, 17, 21);
  app.p_SetCol(255, 255, 255, 1);
  app.p_DrawGfx(bx, by, gRunner + frame);
  app.p_ResetDraw();
}

// Once hit, body and ghost hop up and then fall out of the picture.
void DeathHop(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver <= 0) return;
  app.m_GameOver += 1;
  const int c = app.m_GameOver;
  v[kGhostVelY] = 0;
  v[kGroundTimer] = 0;
  const float dy = c <= 29 ? -12 * CosDeg(6.0f * c) : 12;
  for (int j = 0; j < kPairs; j++) v[PairY(j)] += dy;
}

struct Spot {
  float x, y;  // on the screen
};

Spot HazardSpot(float kind, float a, float s, float G) {
  const float b = 90 * SinDeg(a);
  if (kind == kHopper) return {s, G - std::fabs(52 * CosDeg(a))};
  if (kind == kSwinger) return {s + 52 * SinDeg(b), G};
  if (kind == kPendulum) return {s + 52 * SinDeg(b), G - 52 * CosDeg(b)};
  if (kind == kCircler) return {s + 58 * SinDeg(a), G - 58 * CosDeg(a)};
  return {s, G};  // a still post
}

void Hazard(c_MyApp& app, int k) {
  auto& v = app.m_GameVar;
  auto& st = app.m_Store;
  const int r = 10 * k;
  const float G = Ground();
  app.p_ResetDraw();

  st[r + kPhase] = std::fmod(st[r + kPhase] + st[r + kPhaseSpeed], 360.0f);
  const float s = st[r + kBaseX] - app.m_CamX;
  app.p_SetSize(2);
  app.p_Text(s, G + 32, std::to_string(static_cast<int>(st[r + kNumber])), 1, 1);

  const Spot at = HazardSpot(st[r + kKind], st[r + kPhase], s, G);

  // Once hit, the body still drifts on along its path, but nothing it passes counts any more.
  if (v[kBodyX] - 12 > at.x + app.m_CamX && st[r + kNumber] > v[kHighestPassed] && app.m_GameOver == 0) {
    v[kHighestPassed] = st[r + kNumber];
    v[kComboTimer] = kComboTime;
    v[kCombo] += 1;
    app.p_Gimme(static_cast<int>(v[kCombo]), v[kBodyX], bb_Zandrolux_jscrh - 116);
    app.p_PlaySFX(sPassed, 1, 1, 0);
  }

  if (std::fabs(at.x + app.m_CamX - v[kBodyX]) < kHitReach &&
      std::fabs(at.y + app.m_CamY - v[kBodyY]) < kHitReach && app.m_GameOver == 0) {
    app.p_PlaySFX(sHit, 1, 1, 0);
    app.m_GameOver = 1;
  }

  app.p_ResetDraw();
  app.p_SetSize(0.8f);
  app.p_DrawImg(0, at.x, at.y, gHazard);
  app.p_SetSize(1);
  app.p_Alpha(0.4f);
  app.p_DrawImg(0, at.x, at.y, gHazard);

  if (s < kRecycleBehind) app.p_Lag_Plus(k);
}

void Combo(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kComboTimer] -= 1;
  if (v[kComboTimer] < 0) {
    if (v[kCombo] > 0) app.p_PlaySFX(sComboOver, 1, 1, 0);
    v[kComboTimer] = 0;
    v[kCombo] = 0;
  }
}

}  // namespace

int c_MyApp::p_Game_Lag() {
  Backdrop(*this);
  SteerGhost(*this);
  FollowGhost(*this);
  DrawRunner(*this);
  DeathHop(*this);
  for (int k = 0; k < kHazards; k++) Hazard(*this, k);
  Combo(*this);

  p_DoParticles(1);
  if (m_GameVar[kHighestPassed] > 0) {
    p_ResetDraw();
    p_SetCol(100, 255, 100, 0.7f);
    p_Rect(bb_Zandrolux_jscrw / 2 - 160, 52, 2 * m_GameVar[kComboTimer], 8);
  }
  p_ScoreDisplay(0);
  return 0;
}
