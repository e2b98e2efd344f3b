// Game N, tunnel flight: every level digs one winding tunnel, a cell wide, through solid rock. The
// bird flies on its own and speeds up to the level's top speed; the player turns it a quarter turn
// left or right and can hold fire to fly twice as fast for six times the points. Leaving the
// tunnel is a crash and the end; reaching the goal at the tunnel's end scores 250 and, after a
// short celebration, digs a longer-lasting, faster level.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kBirdX = 1, kBirdY = 2, kHeading = 5, kTarget = 6, kSpeed = 7, kTurnLatch = 9, kTopSpeed = 11,
              kGoalTimer = 95;

// The tunnel grid in m_Store: 65 x 65 cells, a row every 100 floats.
constexpr int kCells = 65, kRowStride = 100;
constexpr float kTunnel = 0, kRock = 1, kGoal = 2;
constexpr float kCell = 64;
constexpr int kStartRow = 32;

// Digger directions.
constexpr int kNone = 0, kUp = 1, kRight = 2, kDown = 3, kLeft = 4;
constexpr int kTurnsPerTunnel = 16;
constexpr int kPicksBeforeCrossing = 100;

constexpr float kFirstTopSpeed = 4, kTopSpeedStep = 0.75f;
constexpr int kCelebration = 120;

// Graphics.
constexpr int gGoalMarker = 11, gGoalFlash = 12, gBird = 13, gGoalFloor = 80, gTunnel = 81;

// Sounds.
constexpr int sCheer = 7, sCrash = 8, sSparkle = 9, sLevelDone = 95;

int CellIndex(int x, int y) {
  return x + kRowStride * y;
}

// Beyond the grid there is only rock.
float CellAt(const c_MyApp& app, int x, int y) {
  if (x < 0 || y < 0 || x >= kCells || y >= kCells) return kRock;
  return app.m_Store[CellIndex(x, y)];
}

void StepOf(int dir, int& dx, int& dy) {
  dx = (dir == kRight) - (dir == kLeft);
  dy = (dir == kDown) - (dir == kUp);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up and digging
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Nuke() {
  p_FreshGame();
  m_GameVar[kTopSpeed] = kFirstTopSpeed;
  p_Nuke_Build();
  return 0;
}

// The digger starts left of the grid on the middle row and runs right; it turns after short runs,
// never toward a tunnel next to it and never too near an edge, until it has turned 17 times.
int c_MyApp::p_Nuke_Build() {
  for (int y = 0; y < kCells; y++)
    for (int x = 0; x < kCells; x++) m_Store[CellIndex(x, y)] = kRock;

  int x = -1, y = kStartRow, dir = kRight, run = 8, turns = 0, picks = 0;
  while (turns <= kTurnsPerTunnel) {
    int dx = 0, dy = 0;
    if (dir != kNone) {
      StepOf(dir, dx, dy);
      x += dx;
      y += dy;
      // The tunnel's first cells, x = 0 and 1, lie left of the margin.
      const int cx = std::min(dir == kRight ? x : std::max(x, 2), 62);
      const int cy = std::clamp(y, 2, 62);
      if (cx != x || cy != y) dir = kNone;
      x = cx;
      y = cy;
    }
    if (dir != kNone) {
      StepOf(dir, dx, dy);
      if (CellAt(*this, x + 2 * dx, y + 2 * dy) == kTunnel) dir = kNone;
    }
    m_Store[CellIndex(x, y)] = kTunnel;
    run -= 1;
    if (run < 0 && Rnd(0, 4) < 2) dir = kNone;

    if (dir == kNone) {
      picks += 1;
      const int d = static_cast<int>(p_Rand(1, 4));
      StepOf(d, dx, dy);
      const bool open = picks > kPicksBeforeCrossing || CellAt(*this, x + dx, y + dy) != kTunnel;
      const bool roomy =
          (d == kUp && y > 7) || (d == kRight && x < 55) || (d == kDown && y < 55) || (d == kLeft && x > 7);
      if (open && roomy) {
        turns += 1;
        run = static_cast<int>(p_Rand(5, 8));
        dir = d;
      }
    }
  }
  m_Store[CellIndex(x, y)] = kGoal;

  auto& v = m_GameVar;
  v[kBirdX] = 0;
  v[kBirdY] = kCell * kStartRow;
  v[kHeading] = 90;
  v[kTarget] = 90;
  v[kSpeed] = 0;
  v[kGoalTimer] = 0;
  v[kTopSpeed] += kTopSpeedStep;
  m_CamX = m_CamTargetX = -bb_Zandrolux_jscrw / 2;
  m_CamY = m_CamTargetY = kCell * kStartRow - bb_Zandrolux_jscrh / 2;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void DrawTunnel(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const bool flash = Millisecs() % 1000 < 150;
  for (int y = 0; y < kCells; y++) {
    const float sy = kCell * y - app.m_CamY;
    if (sy <= -128 || sy >= H + 128) continue;
    for (int x = 0; x < kCells; x++) {
      const float sx = kCell * x - app.m_CamX;
      if (sx <= -128 || sx >= W + 128) continue;
      const float cell = app.m_Store[CellIndex(x, y)];
      if (cell == kTunnel) app.p_DrawGfx(sx, sy, gTunnel);
      if (cell == kGoal) {
        app.p_DrawGfx(sx, sy, gGoalFloor);
        app.p_DrawGfx(sx, sy - 16, flash ? gGoalFlash : gGoalMarker);
      }
    }
  }
}

bool Flying(const c_MyApp& app) {
  return app.m_GameOver < 1 && app.m_GameVar[kGoalTimer] == 0;
}

void Fly(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kSpeed] = std::min(v[kSpeed] + 0.1f, v[kTopSpeed]);
  if (Flying(app)) {
    const float sx = maths::SinDeg(v[kHeading]) * v[kSpeed];
    const float sy = maths::CosDeg(v[kHeading]) * v[kSpeed];
    const int steps = app.m_Fire != 0 ? 2 : 1;
    for (int i = 0; i < steps; i++) {
      v[kBirdX] += sx;
      v[kBirdY] -= sy;
    }
  }
  // The view leads the bird by a cell.
  app.m_CamTargetX = v[kBirdX] - bb_Zandrolux_jscrw / 2 + 64 * maths::SinDeg(v[kHeading]);
  app.m_CamTargetY = v[kBirdY] - bb_Zandrolux_jscrh / 2 - 64 * maths::CosDeg(v[kHeading]);
}

// A push of the stick is one quarter turn; it must come back to the middle before the next.
void Steer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (std::fabs(app.m_AnalogueX) < 0.5f) v[kTurnLatch] = 0;
  if (app.m_AnalogueX < -0.5f && v[kTurnLatch] == 0) {
    v[kTarget] -= 90;
    v[kTurnLatch] = 1;
  }
  if (app.m_AnalogueX > 0.5f && v[kTurnLatch] == 0) {
    v[kTarget] += 90;
    v[kTurnLatch] = 1;
  }
  if (std::abs(c_MyApp::m_WhichWayDoIGo(v[kHeading], v[kTarget], 0, 359)) < 20) v[kHeading] = v[kTarget];
  v[kTarget] = 90 * std::round(v[kTarget] / 90);
  const int turn = std::clamp(c_MyApp::m_WhichWayDoIGo(v[kHeading], v[kTarget], 0, 359), -30, 30);
  if (app.m_GameOver < 1) v[kHeading] += static_cast<float>(turn);
}

// The bird is a 25-unit square of sample points: it is in the tunnel while any of them is.
void Probe(const c_MyApp& app, bool& inTunnel, bool& atGoal) {
  const auto& v = app.m_GameVar;
  inTunnel = atGoal = false;
  for (int i = -12; i <= 12; i += 4)
    for (int j = -12; j <= 12; j += 4) {
      const int cx = static_cast<int>((v[kBirdX] + static_cast<float>(i) + 32) / kCell);
      const int cy = static_cast<int>((v[kBirdY] + static_cast<float>(j) + 32) / kCell);
      const float cell = CellAt(app, cx, cy);
      if (cell == kTunnel || cell == kGoal) inTunnel = true;
      if (cell == kGoal) atGoal = true;
    }
}

void Celebrate(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kGoalTimer] += 1;
  for (int i = 0; i < 3; i++) {
    const float colour = app.p_Rand(1, 9);
    const float angle = Rnd(0, 360);
    const float speed = Rnd(5, 12);
    app.p_ThrowParticle(v[kBirdX], v[kBirdY], 1, static_cast<int>(colour), angle, speed);
  }
  const int t = static_cast<int>(v[kGoalTimer]);
  if (t % 25 == 0) {
    const float rate = Rnd(0.5f, 1);
    app.p_PlaySFX(sCheer, rate, 1, 0);
  }
  if (t % 19 == 2) {
    const float rate = Rnd(0.7f, 1.2f);
    app.p_PlaySFX(sSparkle, rate, 1, 0);
  }
  if (t == 100) app.p_PlaySFX(sLevelDone, 1, 1, 0);
  if (t > kCelebration) {
    app.m_Score += 250;
    app.p_Nuke_Build();
  }
}

void Crash(c_MyApp& app) {
  auto& v = app.m_GameVar;
  app.p_PlaySFX(sCrash, 1, 1, 0);
  for (int i = 0; i < 51; i++) {
    const float colour = app.p_Rand(1, 8);
    const float angle = Rnd(0, 360);
    const float speed = Rnd(6, 16);
    app.p_ThrowParticle(v[kBirdX], v[kBirdY], 1, static_cast<int>(colour), angle, speed);
  }
  app.m_GameOver = 1;
}

}  // namespace

int c_MyApp::p_Game_Nuke() {
  auto& v = m_GameVar;
  games::SnowyBackdrop(*this);
  p_SetSize(2);

  DrawTunnel(*this);
  p_DoParticles(1);
  if (Flying(*this)) {
    p_SetRot(v[kHeading]);
    p_DrawGfx(v[kBirdX] - m_CamX, v[kBirdY] - m_CamY, gBird);
  }

  Fly(*this);
  Steer(*this);

  bool inTunnel = false, atGoal = false;
  Probe(*this, inTunnel, atGoal);
  if (atGoal) Celebrate(*this);
  if (!inTunnel && m_GameOver < 1) Crash(*this);
  if (inTunnel && Flying(*this)) {
    const float colour = p_Rand(1, 9);
    const float speed = Rnd(3, 5);
    p_ThrowParticle(v[kBirdX], v[kBirdY], 1, static_cast<int>(colour), v[kHeading] + 180, speed);
    m_Score += m_Fire != 0 ? 6 : 1;
  }

  p_ResetDraw();
  p_ScoreDisplay(0);
  return 0;
}
