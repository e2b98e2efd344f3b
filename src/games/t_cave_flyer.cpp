// Game T, cave flyer: a little ship hangs in the middle of a freshly dug cave. Turn it, thrust
// against gravity and find the blinking exit somewhere in the rooms and corridors without
// touching the rock. The exit is worth 500 and leads to a bigger cave; every ten cells that come
// into view for the first time are worth a point. One touch of rock ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kShipX = 1, kShipY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kRockGfx = 90, kControl = 91,
              kLevel = 95, kUnpaidCells = 96, kExitTimer = 98;
// Control states: fire must be let go after a new cave, then the first thrust starts the flight.
constexpr float kWaitRelease = -1, kWaitThrust = 0, kFlying = 1;

// The cave in m_Store: a tile layer and a seen layer of 257 x 257 cells, 500 floats a row.
constexpr int kCells = 257, kLastCell = kCells - 1;
constexpr int kSeenLayer = 128000;
constexpr float kOpen = 0, kRock = 1, kExit = 2;
constexpr int kCellSize = 32;
constexpr int kCentre = 128;
constexpr int kDigFirst = 1, kDigLast = 255;  // the outermost ring of cells always stays rock

// Graphics and sounds.
constexpr int gExit = 8, gShip = 152, gRockFirst = 144, gRockLast = 151;
constexpr int sCrashA = 7, sCrashB = 8, sCrashC = 9, sCaveDone = 95;

constexpr int Cell(int x, int y) {
  return x + 500 * y;
}

bool Diggable(int x, int y) {
  return x >= kDigFirst && x <= kDigLast && y >= kDigFirst && y <= kDigLast;
}

void Dig(c_MyApp& app, int x, int y) {
  if (Diggable(x, y)) app.m_Store[Cell(x, y)] = kOpen;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Digging a cave
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Thrusty() {
  p_FreshGame();
  m_GameVar[kLevel] = 0;
  p_Thrusty_Build();
  return 0;
}

namespace {

// A room around the digger; its rim is left ragged, each rim cell rock or open by a coin toss.
void DigRoom(c_MyApp& app, int cx, int cy) {
  const int a = static_cast<int>(app.p_Rand(3, 6));
  const int b = static_cast<int>(app.p_Rand(3, 6));
  for (int x = cx - a; x <= cx + a; x++) {
    for (int y = cy - b; y <= cy + b; y++) {
      if (!Diggable(x, y)) continue;
      const bool rim = x == cx - a || x == cx + a || y == cy - b || y == cy + b;
      const bool rock = rim && Rnd(0, 2) < 1;
      app.m_Store[Cell(x, y)] = rock ? kRock : kOpen;
    }
  }
}

// A corridor two cells wide leading on from the room; the digger ends at its far end.
void DigCorridor(c_MyApp& app, int& x, int& y) {
  const int dir = static_cast<int>(app.p_Rand(0, 3));  // 0 up, 1 right, 2 down, 3 left
  const int length = static_cast<int>(app.p_Rand(4, 8));
  for (int i = 0; i <= length; i++) {
    if (dir == 0) y -= 1;
    if (dir == 1) x += 1;
    if (dir == 2) y += 1;
    if (dir == 3) x -= 1;
    Dig(app, x, y);
    if (dir == 0 || dir == 2)
      Dig(app, x + 1, y);
    else
      Dig(app, x, y + 1);
  }
}

bool IsRock(const c_MyApp& app, int x, int y) {
  return app.m_Store[Cell(x, y)] == kRock;
}

// A walker wanders the open cave from the start until it is far enough out, and the exit is
// where it stops.
void PlaceExit(c_MyApp& app) {
  int x = kCentre, y = kCentre;
  int dir = 1;  // 1 up, 2 right, 3 down, 4 left
  int steps = 6;
  const int stepX[] = {0, 0, 1, 0, -1}, stepY[] = {0, -1, 0, 1, 0};
  for (int i = 0; i < 10000; i++) {
    x = std::clamp(x, 10, 240);
    y = std::clamp(y, 10, 240);
    if (!IsRock(app, x + stepX[dir], y + stepY[dir])) {
      x += stepX[dir];
      y += stepY[dir];
      steps -= 1;
    }
    if (IsRock(app, x + stepX[dir], y + stepY[dir]) || steps <= 0) {
      dir = static_cast<int>(app.p_Rand(1, 4));
      steps = static_cast<int>(app.p_Rand(6, 12));
    }
    const int dx = std::abs(x - kCentre), dy = std::abs(y - kCentre);
    // The further out the walker is, the likelier it stops there; each chance is rolled only when
    // the ones before it did not already stop it.
    bool stop = false;
    if (dx > 15 && dy > 15) {
      const float roll = Rnd(0, 20);
      stop = roll < 1;
    }
    if (!stop && dx > 30) stop = true;
    if (!stop && dy > 30) {
      const float roll = Rnd(0, 10);
      stop = roll < 1;
    }
    if (!stop && dy > 50) {
      const float roll = Rnd(0, 5);
      stop = roll < 1;
    }
    if (stop) break;
  }
  app.m_Store[Cell(x, y)] = kExit;
}

}  // namespace

int c_MyApp::p_Thrusty_Build() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  // The tile layer's bottom row (y = 256) shares its floats with the seen layer's top row, so each
  // cell is set in turn, tile then seen: the last write to a shared float is the bottom rock.
  for (int y = 0; y <= kLastCell; y++)
    for (int x = 0; x <= kLastCell; x++) {
      m_Store[Cell(x, y)] = kRock;
      m_Store[kSeenLayer + Cell(x, y)] = 0;
    }
  v[kLevel] += 1;

  // Each level digs three more rooms than the one before.
  int x = kCentre, y = kCentre;
  const int rooms = 3 * static_cast<int>(v[kLevel]) + 13;
  for (int i = 0; i < rooms; i++) {
    DigRoom(*this, x, y);
    DigCorridor(*this, x, y);
  }
  for (int cy = kCentre - 4; cy <= kCentre + 4; cy++)
    for (int cx = kCentre - 4; cx <= kCentre + 4; cx++) Dig(*this, cx, cy);
  PlaceExit(*this);

  v[kShipX] = v[kShipY] = static_cast<float>(kCellSize * kCentre);
  v[kVelX] = v[kVelY] = 0;
  v[kAngle] = 0;
  m_CamX = m_CamTargetX = v[kShipX] - W / 2;
  m_CamY = m_CamTargetY = v[kShipY] - H / 2;
  v[kRockGfx] = p_Rand(gRockFirst, gRockLast);
  v[kControl] = kWaitRelease;
  v[kExitTimer] = 0;
  p_ResetParticles(m_ParticleLast);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Crash(c_MyApp& app) {
  const float x = app.m_GameVar[kShipX], y = app.m_GameVar[kShipY];
  app.m_GameOver = 1;
  app.p_PlaySFX(sCrashA, 0.5f, 1, 0);
  app.p_PlaySFX(sCrashB, 0.5f, 1, 0);
  app.p_PlaySFX(sCrashC, 1, 1, 0);
  for (int i = 0; i < 121; i++) {
    const float angle = Rnd(0, 360);
    const float speed = Rnd(0.25f, 6);
    app.p_ThrowParticle(x, y, 2, 4, angle, speed);
  }
}

void ReachExit(c_MyApp& app) {
  const float x = app.m_GameVar[kShipX], y = app.m_GameVar[kShipY];
  app.m_Score += 500;
  app.p_PlaySFX(sCaveDone, 1, 1, 0);
  for (float speed : {2.0f, 1.0f, 4.0f})
    for (int j = 0; j < 45; j++) app.p_ThrowParticle(x, y, 1, 4, static_cast<float>(8 * j), speed);
  app.m_GameVar[kExitTimer] = 1;
}

// The cells around the ship: the first sight of each is counted, rock and the exit are drawn,
// and the ship touches whatever lies within 20 of it on both axes.
void Cave(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& s = app.m_Store;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float sx = v[kShipX], sy = v[kShipY];
  const int x0 = std::clamp(static_cast<int>(sx / kCellSize - 20), 0, kLastCell);
  const int x1 = std::clamp(static_cast<int>(sx / kCellSize + 20), 0, kLastCell);
  const int y0 = std::clamp(static_cast<int>(sy / kCellSize - 20), 0, kLastCell);
  const int y1 = std::clamp(static_cast<int>(sy / kCellSize + 20), 0, kLastCell);
  const int rockGfx = static_cast<int>(v[kRockGfx]);
  const int t = Millisecs();

  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) {
      const float wx = static_cast<float>(kCellSize * x), wy = static_cast<float>(kCellSize * y);
      const float px = wx - app.m_CamX, py = wy - app.m_CamY;
      if (!(px > -128 && px < W + 128 && py > -128 && py < H + 128)) continue;

      const int c = Cell(x, y);
      if (s[kSeenLayer + c] == 0) {
        s[kSeenLayer + c] = 1;
        v[kUnpaidCells] += 1;
      }
      const float tile = s[c];
      if (tile == kRock) app.p_DrawGfx(px, py, rockGfx);
      if (tile == kExit && v[kExitTimer] == 0) {
        app.p_Alpha(t % 500 < 250 ? 0.65f : 1.0f);
        app.p_DrawGfx(px, py, gExit + (t / 300) % 3);
        // Only the exit blinks: the rock drawn after it stays solid.
        app.p_Alpha(1);
      }

      if (std::fabs(wx - sx) >= 20 || std::fabs(wy - sy) >= 20) continue;
      if (tile == kRock && app.m_GameOver == 0) Crash(app);
      if (tile == kExit && v[kExitTimer] == 0) ReachExit(app);
    }
  }
}

// Gravity pulls once the flight has begun; sideways drift dies away, falling speed is capped.
void Fly(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver == 0 && v[kExitTimer] == 0) {
    v[kShipX] += 0.3f * v[kVelX];
    v[kShipY] += 0.3f * v[kVelY];
  }
  if (v[kControl] == kFlying && v[kExitTimer] == 0) {
    v[kVelY] += 0.15f;
    v[kVelX] *= 0.95f;
    if (std::fabs(v[kVelX]) < 0.1f) v[kVelX] = 0;
    v[kVelY] = std::min(v[kVelY], 4.0f);
  }
}

void DrawShip(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver != 0 || v[kExitTimer] != 0) return;
  app.p_SetSize(0.5f);
  app.p_SetRot(v[kAngle]);  // draw rotation -angle: the nose turns clockwise with the angle
  app.p_DrawGfx(v[kShipX] - app.m_CamX, v[kShipY] - app.m_CamY, gShip);
  app.p_ResetDraw();
}

void Controls(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_Fire == 0) {
    if (v[kControl] == kWaitRelease) v[kControl] = kWaitThrust;
  } else {
    if (v[kControl] == kWaitThrust) v[kControl] = kFlying;
    if (v[kControl] == kFlying && app.m_GameOver == 0 && v[kExitTimer] == 0) {
      const float a = v[kAngle] / kDegPerRad;
      v[kVelX] += 0.35f * maths::Sin(a);
      v[kVelY] -= 0.3f * maths::Cos(a);
      const int kind = static_cast<int>(app.p_Rand(1, 2));
      const int colour = static_cast<int>(app.p_Rand(1, 3));
      const float speed = Rnd(1, 3);
      app.p_ThrowParticle(v[kShipX], v[kShipY], kind, colour, v[kAngle] + 180, speed);
    }
  }
  if (v[kControl] == kFlying && std::fabs(app.m_AnalogueX) > 0.25f) v[kAngle] += 6 * app.m_AnalogueX;
}

}  // namespace

int c_MyApp::p_Game_Thrusty() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  p_DoBG();
  p_ResetDraw();
  const games::CameraStep drift = games::EaseCamera(*this);
  p_DoSnow(drift.x, drift.y);
  m_CamTargetX = v[kShipX] - W / 2;
  m_CamTargetY = v[kShipY] - H / 2;
  p_AnalogueControl(1);
  p_ResetDraw();

  Cave(*this);
  Fly(*this);
  DrawShip(*this);

  // A short pause at the exit, then the next, bigger cave.
  if (v[kExitTimer] > 0) {
    v[kExitTimer] += 1;
    if (v[kExitTimer] > 100) p_Thrusty_Build();
  }

  Controls(*this);
  p_DoParticles(1);

  // Exploring pays a point for every ten cells seen, at most one point an update.
  if (v[kUnpaidCells] > 10) {
    v[kUnpaidCells] -= 10;
    m_Score += 1;
  }
  p_ScoreDisplay(0);
  return 0;
}
