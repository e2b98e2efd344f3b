// Game Q, floor melting: five floors joined by ladders. Walk and climb; hold fire and push left or
// right to melt a hole in the floor beside you. A wandering enemy that steps onto an open hole
// falls in and is stuck, and when the hole closes again (by itself, or because you fill it with
// fire) it is crushed for 100, 200, 300... points. Touching an enemy ends the game, and so does
// dropping through a hole in the bottom floor. Clear every enemy for a new level with one more.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerRow = 2, kPlayerOffX = 3, kPlayerOffY = 4, kPlayerMove = 5, kDigLatch = 7,
              kPlayerScreenX = 18, kPlayerScreenY = 19, kStartLatch = 70, kWalkCounter = 99, kLevel = 100,
              kEnemyCount = 101, kAliveCount = 105;

// The board in m_Store: 20 columns by 9 rows of 32-unit cells, one record per cell.
constexpr int kCols = 20, kRows = 9, kBottomFloor = 8;
constexpr int kKind = 0, kClosing = 7, kHoleTimer = 9;
constexpr float kAir = 0, kFloor = 1, kLadderTop = 2, kLadderMiddle = 3, kLadderFoot = 4, kHoleFirst = 5,
                kHoleLast = 7, kHoleOpen = 8;
constexpr float kClosingByItself = -1;
constexpr float kHoleLife = 240, kHoleWear = 0.75f;

// Enemy records 1..n of m_Obj.
constexpr int kMaxEnemies = 8;
constexpr int kAlive = 0, kCellX = 1, kCellRow = 2, kOffX = 3, kOffY = 4, kMove = 5, kDir = 6, kClimbCool = 7,
              kTurnCool = 8;

// Moves, of the player and of the enemies.
constexpr float kIdle = 0, kWalkLeft = -1, kWalkRight = 1, kClimbUp = -2, kClimbDown = 2, kDigLeft = -4,
                kDigRight = 4, kFillLeft = -6, kFillRight = 6, kPlayerFalling = 12, kEnemyFallen = 10,
                kEnemyStuck = 14;

// Graphics.
constexpr int gPlayer = 224, gPlayerWalkRight = 225, gPlayerWalkLeft = 227, gPlayerClimb = 229,
              gPlayerDigRight = 231, gPlayerDigLeft = 232, gPlayerFalling = 234, gCellBase = 239,
              gEnemy = 256, gEnemyWalk = 257;

// Sounds.
constexpr int sEnemyFalls = 2, sCaught = 3, sCrushed = 11, sHurt = 12, sDig = 13, sLevelDone = 95;

constexpr float kStickDead = 0.3f;

float CamX() {
  return -16;
}
float CamY() {
  return 256 - bb_Zandrolux_jscrh;
}

// Cells off the board (the space above the top floor, below the bottom one) are air.
float CellKind(const c_MyApp& app, int x, int y) {
  if (x < 0 || x >= kCols || y < 0 || y >= kRows) return kAir;
  return app.m_Store[1000 * y + 10 * x + kKind];
}

int Cell(int x, int y) {
  return 1000 * y + 10 * x;
}

bool OnBoard(int x, int y) {
  return x >= 0 && x < kCols && y >= 0 && y < kRows;
}

void DrawMirrored(c_MyApp& app, float x, float y, int gfx, bool mirrored) {
  app.p_SetSize(mirrored ? -1.0f : 1.0f, 1);
  app.p_DrawGfx(x, y, gfx);
  app.p_SetSize(1, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Alarming() {
  p_FreshGame();
  m_GameVar[kLevel] = 0;
  p_Alarming_Level();
  return 0;
}

int c_MyApp::p_Alarming_Level() {
  auto& v = m_GameVar;
  v[kLevel] += 1;
  v[kPlayerX] = 4;
  v[kPlayerRow] = 7;
  v[kPlayerOffX] = v[kPlayerOffY] = v[kPlayerMove] = 0;
  v[kDigLatch] = 1;
  v[kStartLatch] = 1;

  // One more enemy every level, up to eight, each on a cell of its own above floors 0 to 6.
  const int n = std::clamp(static_cast<int>(v[kLevel]) + 2, 2, kMaxEnemies);
  v[kEnemyCount] = static_cast<float>(n);
  for (int k = 1; k <= n; k++) {
    const int r = 10 * k;
    int x, row;
    bool taken;
    do {
      x = static_cast<int>(std::floor(Rnd(2, 17.99f)));
      row = 2 * static_cast<int>(std::floor(Rnd(0, 3.99f))) - 1;
      taken = false;
      for (int j = 1; j < k; j++)
        if (m_Obj[10 * j + kCellX] == x && m_Obj[10 * j + kCellRow] == row) taken = true;
    } while (taken);
    m_Obj[r + kAlive] = 1;
    m_Obj[r + kCellX] = static_cast<float>(x);
    m_Obj[r + kCellRow] = static_cast<float>(row);
    m_Obj[r + kOffX] = m_Obj[r + kOffY] = m_Obj[r + kMove] = m_Obj[r + kDir] = 0;
    const float cool = 10 * p_Rand(9, 15);
    m_Obj[r + kClimbCool] = cool;
    m_Obj[r + kTurnCool] = cool;
  }

  // Solid floors on the even rows, then two ladders up from each of floors 2 to 8: one in the
  // left half and one in the right, never straight above the ladder of the floor below.
  for (int y = 0; y < kRows; y++)
    for (int x = 0; x < kCols; x++) {
      const int c = Cell(x, y);
      m_Store.fill(c, c + 9, 0.0f);
      if (y % 2 == 0) m_Store[c + kKind] = kFloor;
    }
  int lastA = -1, lastB = -1;
  for (int floor = 2; floor <= kBottomFloor; floor += 2) {
    int a, b;
    do {
      a = static_cast<int>(std::floor(Rnd(1, 9.99f)));
    } while (a == lastA);
    do {
      b = static_cast<int>(std::floor(Rnd(10, 18.99f)));
    } while (b == lastB);
    for (int col : {a, b}) {
      m_Store[Cell(col, floor) + kKind] = kLadderFoot;
      m_Store[Cell(col, floor - 1) + kKind] = kLadderMiddle;
      m_Store[Cell(col, floor - 2) + kKind] = kLadderTop;
    }
    lastA = a;
    lastB = b;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Holes wear: an open hole starts closing after a while, a closing hole shrinks back to floor.
void Board(c_MyApp& app) {
  const float H = bb_Zandrolux_jscrh;
  for (int x = 0; x < kCols; x++)
    for (int y = 0; y < kRows; y++) {
      const int c = Cell(x, y);
      float& kind = app.m_Store[c + kKind];
      if (app.m_Store[c + kClosing] == kClosingByItself) {
        kind -= 1;
        if (kind < kHoleFirst) {
          kind = kFloor;
          app.m_Store[c + kClosing] = 0;
        }
      }
      if (kind == kHoleOpen) {
        app.m_Store[c + kHoleTimer] -= kHoleWear;
        if (app.m_Store[c + kHoleTimer] < 1) {
          kind = kHoleLast;
          app.m_Store[c + kClosing] = kClosingByItself;
        }
      }
      if (kind > 0) app.p_DrawGfx(32.0f * x + 16, 32.0f * y + H - 256, gCellBase + static_cast<int>(kind));
    }
}

void MoveEnemy(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const float move = o[r + kMove];
  if (move == kWalkLeft || move == kWalkRight) {
    if ((move == kWalkLeft && o[r + kCellX] <= 0) || (move == kWalkRight && o[r + kCellX] >= kCols - 1)) {
      o[r + kMove] = kIdle;
      o[r + kDir] = -move;
      return;
    }
    o[r + kOffX] += 2 * move;
    if (std::fabs(o[r + kOffX]) >= 32) {
      o[r + kCellX] += move;
      o[r + kOffX] = 0;
      o[r + kMove] = kIdle;
    }
  } else if (move == kClimbUp || move == kClimbDown) {
    o[r + kOffY] += move;
    if (std::fabs(o[r + kOffY]) >= 64) {
      o[r + kCellRow] += move;
      o[r + kOffY] = 0;
      o[r + kMove] = kIdle;
    }
  } else if (move >= kEnemyFallen && move <= kEnemyStuck) {
    o[r + kOffY] = std::min(o[r + kOffY] + 8, 0.0f);
    o[r + kMove] = std::min(move + 1, kEnemyStuck);
  }
}

// A closing or filling hole crushes whoever is caught in it; each crush in one update is worth
// 100 more than the one before, its number floating a little higher.
bool EnemyCrushed(c_MyApp& app, int r, float wx, float wy, int& kills) {
  auto& o = app.m_Obj;
  const float kind = CellKind(app, static_cast<int>(o[r + kCellX]), static_cast<int>(o[r + kCellRow]));
  if (kind < kHoleFirst || kind > kHoleLast) return false;
  for (int i = 0; i < 17; i++) {
    const int pk = static_cast<int>(app.p_Rand(1, 2));
    const int colour = static_cast<int>(app.p_Rand(1, 4));
    const float angle = Rnd(0, 360);
    const float speed = Rnd(2, 5);
    app.p_ThrowParticle(wx, wy, pk, colour, angle, speed);
  }
  kills += 1;
  app.p_Gimme(100 * kills, wx, wy - 16.0f * kills);
  app.p_PlaySFX(sCrushed, 1, 1);
  o[r + kAlive] = 0;
  return true;
}

void DrawEnemy(c_MyApp& app, int k, float sx, float sy) {
  auto& o = app.m_Obj;
  const int r = 10 * k;
  const float move = o[r + kMove];
  int gfx = gEnemy;
  if (move == kWalkLeft || move == kWalkRight || move == kClimbUp || move == kClimbDown)
    // Each enemy's stride runs a little ahead of the one before; counted across the clock's wrap
    // so that the sum never overflows.
    gfx = gEnemyWalk + (MillisecsBetween(-50 * k, Millisecs()) / 250) % 3;
  else if (move >= kEnemyFallen && move <= kEnemyStuck)
    gfx = gEnemy + static_cast<int>(move) - 6;
  DrawMirrored(app, sx, sy, gfx, move == kWalkLeft || move == kClimbDown);
}

// An enemy standing still picks its next step: along its walking direction, now and then up or
// down a ladder, and into any open hole under its feet.
void EnemyDecides(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  if (o[r + kMove] != kIdle || o[r + kOffX] != 0 || o[r + kOffY] != 0) return;
  o[r + kMove] = o[r + kDir];
  o[r + kClimbCool] -= 1;
  o[r + kTurnCool] -= 1;
  const float below = CellKind(app, static_cast<int>(o[r + kCellX]), static_cast<int>(o[r + kCellRow]) + 1);
  if (below == kLadderFoot || below == kLadderTop) {
    const float chance = Rnd(0, 3);
    if (chance < 1 && o[r + kClimbCool] < 1) {
      o[r + kMove] = below == kLadderFoot ? kClimbUp : kClimbDown;
      o[r + kClimbCool] = 4;
    }
  } else if (below == kHoleOpen) {
    o[r + kCellRow] += 1;
    o[r + kOffY] = -32;
    o[r + kMove] = kEnemyFallen;
    app.p_PlaySFX(sEnemyFalls, 1, 1);
  }
}

void Enemies(c_MyApp& app) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  const float camX = CamX(), camY = CamY();
  const int n = static_cast<int>(v[kEnemyCount]);
  int kills = 0;
  v[kAliveCount] = 0;
  for (int k = 1; k <= std::min(n, kMaxEnemies); k++) {
    const int r = 10 * k;
    if (o[r + kAlive] != 1) continue;
    MoveEnemy(app, r);
    const float wx = 32 * o[r + kCellX] + o[r + kOffX];
    const float wy = 32 * o[r + kCellRow] + o[r + kOffY];
    if (EnemyCrushed(app, r, wx, wy, kills)) continue;

    // Now and then it turns round, once its turn cooldown has run out.
    const float turnLeft = Rnd(0, 120);
    if (turnLeft < 1 && o[r + kTurnCool] < 1) {
      o[r + kDir] = -1;
      o[r + kTurnCool] = 4;
    }
    const float turnRight = Rnd(0, 120);
    if (turnRight < 1 && o[r + kTurnCool] < 1) {
      o[r + kDir] = 1;
      o[r + kTurnCool] = 4;
    }

    const float sx = wx - camX, sy = wy - camY;
    DrawEnemy(app, k, sx, sy);
    if (std::fabs(sx - v[kPlayerScreenX]) < 12 && std::fabs(sy - v[kPlayerScreenY]) < 12 &&
        app.m_GameOver < 1) {
      app.p_PlaySFX(sHurt, 1, 1);
      app.p_PlaySFX(sCaught, 1, 1);
      app.m_GameOver = 1;
    }
    EnemyDecides(app, r);
    v[kAliveCount] += 1;
  }
  if (n < 1 || v[kAliveCount] < 1) {
    app.p_PlaySFX(sLevelDone, 1, 1);
    app.p_Alarming_Level();
  }
}

// The floor cell below-left (side -1) or below-right (side 1) of the player.
int SideCell(const c_MyApp& app, int side) {
  const auto& v = app.m_GameVar;
  return Cell(static_cast<int>(v[kPlayerX]) + side, static_cast<int>(v[kPlayerRow]) + 1);
}

bool SideOnBoard(const c_MyApp& app, int side) {
  const auto& v = app.m_GameVar;
  return OnBoard(static_cast<int>(v[kPlayerX]) + side, static_cast<int>(v[kPlayerRow]) + 1);
}

void MovePlayer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float move = v[kPlayerMove];
  if (move == kWalkLeft || move == kWalkRight) {
    v[kPlayerOffX] += 3 * move;
    if (std::fabs(v[kPlayerOffX]) >= 32) {
      v[kPlayerX] += move;
      v[kPlayerOffX] = 0;
      v[kPlayerMove] = kIdle;
    }
  } else if (move == kClimbUp || move == kClimbDown) {
    v[kPlayerOffY] += move < 0 ? -3.0f : 3.0f;
    if (std::fabs(v[kPlayerOffY]) >= 64) {
      v[kPlayerRow] += move;
      v[kPlayerOffY] = 0;
      v[kPlayerMove] = kIdle;
    }
  } else if (move == kPlayerFalling) {
    v[kPlayerOffY] += 6;
    if (v[kPlayerOffY] >= 64) {
      v[kPlayerRow] += 2;
      v[kPlayerOffY] = 0;
      v[kPlayerMove] = kIdle;
    }
  }
  if (move == kWalkLeft || move == kWalkRight || move == kClimbUp || move == kClimbDown)
    v[kWalkCounter] = std::fmod(v[kWalkCounter] + 1, 8.0f);

  // Melting a hole takes four updates; filling one takes as long.
  if (move == kDigLeft || move == kDigRight) {
    const int side = move < 0 ? -1 : 1;
    if (!SideOnBoard(app, side)) {
      v[kPlayerMove] = kIdle;
      return;
    }
    float& kind = app.m_Store[SideCell(app, side) + kKind];
    kind += 1;
    if (kind > kHoleOpen) {
      kind = kHoleOpen;
      app.m_Store[SideCell(app, side) + kHoleTimer] = kHoleLife;
      v[kPlayerMove] = kIdle;
    }
  } else if (move == kFillLeft || move == kFillRight) {
    const int side = move < 0 ? -1 : 1;
    if (!SideOnBoard(app, side)) {
      v[kPlayerMove] = kIdle;
      return;
    }
    float& kind = app.m_Store[SideCell(app, side) + kKind];
    kind -= 1;
    if (kind < kHoleFirst) {
      kind = kFloor;
      v[kPlayerMove] = kIdle;
    }
  }
}

void DrawPlayer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float wx = 32 * v[kPlayerX] + v[kPlayerOffX];
  const float wy = 32 * v[kPlayerRow] + v[kPlayerOffY];
  v[kPlayerScreenX] = wx - CamX();
  v[kPlayerScreenY] = wy - CamY();
  if (app.m_GameOver >= 1) {
    for (int i = 0; i < 4; i++) {
      const int pk = static_cast<int>(app.p_Rand(1, 2));
      const int colour = static_cast<int>(app.p_Rand(1, 2));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(4, 6);
      app.p_ThrowParticle(wx, wy, pk, colour, angle, speed);
    }
    return;
  }
  const float move = v[kPlayerMove];
  const int step = static_cast<int>(v[kWalkCounter]) / 4;
  int gfx = gPlayer;
  if (move == kWalkRight) gfx = gPlayerWalkRight + step;
  if (move == kWalkLeft) gfx = gPlayerWalkLeft + step;
  if (move == kClimbUp) gfx = gPlayerClimb + step;
  if (move == kClimbDown) gfx = gPlayerClimb + 1 - step;
  if (move == kDigRight || move == kFillRight) gfx = gPlayerDigRight;
  if (move == kDigLeft || move == kFillLeft) gfx = gPlayerDigLeft;
  if (move == kPlayerFalling) gfx = gPlayerFalling;
  app.p_DrawGfx(v[kPlayerScreenX], v[kPlayerScreenY], gfx);
}

// Fire with a push to one side melts the floor there, or fills a hole that is already open.
void DigOrFill(c_MyApp& app, int side) {
  auto& v = app.m_GameVar;
  if (!SideOnBoard(app, side)) return;
  float& kind = app.m_Store[SideCell(app, side) + kKind];
  if (kind == kFloor) {
    kind = kHoleFirst;
    // The hole's clock starts with the melting, so a hole passing through kind 8 on its way open
    // is not taken for a worn-out one and closed under the digger.
    app.m_Store[SideCell(app, side) + kHoleTimer] = kHoleLife;
    v[kPlayerMove] = side < 0 ? kDigLeft : kDigRight;
  } else if (kind == kHoleOpen) {
    v[kPlayerMove] = side < 0 ? kFillLeft : kFillRight;
  } else {
    return;
  }
  v[kDigLatch] = 1;
  app.p_PlaySFX(sDig, 1, 1);
}

void Controls(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kDigLatch] != 0 || v[kStartLatch] != 0 || app.m_GameOver >= 1) return;
  if (v[kPlayerMove] != kIdle || v[kPlayerOffX] != 0 || v[kPlayerOffY] != 0) return;
  const int x = static_cast<int>(v[kPlayerX]);
  if (app.m_Fire == 0) {
    if (app.m_AnalogueX < -kStickDead && x > 0) v[kPlayerMove] = kWalkLeft;
    if (app.m_AnalogueX > kStickDead && x < kCols - 1) v[kPlayerMove] = kWalkRight;
  }
  const float below = CellKind(app, x, static_cast<int>(v[kPlayerRow]) + 1);
  if (below == kLadderFoot && app.m_AnalogueY < -kStickDead) v[kPlayerMove] = kClimbUp;
  if (below == kLadderTop && app.m_AnalogueY > kStickDead) v[kPlayerMove] = kClimbDown;
  if (app.m_Fire != 0) {
    if (app.m_AnalogueX < -kStickDead && x > 0) DigOrFill(app, -1);
    if (app.m_AnalogueX > kStickDead && x < kCols - 1) DigOrFill(app, 1);
  }
}

void Latches(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const bool centred = std::fabs(app.m_AnalogueX) < kStickDead;
  if (app.m_Fire == 0) {
    v[kDigLatch] = 0;
    if (centred) v[kStartLatch] = 0;
  } else if (centred) {
    v[kDigLatch] = 0;
  }
}

}  // namespace

int c_MyApp::p_Game_Alarming() {
  auto& v = m_GameVar;
  games::SnowyBackdrop(*this);
  m_CamX = m_CamTargetX = CamX();
  m_CamY = m_CamTargetY = CamY();

  Board(*this);
  Enemies(*this);
  MovePlayer(*this);
  DrawPlayer(*this);
  Controls(*this);

  // An open hole under the player's feet drops the player to the floor below.
  if (CellKind(*this, static_cast<int>(v[kPlayerX]), static_cast<int>(v[kPlayerRow]) + 1) == kHoleOpen)
    v[kPlayerMove] = kPlayerFalling;
  Latches(*this);

  p_DoParticles(1);
  if (v[kPlayerRow] > kBottomFloor && m_GameOver < 1) {
    m_GameOver = 1;
    p_PlaySFX(sHurt, 1, 1);
  }
  p_ScoreDisplay(0);
  return 0;
}
