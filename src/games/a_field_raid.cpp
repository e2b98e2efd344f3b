// Game A, field raid: capture the flag on a slanted field. Walk out, pick up one of the nine flags,
// carry it back to the home base on the left for 100 points. After the first flag is home, enemy
// soldiers climb out of their hatches, wander, hunt the player now and then and shoot sideways;
// shoot back (not while carrying) for 5 each. Four hits and it is over; nine flags home brings a
// fresh field with the same score and lives.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::GridCell;

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kFacing = 5, kWalkPhase = 6, kRecoil = 7, kPlayerRow = 8,
              kCarrying = 11, kFireLatch = 27, kDelivered = 98, kLives = 99;

// Field cells in m_Store: 36 rows of 32 cells.
constexpr int kRows = 36, kCols = 32;
constexpr int kGround = 0, kMarker = 1, kCoolDown = 4;
constexpr float kNoMarker = 0, kFlagWaiting = 1, kSpawnPoint = 2, kFlagHome = 3, kBaseCell = -1;

// Enemy records 0..49 of m_Obj.
constexpr int kLastEnemy = 49;
constexpr int kState = 0, kX = 1, kY = 2, kTargetX = 3, kTargetY = 4, kDir = 5, kPause = 7, kRow = 8,
              kTimer = 9;  // shot timer while active, removal countdown while dying
constexpr float kFree = 0, kActive = 1, kDying = 2;

// Shot records 50..200 of m_Obj.
constexpr int kFirstShot = 50, kLastShot = 200;
constexpr int kOwner = 0, kShotX = 1, kShotY = 2, kSpeedX = 3, kSpeedY = 4, kLife = 5;
constexpr float kPlayerShot = 1, kEnemyShot = 2;

constexpr int kFlags = 9, kSpawnPoints = 6, kStartLives = 3;

// Graphics.
constexpr int gFlag = 288, gHatch = 296, gGroundFirst = 297, gBaseMiddle = 301, gBaseEdge = 302,
              gEnemyDown = 303, gPlayer = 304, gPlayerDefeated = 311, gEnemy = 312, gEnemyAiming = 315;

// Sounds.
constexpr int sPickUp = 3, sDelivered = 4, sHurt = 12, sFieldDone = 95, sEnemyFires = 21, sPlayerFires = 22,
              sEnemyDownFirst = 23, sEnemyDownLast = 31;

// The field scales with the screen: tiles of size t, the lattice anchored to the bottom middle.
struct Layout {
  float W, H, t, left, top;

  static Layout Now() {
    Layout l{};
    l.W = bb_Zandrolux_jscrw;
    l.H = bb_Zandrolux_jscrh;
    l.t = std::min(l.W / 32, l.H / 26);
    l.left = l.W / 2 - 16 * l.t;
    l.top = l.H - 23 * l.t;
    return l;
  }
  // Even rows sit half a lattice step to the right, so the odd columns form a staggered lattice.
  float CellX(int x, int y) const { return left + t * x + (y % 2 == 0 ? t : 0); }
  float CellY(int y) const { return top + 0.6f * t * y; }
  float RowOf(float y) const { return std::floor((y + 0.3f * t - top) / (0.6f * t)); }
};

// Sprites and particles are drawn in the order of the rows they stand on, so everyone nearer the
// bottom of the screen covers those behind. Things above the field go with row 0, things below it
// with the last row; each is drawn exactly once.
bool DrawnWithRow(float ownRow, int row) {
  if (ownRow == row + 1) return true;
  if (row == 0 && ownRow < 1) return true;
  return row == kRows - 1 && ownRow > kRows;
}

float Toward(float value, float target, float step) {
  if (value < target)
    value += step;
  else if (value > target)
    value -= step;
  if (std::fabs(value - target) < 0.5f) value = target;
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_A() {
  p_FreshGame();
  m_SfxLoadStep = 21;
  m_GameVar[kLives] = kStartLives;
  p_A_Make();
  return 0;
}

int c_MyApp::p_A_Make() {
  m_GameVar[kCarrying] = 0;
  for (int y = 0; y < kRows; y++)
    for (int x = 0; x < kCols; x++) m_Store.fill(GridCell(x, y), GridCell(x, y) + 9, 0.0f);

  // Nine islands of ground, each with a flag in the middle.
  for (int i = 0; i < kFlags; i++) {
    int cx, cy;
    do {
      cx = static_cast<int>(std::floor(Rnd(10, 28.99f)));
      cy = static_cast<int>(std::floor(Rnd(4, 31.99f)));
    } while (m_Store[GridCell(cx, cy) + kMarker] != kNoMarker);
    for (int y = cy - 2; y <= cy + 2; y++)
      for (int x = cx - 2; x <= cx + 2; x++)
        if (m_Store[GridCell(x, y) + kGround] == 0) m_Store[GridCell(x, y) + kGround] = std::floor(Rnd(297, 300.99f));
    m_Store[GridCell(cx, cy) + kMarker] = kFlagWaiting;
  }

  // Only odd columns keep their tiles; a flag may be left standing on bare earth.
  for (int y = 0; y < kRows; y++)
    for (int x = 0; x < kCols; x += 2)
      if (m_Store[GridCell(x, y) + kGround] > 0) m_Store[GridCell(x, y) + kGround] = 0;

  // Enemy hatches keep clear of flags and of each other.
  for (int i = 0; i < kSpawnPoints; i++) {
    int x, y;
    bool crowded;
    do {
      x = static_cast<int>(std::floor(Rnd(12, 28.99f)));
      y = static_cast<int>(std::floor(Rnd(4, 31.99f)));
      crowded = m_Store[GridCell(x, y) + kMarker] > 0 || m_Store[GridCell(x - 1, y) + kMarker] > 0 ||
                m_Store[GridCell(x + 1, y) + kMarker] > 0 || m_Store[GridCell(x, y - 1) + kMarker] > 0 ||
                m_Store[GridCell(x, y + 1) + kMarker] > 0;
    } while (crowded);
    m_Store[GridCell(x, y) + kMarker] = kSpawnPoint;
  }

  // Home base: ten cells on the left edge, one for each flag and a spare.
  for (int x = 0; x <= 4; x += 2) {
    for (int y : {16, 18}) {
      m_Store[GridCell(x, y) + kGround] = gBaseEdge;
      m_Store[GridCell(x, y) + kMarker] = kBaseCell;
    }
  }
  for (int x = 0; x <= 6; x += 2) {
    m_Store[GridCell(x, 17) + kGround] = gBaseMiddle;
    m_Store[GridCell(x, 17) + kMarker] = kBaseCell;
  }

  const Layout l = Layout::Now();
  m_GameVar[kPlayerX] = l.W / 2 - 13 * l.t;
  m_GameVar[kPlayerY] = l.H - 12.2f * l.t;
  m_GameVar[kFacing] = 1;
  m_GameVar[kDelivered] = 0;
  m_GameVar[kFireLatch] = 1;

  // Soldiers of the old field go; shots already in the air finish their flight.
  for (int e = 0; e <= kLastEnemy; e++) m_Obj[10 * e + kState] = kFree;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// Shots leave from chest height and fly straight along the shooter's facing for a second.
void LaunchShot(c_MyApp& app, const Layout& l, int r, float owner, float x, float y, float dir) {
  auto& o = app.m_Obj;
  o[r + kOwner] = owner;
  o[r + kShotX] = x;
  o[r + kShotY] = y - 0.15f * l.t;
  o[r + kSpeedX] = dir * 3;
  o[r + kSpeedY] = 0;
  o[r + kLife] = 60;
}

// A shot hits whoever stands in a narrow upright box around it.
bool ShotHits(const c_MyApp& app, const Layout& l, int q, float x, float y) {
  const auto& o = app.m_Obj;
  return std::fabs(x - o[q + kShotX]) < 0.3f * l.t && std::fabs(y - o[q + kShotY]) < 0.5f * l.t;
}

void DrawMirrored(c_MyApp& app, float x, float y, int gfx, float scale, bool mirrored) {
  app.p_SetSize(mirrored ? -scale : scale, scale);
  app.p_DrawGfx(x, y, gfx);
  app.p_SetSize(scale, scale);
}

void DrawPlayer(c_MyApp& app, const Layout& l, int row) {
  auto& v = app.m_GameVar;
  const float scale = l.t / 16;
  int frame = std::clamp(static_cast<int>(std::floor(std::fmod(v[kWalkPhase], 3.0f))), 0, 2);
  if (v[kRecoil] > 0) frame = 3;
  if (v[kCarrying] == 1) {
    const int wave = (Millisecs() / 100 + 32 + row) % 7;
    DrawMirrored(app, v[kPlayerX] - v[kFacing] * 0.4f * l.t, v[kPlayerY] - 0.7f * l.t, gFlag + wave, scale,
                 v[kFacing] == 1);
    frame += 4;
  }
  const int gfx = app.m_GameOver >= 1 ? gPlayerDefeated : gPlayer + frame;
  DrawMirrored(app, v[kPlayerX], v[kPlayerY], gfx, scale, v[kFacing] == -1);
}

void DrawEnemy(c_MyApp& app, const Layout& l, int e) {
  auto& o = app.m_Obj;
  const int r = 10 * e;
  int gfx = gEnemy + (e + Millisecs() / 80) % 3;
  if (std::fabs(o[r + kX] - o[r + kTargetX]) < 0.5f && std::fabs(o[r + kY] - o[r + kTargetY]) < 0.5f)
    gfx = gEnemy;
  if (o[r + kPause] > 0) gfx = gEnemyAiming;
  if (o[r + kState] == kDying) gfx = gEnemyDown;
  DrawMirrored(app, o[r + kX], o[r + kY], gfx, l.t / 16, o[r + kDir] == -1);
}

// A flag, a hatch or a base cell: draw it, and let the player pick up, deliver or be ambushed.
void VisitCell(c_MyApp& app, const Layout& l, int x, int y, int& freeEnemy) {
  auto& v = app.m_GameVar;
  const int c = GridCell(x, y);
  const float marker = app.m_Store[c + kMarker];
  const float cx = l.CellX(x, y), cy = l.CellY(y);
  const float dx = std::fabs(cx - v[kPlayerX]), dy = std::fabs(cy - v[kPlayerY]);

  if (marker == kFlagWaiting || marker == kFlagHome)
    app.p_DrawGfx(cx + 0.2f * l.t, cy - 0.5f * l.t, gFlag + (Millisecs() / 100 + x + y) % 7);

  if (marker == kFlagWaiting && dx < 0.5f * l.t && dy < 0.4f * l.t && v[kCarrying] == 0) {
    app.m_Store[c + kMarker] = kNoMarker;
    v[kCarrying] = 1;
    app.p_PlaySFX(sPickUp, 1, 1);
  }
  if (marker == kBaseCell && dx < 0.5f * l.t && dy < 0.5f * l.t && v[kCarrying] == 1) {
    app.m_Store[c + kMarker] = kFlagHome;
    v[kCarrying] = 0;
    v[kDelivered] += 1;
    app.p_Gimme(100, cx, cy);
    app.p_PlaySFX(sDelivered, 1, 1);
  }

  if (marker == kSpawnPoint) {
    app.p_DrawGfx(cx, cy, gHatch);
    float& coolDown = app.m_Store[c + kCoolDown];
    coolDown -= 1;
    // The field stays quiet until the first flag is home. One soldier per free record: a second
    // hatch opening in the same update waits rather than taking over the first one's record.
    if (coolDown < 0 && Rnd(0, 100) < 2 && freeEnemy >= 0 && v[kDelivered] >= 1) {
      auto& o = app.m_Obj;
      const int r = freeEnemy;
      o[r + kState] = kActive;
      o[r + kX] = cx;
      o[r + kY] = cy;
      o[r + kDir] = -1;
      o[r + kRow] = -1;
      o[r + kTargetX] = cx - l.t;
      o[r + kTargetY] = cy + l.t;
      o[r + kPause] = 0;
      o[r + kTimer] = app.p_Rand(120, 240);
      coolDown = app.p_Rand(320, 480);
      freeEnemy = -1;
    }
  }
}

void PlayerControl(c_MyApp& app, const Layout& l) {
  auto& v = app.m_GameVar;
  if (v[kRecoil] > 0) v[kRecoil] -= 1;
  if (v[kRecoil] < 1) v[kRecoil] = 0;
  // The kick of a shot roots the player for a few updates.
  if (v[kRecoil] >= 7 || app.m_GameOver >= 1) return;

  v[kPlayerX] += app.m_AnalogueX;
  v[kPlayerY] += app.m_AnalogueY;
  if (app.m_AnalogueX < -0.25f) v[kFacing] = -1;
  if (app.m_AnalogueX > 0.25f) v[kFacing] = 1;

  if (app.m_Fire == 0) {
    v[kFireLatch] = 0;
    return;
  }
  if (v[kFireLatch] != 0 || v[kCarrying] != 0) return;
  v[kFireLatch] = 1;
  v[kRecoil] = 12;
  const int r = app.p_FreeObjB(kLastShot);
  if (r < 0) return;
  LaunchShot(app, l, r, kPlayerShot, v[kPlayerX], v[kPlayerY], v[kFacing]);
  app.p_PlaySFX(sPlayerFires, Rnd(0.85f, 1.15f));
}

void EnemyShotsHitPlayer(c_MyApp& app, const Layout& l) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  for (int s = kFirstShot; s <= kLastShot; s++) {
    const int r = 10 * s;
    if (o[r + kOwner] != kEnemyShot || !ShotHits(app, l, r, v[kPlayerX], v[kPlayerY])) continue;
    v[kLives] -= 1;
    app.p_PlaySFX(sHurt, 1, 1);
    for (int i = 0; i < 32; i++) {
      const int kind = static_cast<int>(app.p_Rand(1, 2));
      const int colour = static_cast<int>(app.p_Rand(1, 2));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(3, 6);
      app.p_ThrowParticle(v[kPlayerX], v[kPlayerY], kind, colour, angle, speed);
    }
    o[r + kOwner] = 0;
  }
}

// An active soldier walks to its target, and once its shot timer has run out it may fire along
// its facing or pick a new spot near the player.
void EnemyThinks(c_MyApp& app, const Layout& l, int r, int& freeShot) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  o[r + kRow] = l.RowOf(o[r + kY]);
  o[r + kPause] = std::max(0.0f, o[r + kPause] - 1);
  if (o[r + kPause] >= 1) return;

  const float oldX = o[r + kX];
  o[r + kX] = Toward(oldX, o[r + kTargetX], Rnd(0.2f, 0.5f));
  if (o[r + kX] < oldX) o[r + kDir] = -1;
  if (o[r + kX] > oldX) o[r + kDir] = 1;
  o[r + kY] = Toward(o[r + kY], o[r + kTargetY], Rnd(0.2f, 0.5f));

  if (o[r + kTimer] >= 2) {
    o[r + kTimer] -= 1;
    return;
  }
  o[r + kTimer] = 0;
  // One free record, so at most one soldier fires per update.
  if (Rnd(0, 120) < 1 && freeShot >= 0) {
    o[r + kPause] = 12;
    o[r + kTimer] = app.p_Rand(60, 120);
    app.p_PlaySFX(sEnemyFires, Rnd(0.7f, 1.3f));
    LaunchShot(app, l, freeShot, kEnemyShot, o[r + kX], o[r + kY], o[r + kDir]);
    freeShot = -1;
  }
  if (Rnd(0, 120) < 1) o[r + kTargetX] = v[kPlayerX] + app.p_Rand(-128, 128);
  if (Rnd(0, 120) < 1) o[r + kTargetY] = v[kPlayerY] + app.p_Rand(-128, 128);
  o[r + kTargetX] = std::clamp(o[r + kTargetX], 32.0f, l.W - 32);
  o[r + kTargetY] = std::clamp(o[r + kTargetY], 32.0f, l.H - 32);
}

void EnemyShotDown(c_MyApp& app, const Layout& l, int r) {
  auto& o = app.m_Obj;
  for (int s = kFirstShot; s <= kLastShot; s++) {
    const int q = 10 * s;
    if (o[q + kOwner] != kPlayerShot || !ShotHits(app, l, q, o[r + kX], o[r + kY])) continue;
    o[r + kState] = kDying;
    app.p_Gimme(5, o[r + kX], o[r + kY]);
    o[q + kOwner] = 0;
    const int cry = static_cast<int>(app.p_Rand(sEnemyDownFirst, sEnemyDownLast));
    const float rate = Rnd(0.8f, 1.2f);
    const float volume = Rnd(0.8f, 1.0f);
    app.p_PlaySFX(cry, rate, volume);
    o[r + kTimer] = 120;
    return;  // a soldier goes down once, however many shots reach him together
  }
}

void Enemies(c_MyApp& app, const Layout& l) {
  auto& o = app.m_Obj;
  int freeShot = app.p_FreeObjB(kLastShot);
  for (int e = 0; e <= kLastEnemy; e++) {
    const int r = 10 * e;
    if (o[r + kState] == kDying) {
      o[r + kTimer] -= 1;
      if (o[r + kTimer] < 1) o[r + kState] = kFree;
    } else if (o[r + kState] == kActive) {
      EnemyThinks(app, l, r, freeShot);
      EnemyShotDown(app, l, r);
    }
  }
}

// Shots fly straight across and fade out over their last few updates.
void MoveShots(c_MyApp& app) {
  auto& o = app.m_Obj;
  for (int s = kFirstShot; s <= kLastShot; s++) {
    const int r = 10 * s;
    if (o[r + kOwner] == 0) continue;
    o[r + kShotX] += o[r + kSpeedX];
    o[r + kLife] -= 1;
    if (o[r + kLife] < 0) {
      o[r + kOwner] = 0;
      continue;
    }
    app.p_SetCol(255, 255, 255, std::clamp(o[r + kLife] / 5, 0.0f, 1.0f));
    app.p_Rect(o[r + kShotX] - 4, o[r + kShotY] - 1, 9, 3);
  }
}

}  // namespace

int c_MyApp::p_Game_A() {
  m_BgTargetR = 60;
  m_BgTargetG = 80;
  m_BgTargetB = 30;
  p_DoBG();
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;

  p_ResetDraw();
  p_AnalogueControl(1);
  p_ResetDraw();
  const Layout l = Layout::Now();
  const float scale = l.t / 16;
  p_SetSize(scale, scale);

  // The ground first, back rows under front rows.
  for (int y = 0; y < kRows; y++)
    for (int x = 0; x < kCols; x++) {
      const float ground = m_Store[GridCell(x, y) + kGround];
      if (ground > 0) p_DrawGfx(l.CellX(x, y), l.CellY(y), static_cast<int>(ground));
    }

  int freeEnemy = p_FreeObj(kLastEnemy);

  for (int y = 0; y < kRows; y++) {
    if (DrawnWithRow(m_GameVar[kPlayerRow], y)) DrawPlayer(*this, l, y);
    for (int e = 0; e <= kLastEnemy; e++)
      if (m_Obj[10 * e + kState] != kFree && DrawnWithRow(m_Obj[10 * e + kRow], y)) DrawEnemy(*this, l, e);
    for (int x = 0; x < kCols; x++) VisitCell(*this, l, x, y, freeEnemy);
  }

  PlayerControl(*this, l);
  EnemyShotsHitPlayer(*this, l);

  // Walking swings the legs; standing still brings them together.
  const float ax = std::fabs(m_AnalogueX), ay = std::fabs(m_AnalogueY);
  if (ax > 0.25f || ay > 0.25f) m_GameVar[kWalkPhase] = std::fmod(m_GameVar[kWalkPhase] + 0.2f, 3.0f);
  if (ax < 0.25f && ay < 0.25f) m_GameVar[kWalkPhase] = 0;
  m_GameVar[kPlayerRow] = l.RowOf(m_GameVar[kPlayerY]);

  Enemies(*this, l);
  MoveShots(*this);

  if (m_GameVar[kDelivered] >= kFlags) {
    p_PlaySFX(sFieldDone, 1, 1);
    p_A_Make();
  }
  if (m_GameVar[kLives] < 0) {
    m_GameVar[kLives] = 0;
    m_GameOver = 1;
  }

  p_DoParticles(1);
  p_ScoreDisplay(static_cast<int>(m_GameVar[kLives]));
  return 0;
}
