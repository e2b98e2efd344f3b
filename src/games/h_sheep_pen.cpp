// Game H, sheep pen: a walled meadow with a square pen in its middle and a one-way gate in the
// pen's right-hand wall. Sheep wander about and bolt when the shepherd comes near; drive them
// through the gate before the 90-second clock runs out. Each sheep penned scores the seconds left,
// a cleared meadow scores them again, and the next level brings three more sheep. The game ends
// only when the clock runs out.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"
#include "services/keep_draw_state.h"

namespace {

using games::kDegPerRad;
using games::KeepDrawState;

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kCellSize = 9, kSheepCount = 10, kPenned = 11, kPause = 12,
              kClock = 13, kWalked = 52, kFacing = 53, kLevel = 95;

// The meadow in m_Store: 121 x 121 cells, a row every 500 floats, one float per cell.
constexpr int kCells = 121, kRowStride = 500;
constexpr float kTile = 12;
constexpr float kGrass = 0, kWall = 1, kGate = 2;
constexpr int kPenLow = 50, kPenHigh = 70, kGateLow = 53, kGateHigh = 67;

// Sheep records of m_Obj.
constexpr int kLastSheepRecord = 120, kLastClearedRecord = 100, kMaxSheep = 100;
constexpr int kInUse = 0, kX = 1, kY = 2, kPhase = 3, kSpeed = 4, kHeading = 5, kTurn = 6, kShyness = 7,
              kFlight = 8, kWasPenned = 9;

constexpr float kStartClock = 5400;  // 90 seconds
constexpr float kPenCentre = 720;
constexpr float kClearPause = 90;

// Graphics.
constexpr int gSheep = 14, gDial = 14, gWall = 18, gShepherd = 22, gPointer = 29;

// Sounds.
constexpr int sBaa = 1, sDing = 13, sMeadowClear = 95;

int CellIndex(int c, int r) {
  return kRowStride * r + c;
}

// What lies in cell (c, r); anything beyond the meadow counts as wall.
float CellAt(const c_MyApp& app, int c, int r) {
  if (c < 0 || r < 0 || c >= kCells || r >= kCells) return kWall;
  return app.m_Store[CellIndex(c, r)];
}

int CellOf(float v) {
  return static_cast<int>(v / kTile);
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Wrangler() {
  p_FreshGame();
  m_GameVar[kCellSize] = kTile;
  m_GameVar[kLevel] = 1;

  const int last = kCells - 1;
  for (int i = 0; i <= last; i++) {
    m_Store[CellIndex(i, 0)] = kWall;
    m_Store[CellIndex(i, last)] = kWall;
    m_Store[CellIndex(0, i)] = kWall;
    m_Store[CellIndex(last, i)] = kWall;
  }
  // The pen: closed on three sides, its right-hand wall mostly gate.
  for (int r = kPenLow; r <= kPenHigh; r++) m_Store[CellIndex(kPenLow, r)] = kWall;
  for (int c = kPenLow + 1; c < kPenHigh; c++) {
    m_Store[CellIndex(c, kPenLow)] = kWall;
    m_Store[CellIndex(c, kPenHigh)] = kWall;
  }
  for (int r = kPenLow; r <= kPenHigh; r++)
    m_Store[CellIndex(kPenHigh, r)] = (r >= kGateLow && r <= kGateHigh) ? kGate : kWall;

  p_Wrangler_Spread();
  return 0;
}

int c_MyApp::p_Wrangler_Spread() {
  for (int s = 0; s <= kLastClearedRecord; s++) m_Obj[10 * s + kInUse] = 0;
  m_GameVar[kPause] = 0;
  m_GameVar[kClock] = kStartClock;
  const float n = std::clamp(3 * (m_GameVar[kLevel] - 1), 1.0f, static_cast<float>(kMaxSheep));
  m_GameVar[kSheepCount] = n;

  // Sheep start anywhere on the meadow but never in or right around the pen.
  for (int s = 1; s <= static_cast<int>(n); s++) {
    float c, r;
    do {
      c = std::floor(Rnd(2, 118.99f));
      r = std::floor(Rnd(2, 118.99f));
    } while (std::fabs(c - 60) <= 15 && std::fabs(r - 60) <= 15);
    const int o = 10 * s;
    m_Obj[o + kInUse] = 1;
    m_Obj[o + kX] = kTile * c;
    m_Obj[o + kY] = kTile * r;
    m_Obj[o + kHeading] = Rnd(0, 360);
    m_Obj[o + kPhase] = Rnd(0, 1);
    m_Obj[o + kSpeed] = Rnd(0, 2);
    m_Obj[o + kTurn] = 0;
    m_Obj[o + kShyness] = Rnd(80, 180);
    m_Obj[o + kWasPenned] = 0;
  }

  m_GameVar[kFacing] = 1;
  m_GameVar[kPlayerX] = kPenCentre;
  m_GameVar[kPlayerY] = kPenCentre;
  m_GameVar[kWalked] = 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Begin(c_MyApp& app) {
  app.m_BgR = app.m_BgTargetR = 20;
  app.m_BgG = app.m_BgTargetG = 180;
  app.m_BgB = app.m_BgTargetB = 20;
  app.p_DoBG();
  app.p_ResetDraw();
  const games::CameraStep drift = games::EaseCamera(app);
  app.p_DoGrass(drift.x, drift.y);
  app.p_AnalogueControl(1);
  app.p_ResetDraw();
  app.m_CamTargetX = app.m_GameVar[kPlayerX] - bb_Zandrolux_jscrw / 2;
  app.m_CamTargetY = app.m_GameVar[kPlayerY] - bb_Zandrolux_jscrh / 2;
}

// Only the walls and the gate are drawn; the tiles overlap into a thick hedge of stone.
void DrawMeadow(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  for (int r = 0; r < kCells; r++) {
    const float sy = kTile * r - app.m_CamY;
    if (sy <= -64 || sy >= H + 64) continue;
    for (int c = 0; c < kCells; c++) {
      const float sx = kTile * c - app.m_CamX;
      if (sx <= -64 || sx >= W + 64) continue;
      const float cell = app.m_Store[CellIndex(c, r)];
      if (cell == kGrass) continue;
      app.p_Alpha(cell == kWall ? 1.0f : 0.3f);
      app.p_DrawGfx(sx, sy, gWall + (r + c) % 2);
    }
  }
}

// The shepherd runs with the stick and walks straight through the gate; walls push him back.
void MoveShepherd(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kPlayerX] += 8 * app.m_AnalogueX;
  v[kPlayerY] += 8 * app.m_AnalogueY;
  v[kWalked] += 8 * std::fabs(app.m_AnalogueX) + 8 * std::fabs(app.m_AnalogueY);
  if (app.m_AnalogueX > 0.05f) v[kFacing] = 1;
  if (app.m_AnalogueX < -0.05f) v[kFacing] = -1;

  const int c = CellOf(v[kPlayerX]), r = CellOf(v[kPlayerY]);
  if (CellAt(app, c, r - 1) == kWall) v[kPlayerY] += 8;
  if (CellAt(app, c, r + 1) == kWall) v[kPlayerY] -= 8;
  if (CellAt(app, c - 1, r) == kWall) v[kPlayerX] += 8;
  if (CellAt(app, c + 1, r) == kWall) v[kPlayerX] -= 8;

  app.p_SetSize(2 * v[kFacing], 2);
  const int frame = static_cast<int>(std::fmod(v[kWalked] / 32, 2.0f));
  app.p_DrawGfx(v[kPlayerX] - app.m_CamX, v[kPlayerY] - app.m_CamY, gShepherd + frame);
}

// One sheep: it walks, bumps off walls (the gate only lets it in), gets counted once inside,
// bolts from the shepherd, wanders and tires.
void Sheep(c_MyApp& app, int o) {
  auto& s = app.m_Obj;
  auto& v = app.m_GameVar;
  const float heading = s[o + kHeading];
  s[o + kX] += s[o + kSpeed] * maths::SinDeg(heading);
  s[o + kY] -= s[o + kSpeed] * maths::CosDeg(heading);

  const int c = CellOf(s[o + kX]), r = CellOf(s[o + kY]);
  if (CellAt(app, c, r - 1) == kWall) {
    s[o + kY] += 4;
    s[o + kHeading] += s[o + kTurn];
  }
  if (CellAt(app, c, r + 1) == kWall) {
    s[o + kY] -= 4;
    s[o + kHeading] += s[o + kTurn];
  }
  if (CellAt(app, c - 1, r) == kWall) {
    s[o + kX] += 4;
    s[o + kHeading] += s[o + kTurn];
  }
  if (CellAt(app, c + 1, r) != kGrass) {
    s[o + kX] -= 4;
    s[o + kHeading] += s[o + kTurn];
  }

  if (CellAt(app, c + 1, r) == kGate || CellAt(app, c + 2, r) == kGate || CellAt(app, c + 3, r) == kGate) {
    if (s[o + kWasPenned] == 0) {
      app.m_Score = static_cast<int>(app.m_Score + v[kClock] / 60);
      app.p_PlaySFX(sBaa, 1, 1, 0);
      app.p_PlaySFX(sDing, 1, 1, 0);
      s[o + kWasPenned] = 1;
    }
  }
  if (s[o + kWasPenned] == 1) v[kPenned] += 1;

  const float lo = 32, hi = kTile * (kCells - 1) - 32;
  for (int axis : {kX, kY}) {
    if (s[o + axis] < lo) {
      s[o + axis] = lo;
      s[o + kHeading] += s[o + kTurn];
    }
    if (s[o + axis] > hi) {
      s[o + axis] = hi;
      s[o + kHeading] += s[o + kTurn];
    }
  }

  const float dx = s[o + kX] - v[kPlayerX], dy = v[kPlayerY] - s[o + kY];
  if (std::fabs(dx) < s[o + kShyness] && std::fabs(dy) < s[o + kShyness]) {
    s[o + kSpeed] = Rnd(3, 4);
    const float scatter = Rnd(-16, 16);
    s[o + kFlight] = maths::ATan2(dx, dy) * kDegPerRad + scatter;
  }

  if (s[o + kSpeed] > 2) {
    const int turn = c_MyApp::m_WhichWayDoIGo(s[o + kHeading], s[o + kFlight], 0, 359);
    s[o + kTurn] = static_cast<float>(std::clamp(turn, -16, 16));
  }

  if (Rnd(0, 8) < 1) s[o + kHeading] += s[o + kTurn];
  if (Rnd(0, 32) < 1) s[o + kTurn] = Rnd(8, 16);
  if (Rnd(0, 32) < 1) s[o + kTurn] = -Rnd(8, 16);

  if (s[o + kSpeed] > 0.5f) s[o + kSpeed] -= 0.01f;
  if (Rnd(0, 6) < 1 && s[o + kSpeed] < 2) s[o + kSpeed] = Rnd(0, 2);

  s[o + kPhase] += Rnd(0.2f, 0.4f);
  if (s[o + kPhase] > 1.99f) s[o + kPhase] = 0;
  app.p_SetRot(s[o + kHeading]);
  app.p_DrawGfx(s[o + kX] - app.m_CamX, s[o + kY] - app.m_CamY, gSheep + static_cast<int>(s[o + kPhase]));
}

// A dark panel behind the dial and its labels, so the numbers read on the grass and over walls.
void DialBacking(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw;
  const KeepDrawState keep(app);
  app.p_ResetDraw();
  app.p_SetCol(0, 40, 0, 0.55f);
  app.p_Rect(W - 172, 2, 168, 58);
}

// The dial turns with the clock; the sheep still out are counted on it and the seconds below,
// each named beside it.
void ClockAndLevel(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw;
  DialBacking(app);
  app.p_SetSize(2, 2);
  app.p_Alpha(0.5f);
  app.p_SetRot(v[kClock] / 15);
  app.p_DrawGfx(W - 48, 24, gDial);

  const int remaining = static_cast<int>(v[kSheepCount] - v[kPenned]);
  if (remaining < 1) {
    if (v[kPause] == 0) {
      app.p_PlaySFX(sMeadowClear, 1, 1, 0);
      app.m_Score = static_cast<int>(app.m_Score + v[kClock] / 60);
    }
    v[kPause] += 1;
    if (v[kPause] > kClearPause) {
      v[kLevel] += 1;
      app.p_Wrangler_Spread();
    }
  }
  // The numbers do not take the dial's turn and half alpha: spinning, faint digits would be hard
  // to read, so they stand upright at full strength over it.
  app.p_ResetDraw();
  app.p_SetSize(3, 3);
  app.p_Text(W - 48, 24, std::to_string(remaining), 1, 1);

  if (remaining >= 1) {
    v[kClock] -= 1;
    if (v[kClock] < 0) {
      v[kClock] = 0;
      app.m_GameOver = 1;
    }
  }
  app.p_SetSize(1.5f, 1.5f);
  app.p_Text(W - 49, 40, std::to_string(static_cast<int>(v[kClock] / 60)), 1, 1);

  const KeepDrawState keep(app);
  app.p_SetSize(1);
  app.p_SetCol(255, 255, 255, 0.9f);
  app.p_Text(W - 96, 22, "SHEEP LEFT", 2, 1);
  app.p_Text(W - 96, 42, "SECONDS", 2, 1);
}

// The nearest sheep still out of the pen, when it is off the screen: an arrow at the screen's edge
// points the way to it.
void PointToNearestSheep(c_MyApp& app) {
  const auto& s = app.m_Obj;
  const auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  float best = -1, dx = 0, dy = 0;
  for (int k = 0; k <= kLastSheepRecord; k++) {
    const int o = 10 * k;
    if (s[o + kInUse] == 0 || s[o + kWasPenned] != 0) continue;
    const float ex = s[o + kX] - v[kPlayerX], ey = s[o + kY] - v[kPlayerY];
    const float d = ex * ex + ey * ey;
    if (best < 0 || d < best) {
      best = d;
      dx = ex;
      dy = ey;
    }
  }
  if (best < 0) return;
  // From the shepherd's place on the screen; nothing to point at while the sheep is in view.
  const float px = v[kPlayerX] - app.m_CamX, py = v[kPlayerY] - app.m_CamY;
  const float sx = px + dx, sy = py + dy;
  if (sx > 8 && sx < W - 8 && sy > 8 && sy < H - 8) return;

  const float margin = 26;
  const float cx = W / 2, cy = H / 2;
  const float ax = std::fabs(dx) > 0.001f ? (cx - margin) / std::fabs(dx) : 1e9f;
  const float ay = std::fabs(dy) > 0.001f ? (cy - margin) / std::fabs(dy) : 1e9f;
  const float t = std::max(0.0f, std::min(ax, ay));
  const float x = std::clamp(cx + dx * t, margin, W - margin);
  const float y = std::clamp(cy + dy * t, margin, H - margin);

  const KeepDrawState keep(app);
  app.p_ResetDraw();
  const float pulse = (Millisecs() / 250) % 2 == 0 ? 1.0f : 0.8f;
  app.p_SetCol(255, 255, 255, pulse);
  app.p_SetRot(maths::ATan2(dx, -dy) * kDegPerRad);  // the arrow is drawn pointing up
  app.p_DrawGfx(x, y, gPointer);
}

// A dark band behind the score line, which is green like the grass.
void ScoreBacking(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw;
  const KeepDrawState keep(app);
  app.p_ResetDraw();
  app.p_SetCol(0, 40, 0, 0.55f);
  app.p_Rect(W / 2 - 84, 2, 168, 40);
}

}  // namespace

int c_MyApp::p_Game_Wrangler() {
  Begin(*this);
  DrawMeadow(*this);
  p_ResetDraw();  // else the shepherd takes the faint alpha of the last gate tile drawn
  MoveShepherd(*this);

  m_GameVar[kPenned] = 0;
  p_ResetDraw();
  for (int s = 0; s <= kLastSheepRecord; s++)
    if (m_Obj[10 * s + kInUse] != 0) Sheep(*this, 10 * s);

  p_DoParticles(1);
  ClockAndLevel(*this);
  PointToNearestSheep(*this);
  ScoreBacking(*this);
  p_ScoreDisplay(0);
  return 0;
}
