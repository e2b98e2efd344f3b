// Game P, crumbling tiles: a winding path of coloured tiles rises into place, and the little
// creature on it hops from tile to tile. Every tile it leaves crumbles away, so the path must be
// walked in an order that uses every tile before the green time bar runs out. Hop onto an empty
// cell or a crumbling tile and it falls. When only the tile under it is left, a longer path grows
// from there: 1 point a hop, 25 a path.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kCreatureX = 1, kCreatureY = 2, kHopX = 3, kHopY = 4, kHopPhase = 5, kFall = 6, kPathNumber = 8,
              kTime = 9, kHopLatch = 10, kRising = 55, kEyeX = 56, kEyeY = 57;

// The grid in m_Store: 32 columns of 10-float cells, a row every 400 floats.
constexpr int kCols = 32, kRows = 24, kRowStride = 400;
constexpr int kKind = 0, kOffset = 2, kOffsetSpeed = 4, kSpinAngle = 7, kSpinSpeed = 8;
constexpr float kEmpty = 0, kTile = 1, kCrumbling = 3;

constexpr float kPathTime = 640, kRiseFrom = -640, kRiseSpeed = 16;
constexpr int kTopRow = 4;  // paths stay clear of the score line
constexpr float kHopStep = 0.2f, kDeadZone = 0.3f, kFallStep = 0.4f, kFallDepth = 2;

// Sounds.
constexpr int sHop = 3, sFall = 12, sPathDone = 13;

// The index of cell (x, y), or -1 off the grid (where there is never a tile).
int Cell(int x, int y) {
  if (x < 0 || x >= kCols || y < 0 || y >= kRows) return -1;
  return 10 * x + kRowStride * y;
}

float KindAt(const c_MyApp& app, int x, int y) {
  const int c = Cell(x, y);
  return c < 0 ? kEmpty : app.m_Store[c + kKind];
}

struct Layout {
  float W, H, t, ox, oy;

  static Layout Now() {
    Layout l{};
    l.W = bb_Zandrolux_jscrw;
    l.H = bb_Zandrolux_jscrh;
    l.t = std::min(l.W / 32, l.H / 25);
    l.ox = l.W / 2 - 16 * l.t;
    l.oy = l.H / 2 - 12 * l.t;
    return l;
  }
};

struct Colour {
  float r, g, b;
};
constexpr Colour kRainbow[8] = {{255, 25.5f, 25.5f},  {255, 127.5f, 25.5f}, {255, 255, 25.5f},
                                {25.5f, 255, 25.5f},  {25.5f, 255, 255},    {25.5f, 25.5f, 255},
                                {127.5f, 25.5f, 255}, {255, 25.5f, 127.5f}};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Growing a path
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Path() {
  p_FreshGame();
  m_GameVar[kCreatureX] = 15;
  m_GameVar[kCreatureY] = 11;
  p_Path_Make();
  return 0;
}

int c_MyApp::p_Path_Make() {
  auto& v = m_GameVar;
  m_Store.fill(0, kRowStride * kRows - 1, 0.0f);
  int x = static_cast<int>(v[kCreatureX]), y = static_cast<int>(v[kCreatureY]);
  const int start = Cell(x, y);
  if (start >= 0) {
    m_Store[start + kKind] = kTile;
    m_Store[start + kOffset] = 0;
    m_Store[start + kOffsetSpeed] = 0;
  }
  v[kTime] = kPathTime;
  v[kHopLatch] = 1;
  v[kRising] = 1;
  v[kPathNumber] += 1;

  // The walker wanders from the creature, laying a tile on every fresh cell it reaches. A blocked
  // or cancelled step still uses up its attempt.
  int dir = 0;  // 1 up, 2 right, 3 down, 4 left; 0 none
  const int attempts = static_cast<int>(2 * v[kPathNumber] + 30);
  for (int a = 0; a < attempts; a++) {
    const float chance = Rnd(0, 10);
    if (chance < 4 || dir == 0) dir = static_cast<int>(p_Rand(1, 4));
    if ((dir == 1 && y <= kTopRow) || (dir == 2 && x >= kCols - 1) || (dir == 3 && y >= kRows - 1) ||
        (dir == 4 && x <= 0)) {
      dir = 0;
      continue;
    }
    const int nx = x + (dir == 2 ? 1 : dir == 4 ? -1 : 0);
    const int ny = y + (dir == 3 ? 1 : dir == 1 ? -1 : 0);
    const int c = Cell(nx, ny);
    if (c < 0 || m_Store[c + kKind] != kEmpty) {
      dir = 0;
      continue;
    }
    x = nx;
    y = ny;
    m_Store[c + kKind] = kTile;
    m_Store[c + kOffset] = kRiseFrom;
    m_Store[c + kOffsetSpeed] = kRiseSpeed;
    m_Store[c + kSpinAngle] = Rnd(0, 360);
    m_Store[c + kSpinSpeed] = Rnd(0.5f, 0.81f);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Clock(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kRising] != 0) return;
  v[kTime] -= 1;
  if (v[kTime] < 1) {
    if (app.m_GameOver == 0) app.p_PlaySFX(sFall, 1, 1);
    app.m_GameOver = 1;
  }
}

void TimeBar(c_MyApp& app, const Layout& l) {
  const float time = app.m_GameVar[kTime];
  if (!(time > 0)) return;
  const struct { float y, shrink, g; } bands[] = {{32, 64, 0}, {40, 80, 40}, {48, 96, 90}, {56, 112, 180}};
  for (const auto& b : bands) {
    app.p_SetCol(0, b.g, 0, 0.3f);
    app.p_Rect(0, b.y, time, l.H - b.shrink);
  }
  app.p_ResetDraw();
}

// Tiles rise into place, crumbling ones sink away; returns how many stand ready to be walked on.
int Tiles(c_MyApp& app, const Layout& l) {
  auto& v = app.m_GameVar;
  auto& s = app.m_Store;
  v[kRising] = 0;
  int standing = 0;
  for (int x = 0; x < kCols; x++) {
    for (int y = kRows - 1; y >= 0; y--) {
      const int c = Cell(x, y);
      const float kind = s[c + kKind];
      if (!(kind > 0)) continue;
      float& offset = s[c + kOffset];
      float& speed = s[c + kOffsetSpeed];
      if (offset > 0 && speed > 0) offset = speed = 0;
      if (speed < 0 && offset < -2 * l.H) {
        offset = -2 * l.H;
        speed = 0;
      }
      if (speed > 0) v[kRising] = 1;
      const float jitter = Rnd(0.7f, 1.4f);
      offset += speed * jitter;

      const Colour& col = kRainbow[(x + y) % 8];
      app.p_SetCol(col.r, col.g, col.b, kind == kCrumbling ? 0.5f : 1.0f);
      const float cx = l.ox + static_cast<float>(x) * l.t;
      const float cy = l.oy + static_cast<float>(y) * l.t + std::fabs(offset);
      app.p_Rect(cx - l.t / 2, cy - l.t / 2, l.t, l.t);
      if (kind != kCrumbling && offset < 1) standing++;
    }
  }
  app.p_ResetDraw();
  for (int x = 0; x < kCols; x++)
    for (int y = 0; y < kRows; y++) {
      const int c = Cell(x, y);
      if (s[c + kKind] > 0) s[c + kSpinAngle] = std::fmod(s[c + kSpinAngle] + s[c + kSpinSpeed], 360.0f);
    }
  return standing;
}

float Settle(float offset) {
  const float next = offset > 0 ? std::max(0.0f, offset - kHopStep) : std::min(0.0f, offset + kHopStep);
  return std::fabs(next) < 1e-4f ? 0.0f : next;
}

void DrawCreature(c_MyApp& app, const Layout& l) {
  auto& v = app.m_GameVar;
  const float px = l.ox + (v[kCreatureX] + v[kHopX]) * l.t;
  const float py = l.oy + (v[kCreatureY] + v[kHopY] + v[kFall]) * l.t - 0.3f * l.t;
  app.p_SetCol(0, 0, 0, 0.5f);
  app.p_Oval(px, py + 0.3f * l.t, 10, 4);
  const float by = py - 8 * maths::SinDeg(180 * v[kHopPhase]);
  v[kHopPhase] = std::max(0.0f, v[kHopPhase] - kHopStep);
  v[kHopX] = Settle(v[kHopX]);
  v[kHopY] = Settle(v[kHopY]);

  app.p_SetCol(0, 0, 0, 1);
  app.p_Oval(px, by, 10, 10);
  app.p_SetCol(80, 255, 80);
  app.p_Oval(px, by, 8, 8);
  for (float side : {-4.0f, 4.0f}) {
    app.p_SetCol(255, 255, 255);
    app.p_Oval(px + side, by - 6, 4, 4);
    app.p_SetCol(0, 0, 0);
    app.p_Oval(px + side + v[kEyeX], by - 6 + v[kEyeY], 1.5f, 1.5f);
  }
  app.p_ResetDraw();
}

void Hop(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float ax = app.m_AnalogueX, ay = app.m_AnalogueY;
  if (std::fabs(ax) <= kDeadZone && std::fabs(ay) <= kDeadZone) v[kHopLatch] = 0;
  const int x = static_cast<int>(v[kCreatureX]), y = static_cast<int>(v[kCreatureY]);
  if (KindAt(app, x, y) != kTile || app.m_GameOver >= 1 || v[kRising] != 0 || v[kHopLatch] != 0) return;

  int dx = 0, dy = 0;
  if (ax > kDeadZone)
    dx = 1;
  else if (ax < -kDeadZone)
    dx = -1;
  else if (ay > kDeadZone)
    dy = 1;
  else if (ay < -kDeadZone)
    dy = -1;
  if (dx == 0 && dy == 0) return;

  app.p_PlaySFX(sHop, 1, 1);
  v[kHopLatch] = 1;
  const int c = Cell(x, y);
  app.m_Store[c + kKind] = kCrumbling;
  const float sink = Rnd(8, 16);
  app.m_Store[c + kOffsetSpeed] = -sink;
  app.m_Score += 1;
  v[kCreatureX] += static_cast<float>(dx);
  v[kCreatureY] += static_cast<float>(dy);
  v[kHopPhase] = 1;
  // Only the hop's own axis starts a new slide: a quick hop after another finishes the last one's
  // slide on the other axis instead of jumping.
  if (dx != 0) v[kHopX] = static_cast<float>(-dx);
  if (dy != 0) v[kHopY] = static_cast<float>(-dy);
  v[kEyeX] = static_cast<float>(2 * dx);
  v[kEyeY] = static_cast<float>(2 * dy);
}

void Falling(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float kind = KindAt(app, static_cast<int>(v[kCreatureX]), static_cast<int>(v[kCreatureY]));
  if (kind != kEmpty && kind != kCrumbling) return;
  if (v[kFall] == 0) app.p_PlaySFX(sFall, 1, 1);
  v[kFall] += kFallStep;
  if (v[kFall] > kFallDepth) app.m_GameOver = 1;
}

}  // namespace

int c_MyApp::p_Game_Path() {
  auto& v = m_GameVar;
  p_DoBG();
  const games::CameraStep drift = games::EaseCamera(*this);
  p_DoSnow(drift.x, drift.y);
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;
  p_AnalogueControl(1);
  p_ResetDraw();
  const Layout l = Layout::Now();

  Clock(*this);
  TimeBar(*this, l);
  const int standing = Tiles(*this, l);

  const int x = static_cast<int>(v[kCreatureX]), y = static_cast<int>(v[kCreatureY]);
  if (standing == 1 && KindAt(*this, x, y) == kTile) {
    p_Path_Make();
    p_PlaySFX(sPathDone, 1, 1);
    m_Score += 25;
  }

  DrawCreature(*this, l);
  Hop(*this);
  Falling(*this);

  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
