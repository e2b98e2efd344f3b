// Game R, ball smashing: push the white ball about a cushionless table and knock the others off its
// edge, 5 points for a red ball and 10 for a purple chaser, which rolls after the white ball. A
// cleared table brings a new rack with one ball more. Roll the white ball off and the game is over.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kSoundLatch = 52, kRack = 99;

// Ball records of m_Obj: record 0 is the white ball, 1..N the rack.
constexpr int kKind = 0, kX = 1, kY = 2, kHeading = 3, kSpeed = 4, kVX = 5, kVY = 6;
constexpr float kGone = 0, kPlain = 1, kChaser = 2;
// The object table holds 510 records; a rack never outgrows it.
constexpr int kMaxRack = 509;

constexpr float kBallRadius = 8, kTouch = 16, kDrop = 8, kFriction = 0.98f, kPush = 0.3f, kPull = 0.1f;
constexpr int kPlacingTries = 1500;

// Sounds.
constexpr int sPotted = 3, sOwnBallLost = 12, sClackFirst = 8, sClackLast = 9;

float Heading(float vx, float vy) {
  return maths::ATan2(vx, -vy) * kDegPerRad;
}

// Heading and speed follow from the velocity.
void FromVelocity(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  o[r + kHeading] = Heading(o[r + kVX], o[r + kVY]);
  o[r + kSpeed] = std::sqrt(o[r + kVX] * o[r + kVX] + o[r + kVY] * o[r + kVY]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Rolly() {
  p_FreshGame();
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  m_Obj.fill(0, 10 * kMaxRack + 9, 0.0f);
  m_Obj[kKind] = kPlain;
  m_Obj[kX] = W / 2;
  m_Obj[kY] = H / 2;
  m_GameVar[kRack] = 4;
  const float spots[4][2] = {{0.3f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}, {0.7f, 0.3f}};
  for (int i = 1; i <= 4; i++) {
    const int r = 10 * i;
    m_Obj[r + kKind] = kPlain;
    m_Obj[r + kX] = spots[i - 1][0] * W;
    m_Obj[r + kY] = spots[i - 1][1] * H;
  }
  return 0;
}

// One ball more than last time, each placed clear of a ball already down; bigger racks bring
// purple chasers among the first balls.
int c_MyApp::p_Rolly_Balls() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  m_GameVar[kRack] = std::min(m_GameVar[kRack] + 1, static_cast<float>(kMaxRack));
  const int n = static_cast<int>(m_GameVar[kRack]);
  for (int i = 1; i <= n; i++) {
    float x = 0, y = 0;
    for (int t = 0; t < kPlacingTries; t++) {
      x = std::floor(48 + Rnd(0, 1) * (W - 96 + 0.99f));
      y = std::floor(48 + Rnd(0, 1) * (H - 96 + 0.99f));
      bool clear = false;
      for (int j = 0; j < i && !clear; j++) {
        const int q = 10 * j;
        clear = std::fabs(x - m_Obj[q + kX]) > kTouch || std::fabs(y - m_Obj[q + kY]) > kTouch;
      }
      if (clear) break;
    }
    const int r = 10 * i;
    m_Obj[r + kKind] = n > 2 * i + 2 ? kChaser : kPlain;
    m_Obj[r + kX] = x;
    m_Obj[r + kY] = y;
    m_Obj[r + kHeading] = 0;
    m_Obj[r + kSpeed] = 0;
    m_Obj[r + kVX] = 0;
    m_Obj[r + kVY] = 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Collisions
// ---------------------------------------------------------------------------------------------

// Two touching balls push each other apart along the line between them, as hard as they were
// moving together. One clack per update at most, louder for a harder knock.
int c_MyApp::p_SmashBalls(float radius, int a, int b) {
  if (a == b) return 0;
  auto& o = m_Obj;
  const float dx = o[b + kX] - o[a + kX], dy = o[b + kY] - o[a + kY];
  if (std::fabs(dx) > radius || std::fabs(dy) > radius || dx * dx + dy * dy > radius * radius) return 0;

  const float p = maths::ATan2(-dx, dy);
  const float ux = maths::Sin(p), uy = -maths::Cos(p);
  const float sx = std::fabs(o[a + kVX]) + std::fabs(o[b + kVX]);
  const float sy = std::fabs(o[a + kVY]) + std::fabs(o[b + kVY]);
  const float m = 0.5f * std::sqrt(sx * sx + sy * sy);
  o[a + kVX] += m * ux;
  o[a + kVY] += m * uy;
  o[b + kVX] -= m * ux;
  o[b + kVY] -= m * uy;
  FromVelocity(*this, a);
  FromVelocity(*this, b);

  const float loudness = 0.1f * (2 * m);
  if (loudness > 0 && m_GameVar[kSoundLatch] == 0) {
    const int clack = static_cast<int>(p_Rand(sClackFirst, sClackLast));
    const float rate = Rnd(0.8f, 1.2f);
    p_PlaySFX(clack, rate, std::min(loudness, 1.0f), 0);
    m_GameVar[kSoundLatch] = 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void DrawBall(c_MyApp& app, int r) {
  const auto& o = app.m_Obj;
  if (r == 0)
    app.p_SetCol(255, 255, 255, 1);
  else if (o[r + kKind] == kChaser)
    app.p_SetCol(200, 0, 200, 1);
  else
    app.p_SetCol(220, 50, 50, 1);
  app.p_Oval(o[r + kX], o[r + kY], kBallRadius, kBallRadius);
}

// Sign of the way from `from` to `to`, 0 when level.
float Toward(float from, float to) {
  if (to > from) return 1;
  if (to < from) return -1;
  return 0;
}

// One ball rolls: it slides along its heading, the stick pushes the white ball, chasers pull
// toward it, and friction takes 2% of the speed. Off the edge it goes.
void Roll(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float h = o[r + kHeading] / kDegPerRad;
  o[r + kVX] = maths::Sin(h) * o[r + kSpeed];
  o[r + kVY] = -maths::Cos(h) * o[r + kSpeed];
  o[r + kX] += 0.4f * o[r + kVX];
  o[r + kY] += 0.4f * o[r + kVY];
  if (o[r + kSpeed] < 0) o[r + kSpeed] = 0;
  if (r == 0) {
    o[r + kVX] += kPush * app.m_AnalogueX;
    o[r + kVY] += kPush * app.m_AnalogueY;
  } else if (o[r + kKind] == kChaser) {
    o[r + kVX] += kPull * Toward(o[r + kX], o[kX]);
    o[r + kVY] += kPull * Toward(o[r + kY], o[kY]);
  }
  FromVelocity(app, r);
  o[r + kSpeed] *= kFriction;

  const float x = o[r + kX], y = o[r + kY];
  if (!(x < kDrop || y < kDrop || x > W - kDrop || y > H - kDrop)) return;
  if (r == 0) {
    o[r + kKind] = kGone;
    app.p_PlaySFX(sOwnBallLost, 1, 1, 0);
    app.m_GameOver = 1;
  } else {
    app.p_PlaySFX(sPotted, 1, 1, 0);
    app.p_Gimme(static_cast<int>(5 * o[r + kKind]), x, y);
    o[r + kKind] = kGone;
  }
}

}  // namespace

int c_MyApp::p_Game_Rolly() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  p_DoBG();
  const games::CameraStep drift = games::EaseCamera(*this);
  m_GameVar[kSoundLatch] = 0;
  p_ResetDraw();
  p_DoSnow(drift.x, drift.y);
  p_AnalogueControl(1);
  p_ResetDraw();

  p_SetCol(0, 80, 0);
  p_Rect(16, 16, W - 32, H - 32);

  const int n = static_cast<int>(m_GameVar[kRack]);
  int remaining = 0;
  for (int i = 0; i <= n; i++) {
    const int r = 10 * i;
    if (!(m_Obj[r + kKind] > 0)) continue;
    if (i != 0) remaining++;
    DrawBall(*this, r);
    Roll(*this, r);
  }

  // Every ordered pair, whatever its kind: touching balls are pushed twice.
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++)
      if (i != j) p_SmashBalls(kTouch, 10 * i, 10 * j);

  if (remaining == 0) p_Rolly_Balls();

  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
