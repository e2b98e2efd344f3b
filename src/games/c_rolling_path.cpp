// Game C, rolling path: roll a ball along a winding path of tiles seen from above. Every tile the
// ball rolls over is painted for a point. Guards circle some tiles at a distance; touching one,
// or rolling off the edge of the path, ends the game. The spinning exit at the far end of the
// path is worth 500 and brings a path fifty steps longer.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kBallX = 1, kBallY = 2, kVelX = 3, kVelY = 4, kSteerX = 13, kSteerY = 14, kStartLatch = 15,
              kWalkLength = 26;

// The grid in m_Store: tiles in columns and rows 0..450, a row every 5000 floats.
constexpr int kGridLast = 450;
constexpr int kTileSize = 32;
constexpr int kFloor = 0, kGuardAngle = 5, kGuardTurn = 6, kGuardSpin = 7, kGuardMarker = 8,
              kGuardSpinSpeed = 9;
constexpr float kNoFloor = 0, kPainted = 3;
constexpr float kHasGuard = 1;  // any other marker value (0..50) means no guard

// The walk starts, and the exit stands, at the same tile.
constexpr int kExitCol = 200, kExitRow = 200;
constexpr int kWalkFirst = 6, kWalkLast = 444;  // the walker fills blocks only inside this band
constexpr int kStartSquare = 30;                // the walk must end this far from the exit
constexpr int kGuardFreeRadius = 7;             // tiles around the ball's start kept free of guards
constexpr float kGuardDistance = 96;

// Graphics and sounds.
constexpr int gExit = 8, gGuard = 111, gTileBase = 119;  // tile graphic = floor + 119 (120..123)
constexpr int sHurt = 12, sPathDone = 95;

constexpr int Tile(int col, int row) {
  return 5000 * row + 10 * col;
}

// Angles stay in 0..360 whichever way they turn.
float Turn(float angle, float speed) {
  return std::fmod(angle + speed + 360.0f, 360.0f);
}

// A random speed in lo..hi, turned the other way with chance one half.
float SignedSpeed(float lo, float hi) {
  const float speed = Rnd(lo, hi);
  const bool backwards = Rnd(0, 2) < 1;
  return backwards ? -speed : speed;
}

bool Near(float ax, float ay, float bx, float by, float reach) {
  return std::fabs(ax - bx) < reach && std::fabs(ay - by) < reach;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Q() {
  p_FreshGame();
  m_GameVar[kWalkLength] = 50;
  p_Q_Builder();
  // Settle the smoothed controls, so a key held from the menu counts as held from the start.
  for (int i = 0; i < 11; i++) {
    p_AnalogueControl(1);
    p_ResetDraw();
  }
  return 0;
}

namespace {

// Lays a 5 x 5 block of fresh tiles around (cx, cy), each with its own idle guard settings.
void FillBlock(c_MyApp& app, int cx, int cy) {
  auto& s = app.m_Store;
  for (int x = cx - 2; x <= cx + 2; x++) {
    for (int y = cy - 2; y <= cy + 2; y++) {
      const int t = Tile(x, y);
      float floor = std::floor(Rnd(1, 4.99f));
      if (floor == kPainted) floor = 1;
      s[t + kFloor] = floor;
      s[t + kGuardAngle] = Rnd(0, 360);
      s[t + kGuardTurn] = SignedSpeed(0.5f, 2.5f);
      s[t + kGuardSpin] = Rnd(0, 360);
      s[t + kGuardSpinSpeed] = SignedSpeed(3, 8);
      s[t + kGuardMarker] = std::floor(Rnd(0, 50.99f));
    }
  }
}

}  // namespace

int c_MyApp::p_Q_Builder() {
  auto& v = m_GameVar;
  for (int y = 0; y <= kGridLast; y++)
    for (int x = 0; x <= kGridLast; x++) {
      m_Store[Tile(x, y) + kFloor] = kNoFloor;
      m_Store[Tile(x, y) + kGuardMarker] = 0;
    }

  // A walker carves the path from the exit outward; the ball starts at its last block.
  int x = kExitCol, y = kExitRow;
  int dir = static_cast<int>(p_Rand(1, 4));  // 1 up, 2 right, 3 down, 4 left
  const int length = static_cast<int>(v[kWalkLength]);
  for (int n = 0; n <= length; n++) {
    if (x >= kWalkFirst && x <= kWalkLast && y >= kWalkFirst && y <= kWalkLast) {
      FillBlock(*this, x, y);
      v[kBallX] = static_cast<float>(kTileSize * x);
      v[kBallY] = static_cast<float>(kTileSize * y);
      if (dir == 1) y -= 1;
      if (dir == 2) x += 1;
      if (dir == 3) y += 1;
      if (dir == 4) x -= 1;
      if (Rnd(0, 20) < 2) dir = static_cast<int>(p_Rand(1, 4));
    }
    // Two steps before the end the walker must have left the square around the exit.
    if (n == length - 2 && std::abs(x - kExitCol) < kStartSquare && std::abs(y - kExitRow) < kStartSquare)
      n--;
  }
  v[kWalkLength] += 50;

  const int bx = static_cast<int>(v[kBallX]) / kTileSize, by = static_cast<int>(v[kBallY]) / kTileSize;
  for (int gx = std::max(0, bx - kGuardFreeRadius); gx <= std::min(kGridLast, bx + kGuardFreeRadius); gx++)
    for (int gy = std::max(0, by - kGuardFreeRadius); gy <= std::min(kGridLast, by + kGuardFreeRadius); gy++)
      m_Store[Tile(gx, gy) + kGuardMarker] = 0;

  v[kVelX] = v[kVelY] = 0;
  v[kSteerX] = v[kSteerY] = 0;
  v[kStartLatch] = 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// The stick pushes the steering, which the ball's velocity follows with some weight. A fresh
// path waits for the stick to be let go once, so a held key does not roll the ball away.
void Steer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kStartLatch] == 0) {
    v[kSteerX] = (v[kSteerX] + app.m_AnalogueX) * 0.98f;
    v[kSteerY] = (v[kSteerY] + app.m_AnalogueY) * 0.98f;
  }
  if (std::fabs(app.m_AnalogueX) < 0.25f && std::fabs(app.m_AnalogueY) < 0.25f) v[kStartLatch] = 0;
  for (int i : {kSteerX, kSteerY}) {
    if (std::fabs(v[i]) < 0.2f) v[i] = 0;
    v[i] = std::clamp(v[i], -4.0f, 4.0f);
  }
}

void Roll(c_MyApp& app) {
  auto& v = app.m_GameVar;
  for (int i : {0, 1}) {
    float& vel = v[kVelX + i];
    vel += (v[kSteerX + i] - vel) / 16;
    if (std::fabs(vel) < 0.2f) vel = 0;
  }
  if (app.m_GameOver == 0) {
    v[kBallX] += v[kVelX];
    v[kBallY] += v[kVelY];
  }
}

struct Window {
  int x0, x1, y0, y1;
};

// The tiles around the ball, 33 across and down, kept inside the grid.
Window VisibleTiles(const c_MyApp& app) {
  auto span = [](float pos, int& lo, int& hi) {
    const int centre = static_cast<int>(pos / kTileSize);
    lo = centre - 16;
    hi = centre + 16;
    if (lo < 1) {
      lo = 1;
      hi = 33;
    }
    if (hi > kGridLast) {
      lo = kGridLast - 32;
      hi = kGridLast;
    }
    hi = std::min(hi, kGridLast - 1);
  };
  Window w{};
  span(app.m_GameVar[kBallX], w.x0, w.x1);
  span(app.m_GameVar[kBallY], w.y0, w.y1);
  return w;
}

// Floor tiles, and painting under the ball. Returns whether the ball is on any tile.
bool Floor(c_MyApp& app, const Window& w) {
  auto& s = app.m_Store;
  const float bx = app.m_GameVar[kBallX], by = app.m_GameVar[kBallY];
  bool onPath = false;
  for (int x = w.x0; x <= w.x1; x++) {
    for (int y = w.y0; y <= w.y1; y++) {
      const int t = Tile(x, y);
      s[t + kGuardAngle] = Turn(s[t + kGuardAngle], s[t + kGuardTurn]);
      s[t + kGuardSpin] = Turn(s[t + kGuardSpin], s[t + kGuardSpinSpeed]);
      const float floor = s[t + kFloor];
      if (floor < 1 || floor > 4) continue;
      const float tx = static_cast<float>(kTileSize * x), ty = static_cast<float>(kTileSize * y);
      app.p_DrawGfx(tx - app.m_CamX, ty - app.m_CamY, gTileBase + static_cast<int>(floor));
      if (Near(tx, ty, bx, by, 25)) {
        onPath = true;
        if (floor != kPainted) {
          s[t + kFloor] = kPainted;
          app.m_Score += 1;
        }
      }
    }
  }
  return onPath;
}

void DrawExit(c_MyApp& app, float sx, float sy) {
  const int ms = Millisecs();
  app.p_SetSize(3);
  app.p_SetRot(static_cast<float>(ms) / 4);  // draw rotation -ms/4
  app.p_DrawGfx(sx, sy, gExit + (ms / 300) % 3);
  app.p_ResetDraw();
}

// The exit, and the guards circling their tiles.
void ExitAndGuards(c_MyApp& app, const Window& w) {
  auto& s = app.m_Store;
  auto& v = app.m_GameVar;
  for (int x = w.x0; x <= w.x1; x++) {
    for (int y = w.y0; y <= w.y1; y++) {
      const int t = Tile(x, y);
      if (s[t + kFloor] < 1 || s[t + kFloor] > 4) continue;
      const float tx = static_cast<float>(kTileSize * x), ty = static_cast<float>(kTileSize * y);

      if (x == kExitCol && y == kExitRow) {
        DrawExit(app, tx - app.m_CamX, ty - app.m_CamY);
        if (Near(tx, ty, v[kBallX], v[kBallY], 40)) {
          app.m_Score += 500;
          app.p_PlaySFX(sPathDone, 1, 1, 0);
          app.p_Q_Builder();
        }
      }

      if (s[t + kGuardMarker] != kHasGuard) continue;
      const float a = s[t + kGuardAngle] / kDegPerRad;
      const float px = tx + kGuardDistance * maths::Sin(a), py = ty - kGuardDistance * maths::Cos(a);
      app.p_SetCol(0, 0, 0, 0.85f);
      app.p_Oval(px - app.m_CamX, py - app.m_CamY, 16, 16);
      app.p_SetCol(255, 255, 255, 1);
      app.p_SetSize(1.5f);
      app.p_SetRot(s[t + kGuardSpin]);  // draw rotation -drawing angle
      app.p_DrawGfx(px - app.m_CamX, py - app.m_CamY, gGuard);
      app.p_ResetDraw();
      if (Near(px, py, v[kBallX], v[kBallY], 16) && app.m_GameOver == 0) {
        app.m_GameOver = 1;
        app.p_PlaySFX(sHurt, 1, 1, 0);
      }
    }
  }
}

// A ball with a soft shadow; after the end it fades out over a second.
void DrawBall(c_MyApp& app) {
  const float x = app.m_GameVar[kBallX] - app.m_CamX, y = app.m_GameVar[kBallY] - app.m_CamY;
  const float f = std::clamp(1.0f - static_cast<float>(app.m_GameOver) / 60, 0.0f, 1.0f);
  app.p_SetCol(0, 0, 0, 0.4f * f);
  app.p_Oval(x, y, 12, 12);
  app.p_SetCol(0, 0, 0, 0.6f * f);
  app.p_Oval(x, y, 10, 10);
  app.p_SetCol(100, 255, 100, f);
  app.p_Oval(x, y, 8, 8);
  app.p_ResetDraw();
}

}  // namespace

int c_MyApp::p_Game_Q() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  games::SnowyBackdrop(*this);
  m_CamTargetX = m_GameVar[kBallX] - W / 2;
  m_CamTargetY = m_GameVar[kBallY] - H / 2;

  Steer(*this);
  Roll(*this);

  const Window w = VisibleTiles(*this);
  const bool onPath = Floor(*this, w);
  ExitAndGuards(*this, w);

  if (!onPath && m_GameOver == 0) {
    m_GameOver = 1;
    p_PlaySFX(sHurt, 1, 1, 0);
  }
  if (m_GameOver > 0) m_GameOver += 1;

  DrawBall(*this);
  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
