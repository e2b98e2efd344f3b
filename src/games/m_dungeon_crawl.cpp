// Game M, dungeon crawl: step from cell to cell through a tomb of rooms and corridors and open
// the treasure chests. Every chest on a level scores more than the one before, but an ordinary
// chest lets out a guardian that hunts the explorer once it has woken. One chest holds the key;
// with it the locked door in the rock opens onto the next, bigger tomb. Three lives and a last
// chance: the fourth guardian to catch the explorer ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kSlideX = 3, kSlideY = 4, kWobble = 5, kKeyHeld = 10, kKeyX = 11,
              kKeyY = 12, kDrawX = 18, kDrawY = 19, kOpened = 20, kLives = 90, kProtected = 91, kLevel = 92,
              kStepCoolDown = 99;

// The tomb in m_Store: 256 x 256 cells, a row every 3000 floats.
constexpr int kSide = 256, kRowStride = 3000;
constexpr int kFloor = 0, kChest = 1;
constexpr float kRock = 0, kRoomFloor = 1, kCorridor = 2, kDoor = -1;
constexpr float kKeyChest = 7, kOpenedOffset = 10;

// Guardian records 0..50 of m_Obj (a new level frees 0..250).
constexpr int kLastGuardian = 50, kLastCleared = 250;
constexpr int kKind = 0, kX = 1, kY = 2, kOffX = 3, kOffY = 4, kSpin = 5, kWaking = 9;

constexpr int kCell = 32;        // world units per cell
constexpr int kView = 20;        // cells drawn around the explorer on each axis
constexpr int kStartCell = 100;  // the explorer's cell at every level start
constexpr float kLift = 8;       // sprites stand a little above their cell's centre
constexpr float kSlideStep = 0.2f;
constexpr float kGuardianPace = 0.0175f;  // slide per update for each point of a guardian's kind
constexpr float kProtection = 150, kWakingTime = 120, kStepPause = 8, kStartPause = 500;
constexpr int kStartLives = 3;

// Graphics (frames 16..27 of sheet 1).
constexpr int gRoomFloor = 80, gCorridor = 81, gWallFace = 82, gChestClosed = 83, gChestOpen = 84,
              gGuardian = 85, gPlayer = 86, gKey = 87, gDoorLocked = 90, gDoorOpen = 91;

// Sounds.
constexpr int sOpenChest = 2, sHurt = 12, sChestCreaks = 13, sKeyFound = 14, sNextLevel = 95;

int Cell(int x, int y) {
  return kRowStride * y + 10 * x;
}

// Moves a slide offset a step toward zero without passing it; a rounding crumb counts as zero.
float Settle(float offset, float step) {
  const float next = offset > 0 ? std::max(0.0f, offset - step) : std::min(0.0f, offset + step);
  return std::fabs(next) < 1e-4f ? 0.0f : next;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Building a tomb
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Treasure() {
  p_FreshGame();
  m_GameVar[kLevel] = 0;
  p_Treasure_Spawn();
  m_GameVar[kLives] = kStartLives;
  return 0;
}

int c_MyApp::p_Treasure_Walk(int x, int y, int keyed) {
  if (x < 1 || x > kSide - 1 || y < 1 || y > kSide - 1) return 0;
  const float floor = m_Store[Cell(x, y) + kFloor];
  if (floor == kRoomFloor || floor == kCorridor) return 1;
  return floor == kDoor && keyed == 1 && m_GameVar[kKeyHeld] == 1 ? 1 : 0;
}

namespace {

// The digger wanders off from the start room: a straight corridor, then a room where it stops.
void DigPassage(c_MyApp& app, int& digX, int& digY) {
  auto& s = app.m_Store;
  const int w = static_cast<int>(app.p_Rand(2, 4));
  const int h = static_cast<int>(app.p_Rand(2, 4));
  const int n = static_cast<int>(app.p_Rand(4, 10));
  const int dir = static_cast<int>(app.p_Rand(0, 3));
  const int dx = dir == 0 ? 1 : dir == 2 ? -1 : 0;
  const int dy = dir == 1 ? 1 : dir == 3 ? -1 : 0;
  const int toX = std::clamp(digX + dx * n, 8, 242);
  const int toY = std::clamp(digY + dy * n, 8, 242);
  for (int x = std::min(digX, toX); x <= std::max(digX, toX); x++)
    for (int y = std::min(digY, toY); y <= std::max(digY, toY); y++)
      if (s[Cell(x, y) + kFloor] == kRock) s[Cell(x, y) + kFloor] = kCorridor;
  digX = toX;
  digY = toY;
  for (int x = digX - w; x <= digX + w; x++)
    for (int y = digY - h; y <= digY + h; y++) s[Cell(x, y) + kFloor] = kRoomFloor;
}

// A chest needs room floor all round it and no other chest beside it.
bool RoomForChest(const c_MyApp& app, int cx, int cy) {
  for (int x = cx - 1; x <= cx + 1; x++)
    for (int y = cy - 1; y <= cy + 1; y++)
      if (app.m_Store[Cell(x, y) + kFloor] != kRoomFloor || app.m_Store[Cell(x, y) + kChest] != 0)
        return false;
  return true;
}

}  // namespace

int c_MyApp::p_Treasure_Spawn() {
  auto& v = m_GameVar;
  // Only the tomb's rows are in use, so only they need clearing.
  m_Store.fill(0, kRowStride * kSide - 1, 0.0f);
  v[kLevel] += 1;
  v[kProtected] = kProtection;

  int digX = kStartCell, digY = kStartCell;
  for (int x = 96; x <= 104; x++)
    for (int y = 96; y <= 104; y++) m_Store[Cell(x, y) + kFloor] = kRoomFloor;

  const int passages = v[kLevel] == 1 ? 1 : 11;
  for (int p = 0; p < passages; p++) DigPassage(*this, digX, digY);

  // The fifth chest holds the key; the first level has only the fourth and the fifth.
  const bool firstLevel = v[kLevel] == 1;
  for (int k = firstLevel ? 4 : 1; k <= (firstLevel ? 5 : 10); k++) {
    int x, y;
    do {
      x = static_cast<int>(std::floor(Rnd(5, 250.99f)));
      y = static_cast<int>(std::floor(Rnd(5, 250.99f)));
    } while (!RoomForChest(*this, x, y));
    const float kind = p_Rand(1, 5);
    m_Store[Cell(x, y) + kChest] = k == 5 ? kKeyChest : kind;
  }

  // The door is set into the rock just above some floor.
  for (;;) {
    const int x = static_cast<int>(p_Rand(5, 250));
    const int y = static_cast<int>(p_Rand(5, 250));
    if (m_Store[Cell(x, y) + kFloor] == kRock && m_Store[Cell(x, y + 1) + kFloor] > 0) {
      m_Store[Cell(x, y) + kFloor] = kDoor;
      break;
    }
  }

  for (int g = 0; g <= kLastCleared; g++) m_Obj[10 * g + kKind] = 0;
  v[kKeyHeld] = 0;
  v[kStepCoolDown] = kStartPause;
  v[kOpened] = 0;
  v[kPlayerX] = kStartCell;
  v[kPlayerY] = kStartCell;
  v[kSlideX] = v[kSlideY] = v[kWobble] = 0;
  m_CamX = m_CamTargetX = kCell * kStartCell - bb_Zandrolux_jscrw / 2;
  m_CamY = m_CamTargetY = kCell * kStartCell - bb_Zandrolux_jscrh / 2;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

struct Window {
  int x0, x1, y0, y1;
};

Window ViewWindow(const c_MyApp& app) {
  const int px = static_cast<int>(app.m_GameVar[kPlayerX]), py = static_cast<int>(app.m_GameVar[kPlayerY]);
  return {std::max(1, px - kView), std::min(kSide - 1, px + kView), std::max(1, py - kView),
          std::min(kSide - 1, py + kView)};
}

void DrawCell(c_MyApp& app, int x, int y, int gfx) {
  app.p_DrawGfx(static_cast<float>(kCell * x) - app.m_CamX, static_cast<float>(kCell * y) - app.m_CamY, gfx);
}

void DrawTomb(c_MyApp& app, const Window& w) {
  const auto& s = app.m_Store;
  for (int x = w.x0; x <= w.x1; x++) {
    for (int y = w.y0; y <= w.y1; y++) {
      const int c = Cell(x, y);
      const float floor = s[c + kFloor];
      if (floor == kRoomFloor) DrawCell(app, x, y, gRoomFloor);
      if (floor == kCorridor) DrawCell(app, x, y, gCorridor);
      if (floor == kDoor) DrawCell(app, x, y, app.m_GameVar[kKeyHeld] == 1 ? gDoorOpen : gDoorLocked);
      if (floor > 0 && s[Cell(x, y - 1) + kFloor] == kRock) DrawCell(app, x, y - 1, gWallFace);
      const float chest = s[c + kChest];
      if (chest > 0 && chest < kOpenedOffset) DrawCell(app, x, y, gChestClosed);
      if (chest > kOpenedOffset) DrawCell(app, x, y, gChestOpen);
    }
  }
}

// The near lip of every wall is drawn over whoever stands in front of it, square to the grid: the
// wobble of the last figure drawn was set back to straight after it, so the wall stays level.
void DrawWallFronts(c_MyApp& app, const Window& w) {
  const auto& s = app.m_Store;
  for (int x = w.x0; x <= w.x1; x++)
    for (int y = w.y0; y <= w.y1; y++)
      if (s[Cell(x, y) + kFloor] == kRock && s[Cell(x, y - 1) + kFloor] > 0)
        DrawCell(app, x, y - 1, gWallFace);
}

void OpenChest(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const int px = static_cast<int>(v[kPlayerX]), py = static_cast<int>(v[kPlayerY]);
  float& chest = app.m_Store[Cell(px, py) + kChest];
  if (!(chest > 0 && chest < kOpenedOffset)) return;

  const bool key = chest == kKeyChest;
  const float fromX = static_cast<float>(kCell * px), fromY = static_cast<float>(kCell * py) - kLift;
  const float firstColour = key ? 2 : 1, lastColour = key ? 3 : 8;  // the key glints gold
  for (int i = 0; i < (key ? 50 : 20); i++) {
    const int colour = static_cast<int>(app.p_Rand(firstColour, lastColour));
    const float angle = Rnd(-80, 80);
    const float speed = Rnd(1, 3);
    app.p_ThrowParticle(fromX, fromY, 3, colour, angle, speed);
  }
  v[kOpened] += 1;
  app.m_Score += static_cast<int>(5 * v[kOpened]);
  if (key) {
    v[kKeyHeld] = 1;
    app.p_PlaySFX(sKeyFound, 1, 1);
  } else {
    app.p_PlaySFX(sOpenChest, 1, 1);
    const int r = app.p_FreeObj(kLastGuardian);
    if (r >= 0) {
      auto& o = app.m_Obj;
      o[r + kKind] = chest;
      o[r + kX] = v[kPlayerX];
      o[r + kY] = v[kPlayerY] - 1;
      o[r + kOffX] = o[r + kOffY] = o[r + kSpin] = 0;
      o[r + kWaking] = kWakingTime;
    }
  }
  chest += kOpenedOffset;
  app.p_PlaySFX(sChestCreaks, 1, 1);
}

void SettleSlide(c_MyApp& app, int axis) {
  auto& v = app.m_GameVar;
  if (v[axis] == 0) return;
  v[axis] = Settle(v[axis], kSlideStep);
  if (v[axis] == 0) {
    v[kWobble] = 0;
    return;
  }
  // The first wobble of a step always comes; later ones only now and then.
  const bool firstMove = std::fabs(std::fabs(v[axis]) - 0.8f) < 1e-4f;
  const float coin = Rnd(0, 2);
  if (firstMove || coin < 1) v[kWobble] = Rnd(-12, 12);
}

void Explorer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_GameOver >= 1) {
    v[kSlideX] = 0.01f;  // no more steps
    return;
  }
  SettleSlide(app, kSlideX);
  SettleSlide(app, kSlideY);

  v[kDrawX] = kCell * (v[kPlayerX] + v[kSlideX]);
  v[kDrawY] = kCell * (v[kPlayerY] + v[kSlideY]) - kLift;
  if (v[kKeyHeld] == 1) {
    v[kKeyX] += (v[kDrawX] - 12 - v[kKeyX]) / 8;
    v[kKeyY] += (v[kDrawY] - 8 - v[kKeyY]) / 8;
    app.p_DrawGfx(v[kKeyX] - app.m_CamX, v[kKeyY] - app.m_CamY, gKey);
  }

  if (v[kProtected] > 0) v[kProtected] -= 1;
  if (std::fmod(v[kProtected], 10.0f) < 5) {
    app.p_SetRot(v[kWobble]);
    app.p_DrawGfx(v[kDrawX] - app.m_CamX, v[kDrawY] - app.m_CamY, gPlayer);
    app.p_SetRot(0);
  }
}

bool TryStep(c_MyApp& app, bool pushed, int dx, int dy) {
  auto& v = app.m_GameVar;
  if (!pushed) return false;
  const int x = static_cast<int>(v[kPlayerX]) + dx, y = static_cast<int>(v[kPlayerY]) + dy;
  if (app.p_Treasure_Walk(x, y, 1) == 0) return false;
  v[kPlayerX] = static_cast<float>(x);
  v[kPlayerY] = static_cast<float>(y);
  if (dx != 0) v[kSlideX] = static_cast<float>(-dx);
  if (dy != 0) v[kSlideY] = static_cast<float>(-dy);
  v[kStepCoolDown] = kStepPause;
  return true;
}

void Stepping(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float ax = app.m_AnalogueX, ay = app.m_AnalogueY;
  if (v[kStepCoolDown] > 0) v[kStepCoolDown] -= 1;
  if (std::fabs(ax) < 0.3f && std::fabs(ay) < 0.3f) {
    v[kStepCoolDown] = 0;
    return;
  }
  if (v[kStepCoolDown] != 0 || v[kSlideX] != 0 || v[kSlideY] != 0) return;
  // Pushed diagonally, the first open way of left, up, right, down is taken.
  if (TryStep(app, ax < -0.5f, -1, 0)) return;
  if (TryStep(app, ay < -0.5f, 0, -1)) return;
  if (TryStep(app, ax > 0.5f, 1, 0)) return;
  TryStep(app, ay > 0.5f, 0, 1);
}

// A woken guardian heads for the explorer more often than not, and rests now and then.
void GuardianMoves(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const auto& v = app.m_GameVar;
  int dir = static_cast<int>(app.p_Rand(1, 4));
  const float toLeft = Rnd(0, 8);
  if (toLeft < 6 && o[r + kX] > v[kPlayerX]) dir = 3;
  const float toRight = Rnd(0, 8);
  if (toRight < 6 && o[r + kX] < v[kPlayerX]) dir = 4;
  const float toUp = Rnd(0, 8);
  if (toUp < 6 && o[r + kY] > v[kPlayerY]) dir = 1;
  const float toDown = Rnd(0, 8);
  if (toDown < 6 && o[r + kY] < v[kPlayerY]) dir = 2;
  const float rest = Rnd(0, 10);
  if (std::trunc(rest) > 6) return;

  const int dx = dir == 3 ? -1 : dir == 4 ? 1 : 0;
  const int dy = dir == 1 ? -1 : dir == 2 ? 1 : 0;
  const int x = static_cast<int>(o[r + kX]) + dx, y = static_cast<int>(o[r + kY]) + dy;
  if (app.p_Treasure_Walk(x, y, 1) == 0) return;
  o[r + kX] = static_cast<float>(x);
  o[r + kY] = static_cast<float>(y);
  if (dx != 0) o[r + kOffX] = static_cast<float>(-dx);
  if (dy != 0) o[r + kOffY] = static_cast<float>(-dy);
}

void Guardians(c_MyApp& app) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  for (int g = 0; g <= kLastGuardian; g++) {
    const int r = 10 * g;
    const float kind = o[r + kKind];
    if (kind == 0) continue;

    o[r + kOffX] = Settle(o[r + kOffX], kind * kGuardianPace);
    o[r + kOffY] = Settle(o[r + kOffY], kind * kGuardianPace);
    if (o[r + kWaking] > 0) o[r + kWaking] -= Rnd(0.7f, 1.3f);
    if (o[r + kWaking] < 1) {
      const float chance = Rnd(0, 5);
      if (chance < 1) o[r + kSpin] = Rnd(-16, 16);
    }

    const float dx = kCell * (o[r + kX] + o[r + kOffX]);
    const float dy = kCell * (o[r + kY] + o[r + kOffY]) - kLift;
    if (std::fabs(dx - v[kDrawX]) < 16 && std::fabs(dy - v[kDrawY]) < 16 && o[r + kWaking] < 1 &&
        v[kProtected] < 1) {
      o[r + kKind] = 0;
      app.p_PlaySFX(sHurt, 1, 1);
      v[kProtected] = kProtection;
      v[kLives] -= 1;
      continue;
    }

    if (std::fmod(o[r + kWaking], 15.0f) < 7) {
      app.p_SetRot(o[r + kSpin]);
      app.p_DrawGfx(dx - app.m_CamX, dy - app.m_CamY, gGuardian);
      // Straight again, so the next guardian and the wall fronts over them do not take this wobble.
      app.p_SetRot(0);
    }

    if (o[r + kOffX] == 0 && o[r + kOffY] == 0 && o[r + kWaking] < 1) GuardianMoves(app, r);
  }
}

}  // namespace

int c_MyApp::p_Game_Treasure() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  games::SnowyBackdrop(*this);
  m_CamTargetX = kCell * v[kPlayerX] - W / 2;
  m_CamTargetY = kCell * v[kPlayerY] - H / 2;

  DrawTomb(*this, ViewWindow(*this));

  const int px = static_cast<int>(v[kPlayerX]), py = static_cast<int>(v[kPlayerY]);
  if (m_Store[Cell(px, py) + kFloor] == kDoor) {
    p_Treasure_Spawn();
    p_PlaySFX(sNextLevel, 1, 1);
    m_Score += 50;
  }
  OpenChest(*this);
  Explorer(*this);
  Stepping(*this);
  p_DoParticles(1);
  Guardians(*this);
  DrawWallFronts(*this, ViewWindow(*this));

  if (v[kLives] < 0) m_GameOver = 1;
  p_ScoreDisplay(static_cast<int>(v[kLives]));
  return 0;
}
