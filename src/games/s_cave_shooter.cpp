// Game S, cave shooter: a long sea serpent swims near the left edge of an undersea cave that
// scrolls past ever faster. Steer up and down through the winding channels and hold fire to spit
// bubbles at the creatures drifting and crawling toward you: 5 for a floater, 10 for a crawler.
// Holding fire shoots ever more slowly; let go now and then. Rock or a creature ends the swim.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kScroll = 1, kHeadY = 2, kSteer = 3, kSpeed = 7, kShotCool = 8, kNextShotCool = 18,
              kFirstChannel = 53, kLastChannel = 57, kDeathTimer = 95, kTailX = 100, kTailY = 200,
              kWavePhase = 300;
constexpr int kSegments = 99;  // tail segments 0..98; entry 99 is the head

// The cave in m_Store: 30 columns by 11 rows of 32-unit blocks.
constexpr int kCols = 30, kRows = 11;
constexpr int kBlockKind = 0, kBlockTurn = 5;
constexpr float kWater = 0, kRockA = 1, kRockB = 2, kOutside = 99;

// Objects in m_Obj, records 0..250.
constexpr int kLastObject = 250, kLastCreature = 100;
constexpr int kKind = 0, kX = 1, kY = 2, kVelX = 3, kVelY = 4;
constexpr float kFloater = 1, kCrawler = 2, kShot = 99;

constexpr float kHeadX = 32;
constexpr float kStartSpeed = 2, kTopSpeed = 5;

// Graphics.
constexpr int gCreatureBase = 15, gRockBase = 17, gHead = 20, gTailSegment = 21;

// Sounds.
constexpr int sBurst = 7, sCreatureHitFirst = 8, sCreatureHitLast = 9, sHurt = 12, sSpit = 16;

int Block(int c, int r) {
  return 10 * c + 500 * r;
}
float CaveTop() {
  return bb_Zandrolux_jscrh / 2 - 160;
}
bool IsRock(int kind) {
  return kind == kRockA || kind == kRockB;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] The cave
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Space() {
  p_FreshGame();
  auto& v = m_GameVar;
  const float H = bb_Zandrolux_jscrh;
  v[kScroll] = 64;
  v[kHeadY] = H / 2;
  v[kSteer] = 0;
  v[kSpeed] = kStartSpeed;
  v[kShotCool] = 0;
  v[kNextShotCool] = 6;
  for (int i = kFirstChannel; i <= kLastChannel; i++) v[i] = static_cast<float>(6 + 2 * (i - kFirstChannel));
  v[kDeathTimer] = 0;
  // The tail is left where the reset put it, in the top left corner: it grows out of the head one
  // segment per update while the part not yet reached slips away off the left edge.

  // The first columns: rock everywhere but the channels, three half-rows high each.
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int b = Block(c, r);
      m_Store[b + kBlockKind] = std::floor(Rnd(1, 2.99f));
      m_Store[b + kBlockTurn] = 90 * std::floor(Rnd(0, 3.99f));
      for (int i = kFirstChannel; i <= kLastChannel; i++)
        if (2 * r - 1 <= v[i] && v[i] <= 2 * r + 1) m_Store[b + kBlockKind] = kWater;
    }
  return 0;
}

int c_MyApp::p_Space_NextRow() {
  auto& v = m_GameVar;
  for (int c = 1; c < kCols; c++)
    for (int r = 0; r < kRows; r++)
      for (int s = 0; s < 10; s++) m_Store[Block(c - 1, r) + s] = m_Store[Block(c, r) + s];

  // The new column on the right: rock, with the channels cut through it a little wider than at
  // the start, and now and then a creature swimming in one of them.
  const int c = kCols - 1;
  for (int r = 0; r < kRows; r++) {
    const int b = Block(c, r);
    m_Store[b + kBlockKind] = p_Rand(1, 2);
    m_Store[b + kBlockTurn] = 90 * p_Rand(0, 3);
    for (int i = kFirstChannel; i <= kLastChannel; i++) {
      if (!(2 * r - 2 <= v[i] && v[i] <= 2 * r + 2)) continue;
      m_Store[b + kBlockKind] = kWater;
      const float chance = Rnd(0, 40);
      if (chance >= 1) continue;
      const int o = p_FreeObj(kLastCreature);
      if (o < 0) continue;
      m_Obj[o + kKind] = p_Rand(1, 2);
      m_Obj[o + kX] = 32.0f * c + v[kScroll];
      m_Obj[o + kY] = 32.0f * r + CaveTop();
      m_Obj[o + kVelX] = -Rnd(0.3f, 1.5f);
      m_Obj[o + kVelY] = 0;
    }
  }
  for (int i = kFirstChannel; i <= kLastChannel; i++) v[i] = std::clamp(v[i] + p_Rand(-1, 1), 2.0f, 18.0f);
  return 0;
}

int c_MyApp::p_Space_At(float x, float y) {
  const int r = static_cast<int>((y + 12 - CaveTop()) / 32);
  const int c = static_cast<int>((x - m_GameVar[kScroll]) / 32);
  if (r < 0 || r >= kRows || c < 0 || c >= kCols) return static_cast<int>(kOutside);
  return static_cast<int>(m_Store[Block(c, r) + kBlockKind]);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void StartDying(c_MyApp& app) {
  if (app.m_GameVar[kDeathTimer] == 0) app.m_GameVar[kDeathTimer] = 1;
}

// The serpent bursts into three rings of bubbles, the cave slows down, and half a second later
// the game is over.
void Dying(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kDeathTimer] <= 0) return;
  if (v[kDeathTimer] == 1) {
    const float lo[3] = {0.75f, 2.75f, 5.75f}, hi[3] = {1.5f, 3.5f, 6.5f};
    const int colour[3] = {9, 5, 6};
    for (int ring = 0; ring < 3; ring++)
      for (int j = 0; j < 16; j++) {
        const float speed = Rnd(lo[ring], hi[ring]);
        app.p_ThrowParticle(kHeadX, v[kHeadY], 1, colour[ring], 22.5f * j, speed);
      }
    app.p_PlaySFX(sBurst, 1, 1);
  }
  v[kSpeed] = std::max(0.9f * v[kSpeed], 0.5f);
  v[kDeathTimer] += 1;
  if (v[kDeathTimer] == 10) app.p_PlaySFX(sHurt, 1, 1);
  if (v[kDeathTimer] > 30) app.m_GameOver = 1;
}

void Scroll(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kSpeed] = std::min(v[kSpeed] + 0.005f, kTopSpeed);
  v[kScroll] -= v[kSpeed];
  if (v[kScroll] < -128) {
    v[kScroll] += 32;
    app.p_Space_NextRow();
  }
}

void DrawCave(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float top = CaveTop();
  for (int c = 0; c < kCols; c++)
    for (int r = 0; r < kRows; r++) {
      const int b = Block(c, r);
      const float kind = app.m_Store[b + kBlockKind];
      if (kind <= 0) continue;
      const float x = 32.0f * c + v[kScroll], y = 32.0f * r + top;
      app.p_SetRot(app.m_Store[b + kBlockTurn]);
      app.p_DrawGfx(x, y, gRockBase + static_cast<int>(kind));
      if (std::fabs(x - kHeadX) < 16 && std::fabs(y - v[kHeadY]) < 16) StartDying(app);
    }
  // The last block's quarter turn stays with the cave: the tail's segments are drawn square.
  app.p_SetRot(0);
}

void Steer(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float H = bb_Zandrolux_jscrh;
  v[kSteer] -= (v[kSteer] - app.m_AnalogueY) / 12;
  v[kHeadY] = std::clamp(v[kHeadY] + 6 * v[kSteer], H / 2 - 163.2f, H / 2 + 163.2f);
}

// Each segment follows the one in front a step later, so the head's path runs down the tail.
void Tail(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kTailX + kSegments] = kHeadX;
  v[kTailY + kSegments] = v[kHeadY];
  const float wobble = 0.3f * maths::SinDeg(v[kWavePhase]);
  for (int k = 0; k < kSegments; k++) {
    if (v[kDeathTimer] == 0) {
      v[kTailX + k] = v[kTailX + k + 1] - 1.5f;
      float y = v[kTailY + k + 1];
      if (k < kSegments - 2) y = std::clamp(y, v[kTailY + k + 2] - 2, v[kTailY + k + 2] + 2);
      v[kTailY + k] = y + wobble;
    } else {
      v[kTailX + k] -= Rnd(0.2f, 1.3f);
      v[kTailY + k] += Rnd(-1, 1);
    }
    if (k % 4 == 3) app.p_DrawGfx(v[kTailX + k], v[kTailY + k], gTailSegment);
  }
  v[kWavePhase] = std::fmod(v[kWavePhase] + Rnd(5, 8), 360.0f);
}

// Held fire shoots ever more slowly; letting go resets the pace.
void Shoot(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (v[kShotCool] > 0) v[kShotCool] -= 1;
  if (app.m_Fire == 0) {
    v[kShotCool] = 0;
    v[kNextShotCool] = 8;
    return;
  }
  if (v[kShotCool] >= 1 || v[kDeathTimer] != 0) return;
  const int o = app.p_FreeObj(kLastObject);
  if (o < 0) return;
  app.m_Obj[o + kKind] = kShot;
  app.m_Obj[o + kX] = kHeadX;
  app.m_Obj[o + kY] = v[kHeadY];
  app.m_Obj[o + kVelX] = 10;
  app.m_Obj[o + kVelY] = 0;
  const float rate = Rnd(0.5f, 1.8f);
  app.p_PlaySFX(sSpit, rate, 0.3f);
  v[kShotCool] = v[kNextShotCool];
  v[kNextShotCool] += 1.3f;
}

// A floater drifts ever faster upward and now and then drops back, turning away from rock above
// or below; a crawler edges away from rock above or below it when there is water to go to.
void SwimCreature(c_MyApp& app, int o) {
  auto& ob = app.m_Obj;
  const float x = ob[o + kX];
  if (ob[o + kKind] == kFloater) {
    ob[o + kVelY] -= Rnd(0.03f, 0.06f);
    if (ob[o + kVelY] < -1) {
      const float chance = Rnd(0, 4);
      if (chance < 1) ob[o + kVelY] = Rnd(0.8f, 1.5f);
    }
    const float y = ob[o + kY];
    if (IsRock(app.p_Space_At(x, y - 4)) && app.p_Space_At(x, y + 16) == kWater && ob[o + kVelY] < 0)
      ob[o + kVelY] = Rnd(0.8f, 1.5f);
    if (IsRock(app.p_Space_At(x, y + 4)) && app.p_Space_At(x, y - 16) == kWater && ob[o + kVelY] > 0)
      ob[o + kVelY] = -Rnd(0.4f, 0.8f);
  } else if (ob[o + kKind] == kCrawler) {
    const float y = ob[o + kY];
    if (IsRock(app.p_Space_At(x, y - 4)) && app.p_Space_At(x, y + 16) == kWater)
      ob[o + kY] += 1;
    else if (IsRock(app.p_Space_At(x, y + 4)) && app.p_Space_At(x, y - 16) == kWater)
      ob[o + kY] -= 1;
  }
}

bool CreatureShot(c_MyApp& app, int o) {
  auto& ob = app.m_Obj;
  const float x = ob[o + kX], y = ob[o + kY];
  for (int s = 0; s <= kLastObject; s++) {
    const int q = 10 * s;
    if (ob[q + kKind] != kShot || std::fabs(ob[q + kX] - x) >= 16 || std::fabs(ob[q + kY] - y) >= 12)
      continue;
    const int kind = static_cast<int>(ob[o + kKind]);
    app.p_Gimme(5 * kind, x, y);
    const int sound = static_cast<int>(app.p_Rand(sCreatureHitFirst, sCreatureHitLast));
    const float rate = Rnd(0.8f, 1.3f);
    app.p_PlaySFX(sound, rate);
    for (int j = 0; j < 16; j++) {
      const int pk = static_cast<int>(std::floor(Rnd(1, 2.99f)));
      const int colour = static_cast<int>(std::floor(Rnd(4, 6.99f)));
      const float speed = Rnd(0.75f, 1.5f);
      app.p_ThrowParticle(x, y, pk, colour, 22.5f * j, speed);
    }
    ob[o + kKind] = 0;
    return true;
  }
  return false;
}

bool LeftTheScreen(const c_MyApp& app, int o) {
  const auto& ob = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float x = ob[o + kX], y = ob[o + kY], vx = ob[o + kVelX], vy = ob[o + kVelY];
  return (x < -128 && vx <= 0) || (x > W + 128 && vx >= 0) || (y < -128 && vy <= 0) ||
         (y > H + 128 && vy >= 0);
}

void Objects(c_MyApp& app) {
  auto& ob = app.m_Obj;
  auto& v = app.m_GameVar;
  for (int i = 0; i <= kLastObject; i++) {
    const int o = 10 * i;
    const float kind = ob[o + kKind];
    if (!(kind > 0)) continue;
    ob[o + kX] += ob[o + kVelX] - v[kSpeed];
    ob[o + kY] += ob[o + kVelY];

    if (kind == kFloater || kind == kCrawler) {
      SwimCreature(app, o);
      app.p_SetCol(255, 255, 255);
      app.p_DrawGfx(ob[o + kX], ob[o + kY], gCreatureBase + static_cast<int>(kind));
      if (CreatureShot(app, o)) continue;
    }
    if (kind < 90 && std::fabs(ob[o + kX] - kHeadX) < 16 && std::fabs(ob[o + kY] - v[kHeadY]) < 16)
      StartDying(app);
    if (kind == kShot) {
      app.p_SetCol(100, 180, 255, 0.5f);
      app.p_Oval(ob[o + kX], ob[o + kY], 4, 4);
      app.p_Oval(ob[o + kX], ob[o + kY], 7, 7);
      // A creature drawn after a bubble stays solid white rather than taking the bubble's faint tint.
      app.p_ResetDraw();
    }
    if (LeftTheScreen(app, o)) {
      ob[o + kKind] = 0;
      continue;
    }
    // A bubble bursts on rock or at the edge of the cave.
    if (kind == kShot && app.p_Space_At(ob[o + kX], ob[o + kY]) != kWater) {
      for (int j = 0; j < 8; j++) {
        const int pk = static_cast<int>(std::floor(Rnd(1, 2.99f)));
        const int colour = static_cast<int>(std::floor(Rnd(1, 8.99f)));
        const float angle = Rnd(0, 360);
        const float speed = Rnd(2, 6);
        app.p_ThrowParticle(ob[o + kX], ob[o + kY], pk, colour, angle, speed);
      }
      ob[o + kKind] = 0;
    }
  }
}

}  // namespace

int c_MyApp::p_Game_Space() {
  auto& v = m_GameVar;
  m_BgTargetR = 0;
  m_BgTargetG = 20;
  m_BgTargetB = 50;
  p_DoBG();
  Dying(*this);
  p_ResetDraw();
  p_DoStars(-0.75f * v[kSpeed], 0);

  Scroll(*this);
  DrawCave(*this);
  p_AnalogueControl(1);
  Steer(*this);
  Tail(*this);
  if (v[kDeathTimer] == 0) {
    p_SetRot(32 * v[kSteer]);  // the nose dips as the serpent dives
    p_DrawGfx(kHeadX, v[kHeadY], gHead);
    p_SetRot(0);  // the creatures swim level, not dipping with the head
  }
  Shoot(*this);
  Objects(*this);

  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
