// Game U, planet shield: blobs leak out of the planet in the middle of the arena and drift away;
// each one that gets off the screen drains the shield by what is left of it. Fly the ship with
// rotate-and-thrust controls and shoot the blobs down, four hits each. Shots that reach the
// planet and scraping the arena wall drain the shield too. Touching the planet or a blob, or an
// empty shield, ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kShipX = 1, kShipY = 2, kTargetX = 3, kTargetY = 4, kHeading = 5, kCooldown = 8,
              kNextCooldown = 9, kSpawnTimer = 95, kSpawnDelay = 96, kShownShield = 98, kShield = 99;

// Object records: blobs 0..49, shots 50..200.
constexpr int kLastBlob = 49, kLastShot = 200, kLastObject = 200;
constexpr int kKind = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kSize = 9;
constexpr float kBlob = 1, kShot = 2;
constexpr float kBlobSize = 16, kHitShrink = 4;

constexpr float kPlanetGlow = 70, kPlanetRadius = 64, kBlobBirthRadius = 48;
constexpr float kWall = 8;

// Graphics, images and sounds.
constexpr int gShip = 152, kImgHeart = 50;
constexpr int sPlanetHitA = 3, sPlanetHitB = 4, sBurstFirst = 7, sBurstLast = 9, sCrashA = 7, sCrashB = 8,
              sCrashC = 9, sScrape = 10, sShot = 11, sHurt = 12;

struct Centre {
  float x, y;
};

Centre Planet() {
  return {bb_Zandrolux_jscrw / 2, bb_Zandrolux_jscrh / 2};
}

float Distance(float ax, float ay, float bx, float by) {
  return maths::Hypot(ax - bx, ay - by);
}

// One of the burst sounds, pitched at random within lo..hi.
void Burst(c_MyApp& app, float lo, float hi) {
  const int n = static_cast<int>(app.p_Rand(sBurstFirst, sBurstLast));
  const float rate = Rnd(lo, hi);
  app.p_PlaySFX(n, rate, 1, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_U2() {
  p_FreshGame();
  auto& v = m_GameVar;
  const float H = bb_Zandrolux_jscrh;
  v[kShipX] = v[kTargetX] = 100;
  v[kShipY] = v[kTargetY] = H - 100;
  v[kHeading] = 0;
  v[kCooldown] = 512;  // a fire button held from the menu shoots only after it is let go
  v[kNextCooldown] = 0;
  v[kSpawnTimer] = 240;
  v[kSpawnDelay] = 150;
  v[kShield] = 99;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

// The ship blows up; touching the planet or a blob adds a heavier crunch.
void Crash(c_MyApp& app, bool hitSomething) {
  const float x = app.m_GameVar[kShipX], y = app.m_GameVar[kShipY];
  app.m_GameOver = 1;
  app.p_PlaySFX(sHurt, 1, 1, 0);
  for (int i = 0; i < 101; i++) {
    const int colour = static_cast<int>(app.p_Rand(1, 9));
    const float angle = Rnd(0, 360);
    const float speed = Rnd(2, 12);
    app.p_ThrowParticle(x, y, 1, colour, angle, speed);
  }
  if (!hitSomething) return;
  const float rateC = Rnd(0.7f, 0.9f);
  app.p_PlaySFX(sCrashC, rateC, 1, 0);
  const float rateA = Rnd(0.6f, 0.8f);
  app.p_PlaySFX(sCrashA, rateA, 1, 0);
  const float rateB = Rnd(0.5f, 0.7f);
  app.p_PlaySFX(sCrashB, rateB, 1, 0);
}

void Arena(c_MyApp& app) {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const Centre c = Planet();
  app.p_SetCol(100, 150, 255, 0.4f);
  app.p_Oval(c.x, c.y, kPlanetGlow, kPlanetGlow);
  app.p_SetCol(180, 220, 255, 1);
  app.p_Oval(c.x, c.y, kPlanetRadius, kPlanetRadius);
  app.p_SetCol(0, 40, 80);
  app.p_Rect(4, 4, W - 8, 4);
  app.p_Rect(4, 4, 4, H - 8);
  app.p_Rect(4, H - 8, W - 8, 4);
  app.p_Rect(W - 8, 4, 4, H - 8);
}

// Pushing up drives the target ahead along the heading; the ship glides after it.
void ShipControl(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  if (app.m_AnalogueY < -0.3f && app.m_GameOver == 0) {
    const float a = v[kHeading] / kDegPerRad;
    const float push = 3 * std::fabs(app.m_AnalogueY);
    v[kTargetX] += push * maths::Sin(a);
    v[kTargetY] -= push * maths::Cos(a);
  }
  v[kHeading] += 4 * app.m_AnalogueX;
  v[kShipX] += (v[kTargetX] - v[kShipX]) / 32;
  v[kShipY] += (v[kTargetY] - v[kShipY]) / 32;

  // Each wall the ship scrapes holds it back and costs shield.
  const struct {
    int pos, target;
    bool low;
    float limit;
  } walls[] = {{kShipX, kTargetX, true, kWall},
               {kShipY, kTargetY, true, kWall},
               {kShipX, kTargetX, false, W - kWall},
               {kShipY, kTargetY, false, H - kWall}};
  for (const auto& w : walls) {
    if (w.low ? v[w.pos] >= w.limit : v[w.pos] <= w.limit) continue;
    v[w.pos] = v[w.target] = w.limit;
    v[kShield] -= 2;
    const float rate = Rnd(0.7f, 0.9f);
    app.p_PlaySFX(sScrape, rate, 0.5f, 0);
  }
}

// Held fire repeats ever more slowly; letting go resets the rate.
void Shoot(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const int r = app.p_FreeObjB(kLastShot);
  v[kCooldown] -= 1;
  if (app.m_Fire == 0) {
    v[kCooldown] = 0;
    v[kNextCooldown] = 6;
    return;
  }
  if (r < 0 || v[kCooldown] >= 1 || app.m_GameOver != 0) return;
  v[kCooldown] = v[kNextCooldown];
  v[kNextCooldown] += 1;
  const float rate = Rnd(1.3f, 2.0f);
  app.p_PlaySFX(sShot, rate, 0.15f, 0);
  const float a = v[kHeading] / kDegPerRad;
  o[r + kKind] = kShot;
  o[r + kX] = v[kShipX];
  o[r + kY] = v[kShipY];
  o[r + kVX] = 4 * maths::Sin(a);
  o[r + kVY] = -4 * maths::Cos(a);
}

// The ship is drawn in its own light colours: left in the wall's navy it would vanish into
// the black of space.
void DrawShip(c_MyApp& app) {
  if (app.m_GameOver == 0) {
    app.p_SetCol(255, 255, 255);
    app.p_SetSize(0.5f);
    app.p_SetRot(app.m_GameVar[kHeading]);  // draw rotation -heading
    app.p_DrawGfx(app.m_GameVar[kShipX], app.m_GameVar[kShipY], gShip);
  }
  app.p_ResetDraw();
}

// Blobs seep out of the planet's left or right side, ever more often.
void SpawnBlob(c_MyApp& app) {
  auto& v = app.m_GameVar;
  auto& o = app.m_Obj;
  const int r = app.p_FreeObj(kLastBlob);
  v[kSpawnTimer] -= 1;
  if (v[kSpawnTimer] >= 0 || r < 0 || !(Rnd(0, 60) < 2)) return;
  const float wait = app.p_Rand(10, 40);
  v[kSpawnTimer] = wait + v[kSpawnDelay];
  v[kSpawnDelay] = std::max(v[kSpawnDelay] - 2, 40.0f);
  float a = std::trunc(Rnd(60, 120));
  if (Rnd(0, 2) < 1) a += 180;
  const float dx = maths::SinDeg(a), dy = -maths::CosDeg(a);
  const float speed = Rnd(0.25f, 0.7f);
  const Centre c = Planet();
  o[r + kKind] = kBlob;
  o[r + kX] = c.x + kBlobBirthRadius * dx;
  o[r + kY] = c.y + kBlobBirthRadius * dy;
  o[r + kVX] = dx * speed;
  o[r + kVY] = dy * speed;
  o[r + kSize] = kBlobSize;
}

void BlobEscapes(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  o[r + kKind] = 0;
  // The splash sprays back into the arena from where the blob left it.
  const float back = maths::ATan2(-o[r + kVX], o[r + kVY]) * kDegPerRad;
  for (int i = 0; i < 101; i++) {
    const float spread = std::floor(Rnd(-30, 30.99f));
    const float speed = Rnd(3, 7);
    app.p_ThrowParticle(o[r + kX], o[r + kY], 1, 5, back + spread, speed);
  }
  app.m_GameVar[kShield] -= o[r + kSize];
  app.p_PlaySFX(sHurt, 1, 1, 0);
  Burst(app, 0.6f, 0.9f);
}

void BlobBursts(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  o[r + kKind] = 0;
  const float b = app.p_Rand(0, 359);
  for (int j = 0; j < 8; j++) {
    const float a = b + 45.0f * static_cast<float>(j);
    const float s1 = Rnd(0.9f, 1.1f);
    app.p_ThrowParticle(o[r + kX], o[r + kY], 1, 5, a, s1);
    const float s2 = Rnd(1.8f, 2.2f);
    app.p_ThrowParticle(o[r + kX], o[r + kY], 1, 5, a + 15, s2);
    const float s3 = Rnd(2.7f, 3.3f);
    app.p_ThrowParticle(o[r + kX], o[r + kY], 1, 5, a + 30, s3);
  }
  app.p_Gimme(10, o[r + kX], o[r + kY]);
  Burst(app, 0.6f, 0.9f);
}

void MoveBlob(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const float radius = o[r + kSize] / 2 + 4;
  app.p_SetCol(180, 220, 255);
  app.p_Oval(o[r + kX], o[r + kY], radius, radius);
  o[r + kX] += o[r + kVX];
  o[r + kY] += o[r + kVY];
  if (Distance(o[r + kX], o[r + kY], app.m_GameVar[kShipX], app.m_GameVar[kShipY]) < 12 &&
      app.m_GameOver == 0)
    Crash(app, true);
  if (o[r + kX] < -64 || o[r + kX] > W + 64 || o[r + kY] < -64 || o[r + kY] > H + 64) {
    BlobEscapes(app, r);
    return;
  }
  if (o[r + kSize] < 1) BlobBursts(app, r);
}

void MoveShot(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  const Centre c = Planet();
  o[r + kX] += o[r + kVX];
  o[r + kY] += o[r + kVY];
  app.p_SetCol(255, 150, 80);
  app.p_Oval(o[r + kX], o[r + kY], 2, 2);
  if (o[r + kX] < -128 || o[r + kX] > W + 128 || o[r + kY] < -128 || o[r + kY] > H + 128) o[r + kKind] = 0;
  if (Distance(o[r + kX], o[r + kY], c.x, c.y) < kPlanetRadius) {
    o[r + kKind] = 0;
    app.m_GameVar[kShield] -= 1;
    const int n = static_cast<int>(app.p_Rand(sPlanetHitA, sPlanetHitB));
    const float rate = Rnd(1.3f, 1.6f);
    app.p_PlaySFX(n, rate, 1, 0);
    Burst(app, 0.6f, 0.9f);
  }
  // A shot chips at every blob it overlaps.
  for (int b = 0; b <= kLastBlob; b++) {
    const int q = 10 * b;
    if (o[q + kKind] != kBlob) continue;
    if (Distance(o[r + kX], o[r + kY], o[q + kX], o[q + kY]) >= o[q + kSize] + 5) continue;
    for (int i = 0; i < 4; i++) {
      const float angle = Rnd(0, 360);
      const float speed = Rnd(1, 3);
      app.p_ThrowParticle(o[r + kX], o[r + kY], 1, 5, angle, speed);
    }
    app.m_Score += 1;
    o[r + kKind] = 0;
    o[q + kSize] -= kHitShrink;
    Burst(app, 1.3f, 1.8f);
  }
}

// The heart holds the shield's number; under it the word SHIELD and a bar of what is left. What a
// blob or a scrape takes off shows red on the bar and drains away, and the heart flashes red.
void ShieldDisplay(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float W = bb_Zandrolux_jscrw;
  const int shield = app.m_GameOver != 0 ? 0 : static_cast<int>(v[kShield]);
  const float left = std::clamp(static_cast<float>(shield), 0.0f, 99.0f);
  // Only the picture reads this: the red part of the bar, easing down to what is left.
  if (v[kShownShield] < left + 0.5f) v[kShownShield] = left;
  const bool draining = v[kShownShield] > left;
  if (draining) v[kShownShield] = std::max(left, v[kShownShield] - std::max(0.4f, (v[kShownShield] - left) / 12));

  app.p_SetSize(3);
  app.p_Alpha(0.5f);
  if (draining) app.p_SetCol(255, 90, 90);
  app.p_DrawImg(kImgHeart, W - 48, 24, 0);
  app.p_SetCol(255, 255, 255);
  app.p_Alpha(1);
  app.p_Text(W - 48, 24, app.p_rstr(shield, 2, "0"), 1, 1);
  app.p_ResetDraw();

  const float barX = W - 88, barY = 58, barW = 80;
  app.p_SetCol(180, 220, 255, 0.9f);
  app.p_Text(W - 48, 50, "SHIELD", 1, 1);
  app.p_SetCol(0, 0, 0, 0.6f);
  app.p_Rect(barX - 1, barY - 1, barW + 2, 7);
  app.p_SetCol(255, 60, 60, 0.9f);
  app.p_Rect(barX, barY, barW * v[kShownShield] / 99, 5);
  app.p_SetCol(100, 200, 255, 0.9f);
  app.p_Rect(barX, barY, barW * left / 99, 5);
  app.p_ResetDraw();
}

}  // namespace

int c_MyApp::p_Game_U2() {
  m_BgTargetR = m_BgTargetG = m_BgTargetB = 0;
  p_DoBG();
  p_ResetDraw();
  const games::CameraStep drift = games::EaseCamera(*this);
  p_DoStars(0.5f, drift.y);
  p_AnalogueControl(1);

  Arena(*this);
  ShipControl(*this);
  const Centre c = Planet();
  if (Distance(m_GameVar[kShipX], m_GameVar[kShipY], c.x, c.y) < kPlanetGlow && m_GameOver == 0)
    Crash(*this, true);
  Shoot(*this);
  DrawShip(*this);
  p_DoParticles(1);

  SpawnBlob(*this);
  for (int i = 0; i <= kLastObject; i++) {
    const int r = 10 * i;
    if (m_Obj[r + kKind] == kBlob) MoveBlob(*this, r);
    if (m_Obj[r + kKind] == kShot) MoveShot(*this, r);
  }
  p_ResetDraw();

  if (std::floor(m_GameVar[kShield]) < 1 && m_GameOver == 0) Crash(*this, false);
  ShieldDisplay(*this);
  p_ScoreDisplay(0);
  return 0;
}
