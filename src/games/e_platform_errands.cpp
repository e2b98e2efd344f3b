// Game E, platform errands: run and jump through a scaffold of poles and short platforms. Each of
// the seventeen egg folk wants one item of a first colour and one of a second colour; the bubble
// over an egg shows its wish once you stand close. Pick items up with up or down (two at most; a
// third makes you drop the older one), then stand by an egg holding both of its wishes to hand them
// over for the seconds left on the 150-second clock. The game ends when the clock runs out or you
// fall off the bottom of the scaffold.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::GridCell;

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kVelY = 4, kGroundTimer = 6, kWalkPhase = 7, kActionLatch = 9,
              kFacing = 11, kFirstHand = 120, kSecondHand = 121, kWarning = 193, kClock = 195,
              kLastItem = 199;

// The scaffold in m_Store: 35 columns by 33 rows of 64-unit cells.
constexpr int kCols = 35, kRows = 33, kCell = 64;
constexpr int kPole = 0, kPlatform = 1;
constexpr float kStandOffset = 42;  // a figure standing on row r has y = 64r - 42

// Records of m_Obj.
constexpr int kPlayerRecord = 1, kFirstResident = 2, kLastResident = 18, kFirstItem = 20,
              kLastItemRecord = 53;
// Resident slots.
constexpr int kKind = 0, kWish1 = 1, kWish2 = 2, kGot1 = 3, kGot2 = 4, kX = 5, kY = 6, kBubble = 8,
              kServed = 9;
// Item slots (kX, kY shared with the residents).
constexpr int kItemGfx = 0, kCarried = 9;
constexpr float kLying = 0, kInFirstHand = 1, kInSecondHand = 2;
constexpr float kResident = 1, kGone = -5000;

constexpr float kStartClock = 9000, kStartWarning = 10;
constexpr float kStartX = 1024, kStartY = 528;
constexpr float kFallLimit = 1200;

// Graphics.
constexpr int gBody = 96, gLimbAFirst = 97, gLimbBFirst = 100, gAccessory = 103, gFaceServed = 104,
              gFaceWaiting = 105, gFacePlayer = 106, gMark = 107, gHatFirst = 108, gHatLast = 110,
              gPlatformFirst = 112, gPlatformLast = 113, gPoleFirst = 114, gPoleLast = 117, gBubbleLeft = 118,
              gBubbleRight = 119, gItemBase = 128;

// Sounds.
constexpr int sPickUp = 3, sLastSeconds = 4, sTick = 10, sTimeUp = 12, sHandedOver = 95;

using maths::SinDeg;

bool HasPlatform(const c_MyApp& app, int c, int r) {
  if (c < 0 || c >= kCols || r < 0 || r >= kRows) return false;
  return app.m_Store[GridCell(c, r) + kPlatform] != 0;
}

// Draws a place on the scaffold until it is on a platform and `fits` accepts it.
template <typename Fits>
void DrawPlace(const c_MyApp& app, float& x, float& y, Fits fits) {
  for (;;) {
    const int c = static_cast<int>(std::floor(Rnd(0, 32.99f)));
    const int r = static_cast<int>(std::floor(Rnd(0, 16.99f)));
    if (!HasPlatform(app, c, r)) continue;
    x = static_cast<float>(kCell * c);
    y = kCell * r - kStandOffset;
    if (fits(x, y)) return;
  }
}

bool Near(float ax, float ay, float bx, float by, float rx, float ry) {
  return std::fabs(ax - bx) < rx && std::fabs(ay - by) < ry;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Egg() {
  p_FreshGame();
  p_Egg_Prepare();
  return 0;
}

int c_MyApp::p_Egg_Prepare() {
  // Every game gets a new level.
  SetSeed(Millisecs());
  for (int i = 0; i < 51; i++) Rnd();
  m_GameVar[kPlayerX] = kStartX;
  m_GameVar[kPlayerY] = kStartY;
  m_GameVar[kVelY] = 0;

  // Poles stand in every fifth column; each carries five-cell platforms on every other row, and
  // neighbouring poles carry theirs at alternating heights.
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      m_Store[GridCell(c, r) + kPole] = 0;
      m_Store[GridCell(c, r) + kPlatform] = 0;
      if (c % 5 == 2) m_Store[GridCell(c, r) + kPole] = p_Rand(gPoleFirst, gPoleLast);
    }
  for (int c = 2; c < kCols; c += 5)
    for (int r = 3; r <= 16; r++) {
      if (r % 2 != (c / 5) % 2) continue;
      for (int k = c - 2; k <= c + 2; k++)
        m_Store[GridCell(k, r) + kPlatform] = p_Rand(gPlatformFirst, gPlatformLast);
    }

  // Residents, each with its two wished items in the next two item records.
  auto& o = m_Obj;
  int item = kFirstItem;
  for (int e = kFirstResident; e <= kLastResident; e++) {
    const int r = 10 * e;
    o[r + kKind] = kResident;
    o[r + kWish1] = p_Rand(1, 7);
    o[r + kWish2] = p_Rand(8, 15);
    o[r + kGot1] = 0;
    o[r + kGot2] = 0;
    o[10 * item + kItemGfx] = gItemBase + o[r + kWish1];
    o[10 * (item + 1) + kItemGfx] = gItemBase + o[r + kWish2];
    item += 2;
    DrawPlace(*this, o[r + kX], o[r + kY], [&](float x, float y) {
      for (int q = kFirstResident; q < e; q++)
        if (Near(x, y, o[10 * q + kX], o[10 * q + kY], 96, 96)) return false;
      return true;
    });
  }

  // Items lie apart from the residents and from each other.
  for (int i = kFirstItem; i <= kLastItemRecord; i++) {
    const int r = 10 * i;
    o[r + kCarried] = kLying;
    DrawPlace(*this, o[r + kX], o[r + kY], [&](float x, float y) {
      for (int q = kFirstResident; q <= kLastResident; q++)
        if (Near(x, y, o[10 * q + kX], o[10 * q + kY], 96, 96)) return false;
      for (int q = kFirstItem; q < i; q++)
        if (Near(x, y, o[10 * q + kX], o[10 * q + kY], 64, 54)) return false;
      return true;
    });
  }

  m_GameVar[kLastItem] = kLastItemRecord;
  m_GameVar[kClock] = kStartClock;
  m_GameVar[kWarning] = kStartWarning;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The egg folk
// ---------------------------------------------------------------------------------------------

// Every figure keeps its looks: the dice that pick its legs and hat are seeded from its index.
int c_MyApp::p_DrawEgg(float x, float y, int index, float phase, float tilt, int mark) {
  p_ResetDraw();
  float& served = m_Obj[10 * index + kServed];
  served = 0;
  if (index > kPlayerRecord && m_Obj[10 * index + kGot1] == m_Obj[10 * index + kWish1] &&
      m_Obj[10 * index + kGot2] == m_Obj[10 * index + kWish2]) {
    served = 1;
    // A happy egg bounces.
    phase = static_cast<float>(Millisecs());
    tilt = std::trunc(16 * SinDeg(0.4f * static_cast<float>(Millisecs())));
  }

  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float sx = x - m_CamX, sy = y - m_CamY;
  if (sx <= -128 || sx >= W + 128 || sy <= -64 || sy >= H + 64) return 0;

  SetSeed(137 * index);
  for (int i = 0; i < 17 + index % 8; i++) Rnd();
  // A positive tilt turns the figure clockwise; the legs swing either side of it as it walks.
  const int limbA = static_cast<int>(std::floor(Rnd(gLimbAFirst, 99.99f)));
  p_SetRot(12 * SinDeg(phase) + tilt);
  p_DrawGfx(sx, sy, limbA);
  const int limbB = static_cast<int>(std::floor(Rnd(gLimbBFirst, 102.99f)));
  p_SetRot(tilt - 12 * SinDeg(phase));
  p_DrawGfx(sx, sy, limbB);
  p_SetRot(tilt);
  p_DrawGfx(sx, sy - 4, gBody);
  const int face = index == kPlayerRecord ? gFacePlayer : (served == 1 ? gFaceServed : gFaceWaiting);
  p_DrawGfx(sx, sy - 4, face);
  if (mark == 1) p_DrawGfx(sx, sy - 4, gMark);

  if (index > kPlayerRecord) {
    p_SetRot(2 * tilt);
    if (index % 3 != 2) {
      const int hat = static_cast<int>(p_Rand(gHatFirst, gHatLast));
      p_DrawGfx(sx, sy - 16, hat);
    }
    if (index % 4 == 1) p_DrawGfx(sx, sy - 2, gAccessory);
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Begin(c_MyApp& app) {
  app.m_BgTargetR = 80;
  app.m_BgTargetG = 180;
  app.m_BgTargetB = 255;
  games::SnowyBackdrop(app);
  app.m_CamTargetX = app.m_GameVar[kPlayerX] - bb_Zandrolux_jscrw / 2;
  app.m_CamTargetY = app.m_GameVar[kPlayerY] - bb_Zandrolux_jscrh / 2;
}

// Running, falling, landing on a platform, the walk cycle and the jump.
void MovePlayer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kPlayerX] += 6 * app.m_AnalogueX;
  if (app.m_AnalogueX > 0.2f) v[kFacing] = -1;
  if (app.m_AnalogueX < -0.2f) v[kFacing] = 1;

  v[kPlayerY] += v[kVelY];
  v[kVelY] = std::min(v[kVelY] + 0.5f, 8.0f);

  // Feet within the top 20 units of a platform cell, not rising: stand on it.
  const float x = v[kPlayerX], y = v[kPlayerY];
  const int column = static_cast<int>(std::trunc((x + 32) / kCell));
  const int row = static_cast<int>(std::trunc((y + kStandOffset) / kCell));
  const float f = std::fmod(y + kStandOffset, static_cast<float>(kCell));
  if (x > -32 && column <= kCols - 1 && std::trunc(f) <= 19 && HasPlatform(app, column, row) &&
      v[kVelY] > -0.25f) {
    v[kPlayerY] = kCell * row - kStandOffset;
    v[kVelY] = 0;
    v[kGroundTimer] = 2;
  } else {
    v[kGroundTimer] -= 1;
  }

  const float ax = std::fabs(app.m_AnalogueX);
  if (ax < 0.3f) v[kWalkPhase] = 0;
  if (ax > 0.29f) v[kWalkPhase] += Rnd(12, 18);

  // A jump may start up to two updates after walking off an edge.
  if (app.m_Fire != 0 && v[kActionLatch] == 0 && v[kGroundTimer] > 0) {
    v[kActionLatch] = 1;
    v[kVelY] = -10;
  }
  if (app.m_Fire == 0 && std::fabs(app.m_AnalogueY) < 0.5f) v[kActionLatch] = 0;
}

void DrawScaffold(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  app.p_SetSize(2);
  for (int r = 0; r < kRows; r++) {
    const float sy = kCell * r - app.m_CamY;
    if (sy <= -64 || sy >= H + 64) continue;
    for (int c = 0; c < kCols; c++) {
      const float sx = kCell * c - app.m_CamX;
      if (sx <= -128 || sx >= W + 128) continue;
      const float pole = app.m_Store[GridCell(c, r) + kPole];
      const float platform = app.m_Store[GridCell(c, r) + kPlatform];
      if (pole != 0) app.p_DrawGfx(sx, sy, static_cast<int>(pole));
      if (platform != 0) app.p_DrawGfx(sx, sy, static_cast<int>(platform));
    }
  }
}

// Carried items ride beside the player; a lying item in reach is picked up with up or down.
void Items(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float px = v[kPlayerX], py = v[kPlayerY];
  app.p_SetSize(1);
  const int last = std::clamp(static_cast<int>(v[kLastItem]), kFirstItem - 1, kLastItemRecord);
  for (int i = kFirstItem; i <= last; i++) {
    const int r = 10 * i;
    if (o[r + kCarried] == kInFirstHand) {
      o[r + kX] = px - 24;
      o[r + kY] = py - 16;
    } else if (o[r + kCarried] == kInSecondHand) {
      o[r + kX] = px + 24;
      o[r + kY] = py - 16;
    }
    const float sx = o[r + kX] - app.m_CamX, sy = o[r + kY] - app.m_CamY;
    if (sx <= -128 || sx >= W + 128 || sy <= -128 || sy >= H + 128) continue;
    app.p_DrawGfx(sx, sy, static_cast<int>(o[r + kItemGfx]));

    if (o[r + kCarried] != kLying || v[kActionLatch] != 0 || std::fabs(app.m_AnalogueY) <= 0.5f) continue;
    if (!Near(o[r + kX], o[r + kY], px, py, 24, 64)) continue;
    // The older item goes down where the new one lay.
    const int second = static_cast<int>(v[kSecondHand]);
    if (second > 0) {
      o[10 * second + kCarried] = kLying;
      o[10 * second + kX] = o[r + kX];
      o[10 * second + kY] = o[r + kY];
    }
    const int first = static_cast<int>(v[kFirstHand]);
    if (first > 0) o[10 * first + kCarried] = kInSecondHand;
    v[kSecondHand] = static_cast<float>(first);
    v[kFirstHand] = static_cast<float>(i);
    o[r + kCarried] = kInFirstHand;
    v[kActionLatch] = 1;
    app.p_PlaySFX(sPickUp, 1, 1, 0);
  }
}

float HandColour(const c_MyApp& app, int hand) {
  const int item = static_cast<int>(app.m_GameVar[hand]);
  if (item <= 0) return -1;
  return app.m_Obj[10 * item + kItemGfx] - gItemBase;
}

// Each egg grows its bubble while the player is near and takes a matching pair of items.
void Residents(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const float px = v[kPlayerX], py = v[kPlayerY];
  for (int e = kFirstResident; e <= kLastResident; e++) {
    const int r = 10 * e;
    app.p_DrawEgg(o[r + kX], o[r + kY], e, 0, 0, 0);

    float& s = o[r + kBubble];
    s = std::max(s - 1, 0.0f);
    if (Near(px, py, o[r + kX], o[r + kY], 96, 96)) s += 2;
    if (o[r + kServed] == 1) s = 0;
    s = std::min(s, 16.0f);

    const float c1 = HandColour(app, kFirstHand), c2 = HandColour(app, kSecondHand);
    const bool hasFirst = c1 == o[r + kWish1] || c2 == o[r + kWish1];
    const bool hasSecond = c1 == o[r + kWish2] || c2 == o[r + kWish2];
    if (Near(px, py, o[r + kX], o[r + kY], 64, 64) && hasFirst && hasSecond) {
      for (int hand : {kFirstHand, kSecondHand}) {
        const int item = static_cast<int>(v[hand]);
        o[10 * item + kCarried] = kLying;
        o[10 * item + kX] = kGone;
        v[hand] = 0;
      }
      app.p_PlaySFX(sHandedOver, 1, 1, 0);
      app.m_Score = static_cast<int>(std::trunc(app.m_Score + v[kClock] / 60));
      o[r + kGot1] = o[r + kWish1];
      o[r + kGot2] = o[r + kWish2];
    }

    if (s <= 0) continue;
    const float sx = o[r + kX] - app.m_CamX, sy = o[r + kY] - app.m_CamY;
    app.p_ResetDraw();
    app.p_SetSize(0.15f * s);
    app.p_DrawGfx(sx - 3.6f * s, sy - 2.4f * s, gBubbleLeft);
    app.p_DrawGfx(sx + 3.6f * s, sy - 2.4f * s, gBubbleRight);
    if (s == 16) {
      app.p_SetSize(1);
      app.p_DrawGfx(sx - 57.6f, sy - 54.4f, static_cast<int>(gItemBase + o[r + kWish1]));
      app.p_DrawGfx(sx + 57.6f, sy - 54.4f, static_cast<int>(gItemBase + o[r + kWish2]));
    }
  }
}

// One warning a second over the last ten; the game ends as the clock goes below zero.
int Clock(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kClock] -= 1;
  const int s = static_cast<int>(std::floor(v[kClock] / 60));
  while (v[kWarning] >= 0 && v[kWarning] + 1 > s) {
    if (v[kWarning] > 5) {
      app.p_PlaySFX(sTick, 1, 1, 0);
      v[kWarning] -= 1;
    } else if (v[kWarning] >= 1) {
      app.p_PlaySFX(sLastSeconds, 1, 1, 0);
      v[kWarning] -= 1;
    } else {
      app.p_PlaySFX(sTimeUp, 1, 1, 0);
      v[kWarning] = -1;
    }
  }
  if (v[kClock] < 0) {
    v[kClock] = 0;
    app.m_GameOver = 1;
  }
  return s;
}

}  // namespace

int c_MyApp::p_Game_Egg() {
  Begin(*this);
  MovePlayer(*this);
  DrawScaffold(*this);
  Items(*this);
  Residents(*this);

  // The player tilts while in the air.
  float tilt = std::min(8 * m_GameVar[kGroundTimer], 0.0f);
  if (m_GameVar[kFacing] < 0) tilt = -tilt;
  p_DrawEgg(m_GameVar[kPlayerX], m_GameVar[kPlayerY], kPlayerRecord, m_GameVar[kWalkPhase], tilt, 0);

  p_DoParticles(1);
  const int seconds = Clock(*this);

  p_ResetDraw();
  p_SetSize(2);
  p_Text(bb_Zandrolux_jscrw - 16, 16, "Time " + p_rstr(std::max(seconds, 0), 3, "0"), 2, 0);

  if (m_GameVar[kPlayerY] > kFallLimit) m_GameOver = 1;
  p_ScoreDisplay(0);
  return 0;
}
