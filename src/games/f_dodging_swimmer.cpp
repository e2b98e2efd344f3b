// Game F, dodging swimmer: float in the water, sinking all the time; each tap of fire strokes you
// upward and left and right steer. Now and then a burst of sparks at one edge of the screen warns
// that a line of junk is about to sweep straight across from there. The waves come ever more
// often. The first touch ends the game; the score is the time survived, a point for every ten
// updates.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kVelY = 4, kFacing = 7, kWaveTimer = 8, kWaveInterval = 9,
              kSurvived = 11, kStrokeLatch = 21;

// Object records 0..100 of m_Obj.
constexpr int kLastObject = 100;
constexpr int kGfx = 0, kX = 1, kY = 2, kVelX = 3, kVelYObj = 4, kAngle = 5, kSpin = 6;

constexpr float kStartInterval = 75, kShortestInterval = 30, kIntervalStep = 1.5f;
constexpr float kMargin = 16, kHitBox = 22, kOffScreen = 128;

// Sides a wave comes from.
constexpr int kBottom = 1, kLeft = 2, kTop = 3, kRight = 4;

// Graphics.
constexpr int gSwimmer = 16, gObjectFirst = 128;

// Sounds.
constexpr int sWave = 7, sHit = 12;

// Particle kind of the warning sparks.
constexpr int kSpark = 1;

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Frantic() {
  p_FreshGame();
  m_GameVar[kPlayerX] = bb_Zandrolux_jscrw / 2;
  m_GameVar[kPlayerY] = bb_Zandrolux_jscrh / 2;
  m_GameVar[kVelY] = 0;
  m_GameVar[kFacing] = -1;
  m_GameVar[kWaveTimer] = kStartInterval;
  m_GameVar[kWaveInterval] = kStartInterval;
  m_GameVar[kSurvived] = 0;
  m_GameVar[kStrokeLatch] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Waves
// ---------------------------------------------------------------------------------------------

// A line of 3, 5 or 7 objects enters just beyond one edge and heads straight across; sparks from
// the middle of that edge give warning.
int c_MyApp::p_Frantic_Throw() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const int side = static_cast<int>(p_Rand(1, 4));
  const int n = static_cast<int>(p_Rand(1, 3));
  const float cx = p_Rand(64, W - 64);
  const float cy = p_Rand(64, H - 64);

  float ox = W / 2, oy = H + 32, aim = 0;
  if (side == kLeft) {
    ox = -32;
    oy = H / 2;
    aim = 90;
  } else if (side == kTop) {
    ox = W / 2;
    oy = -32;
    aim = 180;
  } else if (side == kRight) {
    ox = W + 32;
    oy = H / 2;
    aim = -90;
  }
  for (int i = 0; i < 9; i++) {
    const int colour = static_cast<int>(std::floor(Rnd(1, 9.99f)));
    const float angle = aim + Rnd(-32, 32);
    const float speed = Rnd(10, 14);
    p_ThrowParticle(ox, oy, kSpark, colour, angle, speed);
  }

  const float spacing = p_Rand(28, 40);
  for (int k = -n; k <= n; k++) {
    float x = cx + k * spacing, y = H + kOffScreen;
    if (side == kLeft) {
      x = -kOffScreen;
      y = cy + k * spacing;
    } else if (side == kTop) {
      y = -kOffScreen;
    } else if (side == kRight) {
      x = W + kOffScreen;
      y = cy + k * spacing;
    }
    const int r = p_FreeObj(kLastObject);
    if (r < 0) continue;  // every record in use: this one stays out
    m_Obj[r + kGfx] = std::floor(Rnd(gObjectFirst, 143.99f));
    m_Obj[r + kX] = x;
    m_Obj[r + kY] = y;
    const float v = Rnd(3, 5);
    m_Obj[r + kVelX] = side == kLeft ? v : (side == kRight ? -v : 0);
    m_Obj[r + kVelYObj] = side == kBottom ? -v : (side == kTop ? v : 0);
    m_Obj[r + kAngle] = Rnd(0, 360);
    m_Obj[r + kSpin] = Rnd(-8, 8);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Moves with the controls of the previous update: a stroke per press, sinking in between.
void Swim(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  v[kPlayerX] += 5 * app.m_AnalogueX;
  v[kPlayerY] += v[kVelY];
  v[kVelY] += 0.3f;
  if (app.m_Fire != 0 && v[kStrokeLatch] == 0) {
    v[kStrokeLatch] = 1;
    v[kVelY] = -6;
  } else {
    v[kVelY] = std::min(v[kVelY], 12.0f);
  }
  if (app.m_Fire == 0) v[kStrokeLatch] = 0;
  v[kPlayerX] = std::clamp(v[kPlayerX], kMargin, W - kMargin);
  v[kPlayerY] = std::clamp(v[kPlayerY], kMargin, H - kMargin);
}

// The swimmer, and the next wave once its time has come (one chance in three per update).
void SwimmerAndWaves(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver == 0) {
    app.p_DrawGfx(v[kPlayerX], v[kPlayerY], gSwimmer);
    v[kWaveTimer] -= 1;
  }
  if (v[kWaveTimer] >= 0 || Rnd(0, 3) >= 1) return;
  v[kWaveTimer] = v[kWaveInterval];
  v[kWaveInterval] = std::max(v[kWaveInterval] - kIntervalStep, kShortestInterval);
  app.p_Frantic_Throw();
  app.p_PlaySFX(sWave, 1, 1, 0);
}

bool LeftTheScreen(const c_MyApp& app, int r) {
  const auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  return (o[r + kX] < -kOffScreen && o[r + kVelX] < 0) || (o[r + kY] < -kOffScreen && o[r + kVelYObj] < 0) ||
         (o[r + kX] > W + kOffScreen && o[r + kVelX] > 0) ||
         (o[r + kY] > H + kOffScreen && o[r + kVelYObj] > 0);
}

// Junk sweeps across; the first piece to touch the swimmer ends the game and is all that stays.
void Objects(c_MyApp& app) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  for (int i = 0; i <= kLastObject; i++) {
    const int r = 10 * i;
    if (o[r + kGfx] == 0) continue;
    if (app.m_GameOver == 0) {
      o[r + kX] += o[r + kVelX];
      o[r + kY] += o[r + kVelYObj];
      o[r + kAngle] = std::fmod(o[r + kAngle] + o[r + kSpin], 360.0f);
    }
    app.p_SetRot(o[r + kAngle]);  // a growing angle spins it clockwise
    app.p_SetSize(1);
    app.p_DrawGfx(o[r + kX], o[r + kY], static_cast<int>(o[r + kGfx]));
    if (std::fabs(o[r + kX] - v[kPlayerX]) < kHitBox && std::fabs(o[r + kY] - v[kPlayerY]) < kHitBox &&
        app.m_GameOver == 0) {
      app.m_GameOver = r + 1;
      app.p_PlaySFX(sHit, 1, 1, 0);
    }
    if (app.m_GameOver >= 1 && app.m_GameOver != r + 1) {
      o[r + kGfx] = 0;
      continue;
    }
    if (LeftTheScreen(app, r)) o[r + kGfx] = 0;
  }
}

}  // namespace

int c_MyApp::p_Game_Frantic() {
  p_DoBG();
  games::EaseCamera(*this);
  p_DoStars(-4, 0);

  Swim(*this);

  p_AnalogueControl(1);
  p_ResetDraw();
  p_SetSize(m_GameVar[kFacing], 1);
  if (m_AnalogueX > 0.2f) m_GameVar[kFacing] = -1;
  if (m_AnalogueX < -0.2f) m_GameVar[kFacing] = 1;

  SwimmerAndWaves(*this);
  p_DoParticles(1);
  Objects(*this);

  p_ResetDraw();
  if (m_GameOver == 0) m_GameVar[kSurvived] += 1;
  m_Score = static_cast<int>(std::trunc(m_GameVar[kSurvived] / 10));
  p_ScoreDisplay(0);
  return 0;
}
