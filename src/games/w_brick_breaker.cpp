// Game W, brick breaker: a wall of bricks hangs from the top and keeps growing, a new row pushed in
// at ever shorter intervals. Steer the paddle along the bottom, launch balls and keep them in play.
// Armoured bricks take two hits; some plain ones explode or free an extra ball, and every point is
// multiplied by the number of balls in play. Lose the last ball with no spare left and it is over.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::GridCell;
using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kPaddleX = 1, kPaddleY = 2, kPaddleVel = 3, kLaunchLatch = 5, kRowTimer = 51, kRowInterval = 52,
              kMultiplier = 57, kBallCount = 58, kSpareBalls = 99;

// The wall in m_Store: 33 rows of 16 cells.
constexpr int kRows = 33, kCols = 16;
constexpr int kType = 0, kOffX = 1, kOffY = 2;  // cell slots
constexpr int kLastRow = kRows - 1;
constexpr int kLastBlastRow = 31;  // an explosion never reaches the bottom row
constexpr int kLastFallRow = 11;   // a cleared row this high up pulls the wall down
constexpr float kEmpty = 0, kArmour = 8, kLastPlain = 16;
constexpr float kExploded = 17, kExtraBallGone = 20;  // plain types 9 and 12 after their hit

// Balls: records 0..40 of m_Obj.
constexpr int kLastBall = 40;
constexpr int kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4;
constexpr float kFree = 0, kFlying = 1, kResting = 2;

constexpr float kStartInterval = 900, kShortestInterval = 360, kIntervalStep = 10;
constexpr float kStartSpares = 3;

// Graphics and sounds.
constexpr int gBrickBase = 167;  // brick of type t is graphic 167 + t
constexpr int sNewRow = 2, sBrickHitFirst = 7, sBrickHitLast = 8, sBlast = 9, sLastBall = 12, sExtraBall = 14,
              sPaddle = 16;

float Left() {
  return bb_Zandrolux_jscrw * 0.5f - 248;
}
float CellX(float left, int col) {
  return left + 32.0f * static_cast<float>(col);
}
float CellY(int row) {
  return 64 + 16.0f * static_cast<float>(row);
}

// Row `from` slides into row from + 1. The brick keeps its place on screen and then eases down;
// the shake stays with the grid cell.
void MoveRowDown(c_MyApp& app, int from) {
  auto& s = app.m_Store;
  for (int c = 0; c < kCols; c++) {
    s[GridCell(c, from + 1) + kType] = s[GridCell(c, from) + kType];
    s[GridCell(c, from + 1) + kOffY] = s[GridCell(c, from) + kOffY] - 16;
  }
}

// A fresh top row: about half plain bricks, one in eight armoured, the rest gaps.
void NewTopRow(c_MyApp& app) {
  auto& s = app.m_Store;
  for (int c = 0; c < kCols; c++) {
    const int cell = GridCell(c, 0);
    s[cell + kType] = kEmpty;
    s[cell + kOffY] = -16;
    if (Rnd(0, 8) < 4) s[cell + kType] = std::floor(Rnd(9, 16.99f));
    if (Rnd(0, 8) < 1) s[cell + kType] = app.p_Rand(1, 8);
  }
}

void DrawBall(c_MyApp& app, float x, float y) {
  app.p_SetCol(100, 255, 100, 1);
  app.p_Rect(x - 4, y - 4, 9, 9);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up and growing the wall
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Wall() {
  p_FreshGame();
  for (int i = 0; i < 5; i++) p_More_Wall();

  m_GameVar[kPaddleX] = bb_Zandrolux_jscrw * 0.5f;
  m_GameVar[kPaddleY] = bb_Zandrolux_jscrh - 16;
  m_GameVar[kPaddleVel] = 0;
  // Latched, so a fire button still held from the menu does not launch the first ball.
  m_GameVar[kLaunchLatch] = 1;
  m_GameVar[kRowTimer] = kStartInterval;
  m_GameVar[kRowInterval] = kStartInterval;
  m_GameVar[kMultiplier] = 0;
  m_GameVar[kBallCount] = 0;
  m_GameVar[kSpareBalls] = kStartSpares;
  m_Obj[0 + kState] = kResting;
  return 0;
}

// A new row pushes the whole wall down; the bottom row drops off.
int c_MyApp::p_More_Wall() {
  return p_Fall_Wall(kLastRow);
}

int c_MyApp::p_Fall_Wall(int n) {
  for (int from = n - 1; from >= 0; from--) MoveRowDown(*this, from);
  NewTopRow(*this);
  return 0;
}

float c_MyApp::p_Wall_Bounce(float sign, float v) {
  const float m = std::clamp(std::fabs(v) + Rnd(-0.5f, 0.5f), 0.75f, 12.0f);
  return sign == -1 ? -m : m;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

struct WallPass {
  float left;
  float multiplier;
  int rowsWithBricks = 0;
  bool anyHit = false;
};

// Every flying ball near the brick at (x, y) may bounce off its sides or its top and bottom.
// Returns whether any ball hit it; `hitV*` is the velocity the last hitting ball came in with,
// which decides the direction of the shake and of the chips.
struct BrickContact {
  bool hit = false;
  float hitVX = 0, hitVY = 0;
};

BrickContact CollideBrick(c_MyApp& app, float x, float y) {
  auto& o = app.m_Obj;
  BrickContact k;
  for (int b = 0; b <= kLastBall; b++) {
    const int r = 10 * b;
    if (o[r + kState] != kFlying) continue;
    const float bx = o[r + kX], by = o[r + kY], vx = o[r + kVX], vy = o[r + kVY];
    const float dx = x - bx, dy = y - by;
    if (std::fabs(dx) >= 50 || std::fabs(dy) >= 30) continue;
    const float nx = x - (bx + vx), ny = y - (by + vy);
    // About to cross a side edge.
    if (std::fabs(nx) < 32 && std::fabs(dy) < 16 && std::fabs(dx) > 31.9f && vx != 0) {
      o[r + kVX] = app.p_Wall_Bounce(vx < 0 ? 1 : -1, vx);
      k.hit = true;
      k.hitVX = vx;
      k.hitVY = vy;
    }
    // About to cross the top or bottom edge.
    if (std::fabs(dx) < 32 && std::fabs(ny) < 16 && std::fabs(dy) > 15.9f && vy != 0) {
      o[r + kVY] = app.p_Wall_Bounce(vy < 0 ? 1 : -1, vy);
      k.hit = true;
      k.hitVX = vx;
      k.hitVY = vy;
    }
  }
  return k;
}

// The extra-ball brick frees one more ball, flying off at a random diagonal.
void ReleaseBall(c_MyApp& app, float x, float y) {
  const int r = app.p_FreeObj(kLastBall);
  if (r < 0) return;
  auto& o = app.m_Obj;
  o[r + kState] = kFlying;
  o[r + kX] = x;
  o[r + kY] = y;
  o[r + kVX] = Rnd(1, 4);
  if (Rnd(0, 2) < 1) o[r + kVX] = -o[r + kVX];
  o[r + kVY] = Rnd(1, 4);
  if (Rnd(0, 2) < 1) o[r + kVY] = -o[r + kVY];
  app.p_PlaySFX(sExtraBall, 1, 1);
}

// The exploding brick clears two columns either side and a row above and below.
void Explode(c_MyApp& app, const WallPass& pass, int row, int col) {
  auto& s = app.m_Store;
  for (int r = std::max(0, row - 1); r <= std::min(kLastBlastRow, row + 1); r++) {
    for (int c = std::max(0, col - 2); c <= std::min(kCols - 1, col + 2); c++) {
      if (s[GridCell(c, r) + kType] == kEmpty) continue;
      app.m_Score += static_cast<int>(25 * pass.multiplier);
      s[GridCell(c, r) + kType] = kEmpty;
      for (int i = 0; i < 4; i++) {
        const float angle = Rnd(0, 360);
        const float speed = Rnd(2, 4);
        app.p_ThrowParticle(CellX(pass.left, c), CellY(r), 1, 2, angle, speed);
      }
    }
  }
  app.p_PlaySFX(sBlast, Rnd(0.7f, 1.3f), 1);
}

// A hit brick scores, loses its armour or breaks, shakes away from the ball and sheds chips back
// the way the ball came. Returns whether it was destroyed.
bool HitBrick(c_MyApp& app, const WallPass& pass, int row, int col, float x, float y, const BrickContact& k) {
  auto& s = app.m_Store;
  const int cell = GridCell(col, row);
  app.m_Score += static_cast<int>(5 * pass.multiplier);
  s[cell + kType] += kArmour;
  // Pushed the way the ball that hit it was going (not by some other ball elsewhere on screen).
  s[cell + kOffX] = k.hitVX > 0 ? 4 : -4;
  s[cell + kOffY] = k.hitVY > 0 ? 4 : -4;
  const float back = maths::ATan2(-k.hitVX, k.hitVY) * kDegPerRad;
  for (int i = 0; i < 4; i++) {
    const float px = x + Rnd(-16, 16);
    const float py = y + Rnd(-8, 8);
    const int kind = static_cast<int>(std::floor(Rnd(1, 2.99f)));
    const int colour = static_cast<int>(std::floor(Rnd(1, 9.99f)));
    const float angle = back + Rnd(-8, 8);
    const float speed = Rnd(0.5f, 3);
    app.p_ThrowParticle(px, py, kind, colour, angle, speed);
  }

  const float type = s[cell + kType];
  if (type <= kLastPlain) return false;
  app.m_Score += static_cast<int>(10 * pass.multiplier);
  if (type == kExtraBallGone) ReleaseBall(app, x, y);
  if (type == kExploded) Explode(app, pass, row, col);
  s[cell + kType] = kEmpty;
  return true;
}

// Offsets ease back to zero by 2 units an update.
float EaseOffset(float v) {
  if (v < 0) return std::min(0.0f, v + 2);
  if (v > 0) return std::max(0.0f, v - 2);
  return 0;
}

// Bottom row first. A row high up the screen that loses its last brick is closed up at once.
void DoWall(c_MyApp& app, WallPass& pass) {
  auto& s = app.m_Store;
  for (int n = kLastRow; n >= 0; n--) {
    int bricks = 0, destroyed = 0;
    for (int c = 0; c < kCols; c++) {
      const int cell = GridCell(c, n);
      if (s[cell + kType] == kEmpty) continue;
      bricks++;
      const float x = CellX(pass.left, c) + s[cell + kOffX];
      const float y = CellY(n) + s[cell + kOffY];
      s[cell + kOffX] = EaseOffset(s[cell + kOffX]);
      s[cell + kOffY] = EaseOffset(s[cell + kOffY]);
      app.p_DrawGfx(x, y, gBrickBase + static_cast<int>(s[cell + kType]));

      const BrickContact k = CollideBrick(app, x, y);
      if (!k.hit) continue;
      pass.anyHit = true;
      if (HitBrick(app, pass, n, c, x, y, k)) destroyed++;
    }
    if (bricks > 0) pass.rowsWithBricks++;
    if (bricks > 0 && bricks == destroyed && n <= kLastFallRow) app.p_Fall_Wall(n);
  }
}

void MovePaddle(c_MyApp& app, float left) {
  auto& v = app.m_GameVar;
  const float ax = app.m_AnalogueX;
  v[kPaddleX] += v[kPaddleVel];
  v[kPaddleVel] += ax * 1.5f;
  // Let go and the paddle stops quickly.
  if (ax < 0.25f && v[kPaddleVel] > 0) v[kPaddleVel] = std::max(0.0f, v[kPaddleVel] - 3);
  if (ax > -0.25f && v[kPaddleVel] < 0) v[kPaddleVel] = std::min(0.0f, v[kPaddleVel] + 3);
  v[kPaddleVel] = std::clamp(v[kPaddleVel], -12.0f, 12.0f);
  if (std::fabs(v[kPaddleVel]) < 0.25f) v[kPaddleVel] = 0;

  app.p_SetCol(100, 255, 100, 1);
  app.p_Rect(v[kPaddleX] - 24, v[kPaddleY] - 4, 48, 8);
  v[kPaddleX] = std::clamp(v[kPaddleX], left, left + 480);
}

void FlyBall(c_MyApp& app, int r, float left, float multiplier) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  o[r + kX] += o[r + kVX];
  o[r + kY] += o[r + kVY];
  if (o[r + kX] < left - 16) {
    o[r + kX] = left - 16;
    o[r + kVX] = app.p_Wall_Bounce(1, o[r + kVX]);
  } else if (o[r + kX] > left + 496) {
    o[r + kX] = left + 496;
    o[r + kVX] = app.p_Wall_Bounce(-1, o[r + kVX]);
  }
  if (o[r + kY] < 0) {
    o[r + kY] = 0;
    o[r + kVY] = app.p_Wall_Bounce(1, o[r + kVY]);
  }
  if (o[r + kY] > bb_Zandrolux_jscrh + 64) o[r + kState] = kFree;

  // Off the paddle the ball leaves at an angle set by where it landed.
  const float off = o[r + kX] - v[kPaddleX];
  if (std::fabs(o[r + kY] - (v[kPaddleY] + 8)) < 20 && std::fabs(off) < 29) {
    o[r + kY] = v[kPaddleY] - 12;
    app.p_PlaySFX(sPaddle, Rnd(0.7f, 1.3f), 1);
    app.m_Score += static_cast<int>(multiplier);
    o[r + kVY] = -3 - Rnd(0, 2);
    float vx = 0.3f * off;
    if (vx >= 0 && vx < 2) vx = 2;
    if (vx < 0 && vx > -2) vx = -2;
    o[r + kVX] = vx;
  }
  DrawBall(app, o[r + kX], o[r + kY]);
}

void RestingBall(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  o[r + kX] = v[kPaddleX];
  o[r + kY] = v[kPaddleY] - 12;
  DrawBall(app, o[r + kX], o[r + kY]);
  if (app.m_Fire == 0 || v[kLaunchLatch] != 0) return;
  v[kLaunchLatch] = 1;
  o[r + kState] = kFlying;
  o[r + kVX] = Rnd(-4, -1);
  if (Rnd(0, 4) < 2) o[r + kVX] = Rnd(1, 4);
  o[r + kVY] = -4;
}

int DoBalls(c_MyApp& app, float left, float multiplier) {
  int count = 0;
  for (int b = 0; b <= kLastBall; b++) {
    const int r = 10 * b;
    const float state = app.m_Obj[r + kState];
    if (state == kFlying) {
      count++;
      FlyBall(app, r, left, multiplier);
    } else if (state == kResting) {
      count++;
      RestingBall(app, r);
    }
  }
  return count;
}

// With no ball left, serve a spare onto the paddle, or end the game when none remain.
void SupplyBall(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kSpareBalls] < 1 && app.m_GameOver == 0) {
    app.m_GameOver = 1;
    app.p_PlaySFX(sLastBall, 1, 1);
  }
  if (v[kSpareBalls] <= 0) return;
  const int r = app.p_FreeObj(kLastBall);
  if (r >= 0) app.m_Obj[r + kState] = kResting;
  v[kSpareBalls] -= 1;
  app.p_PlaySFX(sPaddle, 1, 1);
  app.p_PlaySFX(sExtraBall, Rnd(0.8f, 1.0f), 1);
  for (int i = 0; i < 33; i++) {
    const float angle = Rnd(-75, 75);
    const float speed = Rnd(2, 7);
    app.p_ThrowParticle(v[kPaddleX], v[kPaddleY], 2, 4, angle, speed);
  }
}

}  // namespace

int c_MyApp::p_Game_Wall() {
  auto& v = m_GameVar;
  p_DoBG();

  const games::CameraStep drift = games::EaseCamera(*this);
  // Points are multiplied by the balls that were in play in the previous update.
  v[kMultiplier] = v[kBallCount];
  v[kBallCount] = 0;

  // The wall grows on a timer that shortens with every row, down to six seconds.
  v[kRowTimer] -= 1;
  if (v[kRowTimer] < 0) {
    v[kRowTimer] = v[kRowInterval];
    v[kRowInterval] -= kIntervalStep;
    p_More_Wall();
    p_PlaySFX(sNewRow, 1, 1);
  }
  if (v[kRowInterval] < kShortestInterval) v[kRowInterval] = kShortestInterval;

  p_ResetDraw();
  p_DoSnow(drift.x, drift.y);
  v[kPaddleY] = bb_Zandrolux_jscrh - 16;
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;

  p_AnalogueControl(1);
  p_ResetDraw();

  const float left = Left();
  WallPass pass{left, v[kMultiplier]};
  DoWall(*this, pass);

  // A thin wall gets topped up early.
  if (pass.rowsWithBricks <= 3 && Rnd(0, 100) < 20) {
    p_More_Wall();
    p_PlaySFX(sNewRow, 1, 1);
  }
  if (pass.anyHit) {
    const int sound = static_cast<int>(p_Rand(sBrickHitFirst, sBrickHitLast));
    p_PlaySFX(sound, Rnd(0.6f, 1.4f), 1);
  }

  p_DoParticles(1);
  MovePaddle(*this, left);
  if (m_Fire == 0) v[kLaunchLatch] = 0;
  v[kBallCount] = static_cast<float>(DoBalls(*this, left, v[kMultiplier]));

  if (v[kBallCount] == 0) SupplyBall(*this);
  p_ScoreDisplay(static_cast<int>(v[kSpareBalls]));
  return 0;
}
