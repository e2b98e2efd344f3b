// Game V, swirl shooter: a whirlpool turns in the middle of the screen. Foes come in from the top
// and the left, circle it while being drawn slowly inward, and fire to the left. Ride the left
// edge up and down and hold fire to shoot right: 10 points a foe. A hit costs a life and leaves
// the ship blinking and unable to fire for two seconds; the fourth hit ends the game.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kShipX = 1, kShipY = 2, kShotCool = 8, kNextShotCool = 9, kShield = 98, kLives = 99,
              kSpawnTimer = 300, kSpawnInterval = 301;

// Objects in m_Obj, records 0..250; new ones only ever go in 0..100.
constexpr int kLastObject = 250, kLastNew = 100;
constexpr int kKind = 0, kX = 1, kY = 2, kSpin = 3, kVelX = 3, kVelY = 4, kFireTimer = 8;
constexpr float kFirstFoe = 1, kLastFoe = 4, kShot = 11, kBullet = 13, kFirstProjectile = 11,
                kLastProjectile = 19;

constexpr float kStartShield = 60, kHitShield = 120, kStartLives = 3, kStartInterval = 60, kMinInterval = 20;

// Graphics and image slots.
constexpr int gShip = 160, gFoeBase = 160;
constexpr int kImgSwirl = 99;

// Sounds.
constexpr int sShoot = 3, sWarning = 4, sHit = 7, sFoeDownFirst = 8, sFoeDownLast = 9;

bool IsFoe(float kind) {
  return kind >= kFirstFoe && kind <= kLastFoe;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_V() {
  p_FreshGame();
  p_ResetStars(50);
  auto& v = m_GameVar;
  v[kShipY] = bb_Zandrolux_jscrh / 2;
  v[kShotCool] = 0;
  v[kNextShotCool] = 0;
  v[kShield] = kStartShield;
  v[kLives] = kStartLives;
  v[kSpawnTimer] = kStartInterval;
  v[kSpawnInterval] = kStartInterval;
  return 0;
}

// A new foe somewhere off the top or the left edge.
int c_MyApp::p_Vortex_Throw() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  float x, y;
  do {
    x = Rnd(-64, W / 2);
    y = Rnd(-64, H / 2);
  } while (!(x < -32 || y < -32));
  const int o = p_FreeObj(kLastNew);
  if (o < 0) return 0;
  m_Obj[o + kKind] = p_Rand(1, 4);
  m_Obj[o + kX] = x;
  m_Obj[o + kY] = y;
  m_Obj[o + kSpin] = Rnd(0.4f, 1.6f);
  m_Obj[o + kFireTimer] = p_Rand(32, 128);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void Spawn(c_MyApp& app) {
  auto& v = app.m_GameVar;
  v[kSpawnTimer] -= 1;
  if (v[kSpawnTimer] < 0) {
    app.p_Vortex_Throw();
    v[kSpawnTimer] = v[kSpawnInterval];
    v[kSpawnInterval] = std::max(v[kSpawnInterval] - 1, kMinInterval);
  }
}

// Each foe turns about the centre by its own speed, slips one unit inward, faces the centre and
// fires a bullet to the left whenever its timer runs out.
void Foes(c_MyApp& app) {
  auto& o = app.m_Obj;
  const float cx = bb_Zandrolux_jscrw / 2, cy = bb_Zandrolux_jscrh / 2;
  for (int i = 0; i <= kLastObject; i++) {
    const int r = 10 * i;
    if (!IsFoe(o[r + kKind])) continue;
    const float dx = o[r + kX] - cx, dy = o[r + kY] - cy;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float a = maths::ATan2(dx, -dy) * kDegPerRad;
    const float turned = (a + o[r + kSpin]) / kDegPerRad;
    const float pull = std::clamp(dist, 2.0f, 640.0f);
    o[r + kX] = cx + dist * maths::Sin(turned) - dx / pull;
    o[r + kY] = cy - dist * maths::Cos(turned) - dy / pull;

    app.p_SetRot(a + 180);  // its top toward the centre
    app.p_DrawGfx(o[r + kX], o[r + kY], gFoeBase + static_cast<int>(o[r + kKind]));
    app.p_SetRot(0);

    o[r + kFireTimer] -= 1;
    if (o[r + kFireTimer] < 0) {
      o[r + kFireTimer] = app.p_Rand(64, 128);
      const int b = app.p_FreeObj(kLastNew);
      if (b >= 0) {
        o[b + kKind] = kBullet;
        o[b + kX] = o[r + kX];
        o[b + kY] = o[r + kY];
        o[b + kVelX] = -4;
        o[b + kVelY] = 0;
        o[b + kFireTimer] = 0;
      }
    }
    // Swallowed by the whirlpool: gone, and no points for it.
    if (std::fabs(dx) < 6 && std::fabs(dy) < 6) o[r + kKind] = 0;
  }
}

// The ship slides along a shallow curve at the left edge; after a hit it blinks with a warning
// beep until its shield runs out.
void Ship(c_MyApp& app) {
  auto& v = app.m_GameVar;
  const float H = bb_Zandrolux_jscrh;
  v[kShipY] = std::clamp(v[kShipY] + 8 * app.m_AnalogueY, 52.0f, H - 52);
  v[kShipX] = std::clamp(16 + 0.1f * std::fabs(v[kShipY] - H / 2), 16.0f, 32.0f);
  const bool over = app.m_GameOver >= 1;
  if (!over && v[kShield] > 0) v[kShield] -= 1;
  const float blink = std::fmod(v[kShield], 30.0f);
  if (blink == 15 || (blink == 29 && !over)) app.p_PlaySFX(sWarning, 1, 1);
  if (over) return;
  app.p_SetRot(90);  // the art points up; the ship faces right
  app.p_Alpha(blink > 15 ? 0.2f : 1.0f);
  app.p_DrawGfx(v[kShipX], v[kShipY], gShip);
  app.p_ResetDraw();
}

// Held fire repeats ever more slowly; letting go resets the pace.
void Fire(c_MyApp& app) {
  auto& v = app.m_GameVar;
  if (app.m_Fire == 0) {
    v[kShotCool] = 0;
    v[kNextShotCool] = 8;
    return;
  }
  if (v[kShotCool] > 0) v[kShotCool] -= 1;
  if (v[kShotCool] >= 1 || v[kShield] >= 1) return;
  const int o = app.p_FreeObj(kLastNew);
  if (o < 0) return;
  app.m_Obj[o + kKind] = kShot;
  app.m_Obj[o + kX] = v[kShipX];
  app.m_Obj[o + kY] = v[kShipY];
  app.m_Obj[o + kVelX] = 8;
  app.m_Obj[o + kVelY] = 0;
  app.m_Obj[o + kFireTimer] = 0;
  const float rate = Rnd(0.7f, 1.3f);
  app.p_PlaySFX(sShoot, rate);
  v[kShotCool] = v[kNextShotCool];
  v[kNextShotCool] += 1;
}

// The dark heart of the whirlpool: ten faint black rings stacked into a soft shadow.
void Core(c_MyApp& app) {
  const float cx = bb_Zandrolux_jscrw / 2, cy = bb_Zandrolux_jscrh / 2;
  app.p_SetCol(0, 0, 0, 0.12f);
  for (int k = 16; k <= 160; k += 16) app.p_Oval(cx, cy, 1.2f * k, 1.2f * k);
  app.p_ResetDraw();
}

void BulletHitsShip(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  if (std::fabs(o[r + kX] - v[kShipX]) >= 16 || std::fabs(o[r + kY] - v[kShipY]) >= 16 || v[kShield] >= 1)
    return;
  v[kShield] = kHitShield;
  v[kLives] -= 1;
  for (int i = 0; i < 101; i++) {
    const int colour = static_cast<int>(app.p_Rand(1, 9));
    const float angle = Rnd(-45, 225);
    const float speed = Rnd(1, 6);
    app.p_ThrowParticle(v[kShipX], v[kShipY], 1, colour, angle, speed);
  }
  o[r + kKind] = 0;
  const float rate = Rnd(0.7f, 1.3f);
  app.p_PlaySFX(sHit, rate);
}

// A shot destroys every foe it overlaps in this update, however many.
void ShotHitsFoes(c_MyApp& app, int r) {
  auto& o = app.m_Obj;
  const float sx = o[r + kX], sy = o[r + kY];
  for (int i = 0; i <= kLastObject; i++) {
    const int e = 10 * i;
    if (!IsFoe(o[e + kKind]) || std::fabs(o[e + kX] - sx) >= 12 || std::fabs(o[e + kY] - sy) >= 12) continue;
    app.p_Gimme(10, sx, sy);
    o[r + kKind] = 0;
    const int sound = static_cast<int>(app.p_Rand(sFoeDownFirst, sFoeDownLast));
    const float rate = Rnd(0.7f, 1.3f);
    app.p_PlaySFX(sound, rate);
    for (int p = 0; p < 9; p++) {
      const int colour = static_cast<int>(std::floor(Rnd(1, 9.99f)));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(3, 5);
      app.p_ThrowParticle(o[e + kX], o[e + kY], 1, colour, angle, speed);
    }
    o[e + kKind] = 0;
  }
}

void Projectiles(c_MyApp& app) {
  auto& o = app.m_Obj;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  for (int i = 0; i <= kLastObject; i++) {
    const int r = 10 * i;
    const float kind = o[r + kKind];
    if (kind < kFirstProjectile || kind > kLastProjectile) continue;
    o[r + kX] += o[r + kVelX];
    o[r + kY] += o[r + kVelY];
    const float x = o[r + kX], y = o[r + kY];
    if (x < -64 || x > W + 64 || y < -64 || y > H + 64) {
      o[r + kKind] = 0;
      continue;
    }
    app.p_SetCol(255, 255, 255, 0.4f);
    app.p_Rect(x - 6, y - 2, 13, 5);
    if (kind == kBullet) {
      const float green = 50 * app.p_Rand(1, 5);
      app.p_SetCol(255, green, 50, 1);
    } else if (kind == kShot) {
      app.p_SetCol(0, 255, 0, 1);
    } else {
      app.p_SetCol(255, 255, 255, 1);
    }
    app.p_Rect(x - 4, y - 1, 9, 3);
    if (kind == kBullet) BulletHitsShip(app, r);
    if (kind == kShot) ShotHitsFoes(app, r);
  }
  app.p_ResetDraw();
}

}  // namespace

int c_MyApp::p_Game_V() {
  auto& v = m_GameVar;
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  m_BgTargetR = 60;
  m_BgTargetG = 0;
  m_BgTargetB = 0;
  p_DoBG();
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;

  // The great swirl behind everything, turning a degree every 150 ms.
  p_SetSize(3, 3);
  p_SetCol(255, 255, 255, 0.25f);
  p_SetRot(static_cast<float>(Millisecs()) / 150.0f);
  p_DrawImg(kImgSwirl, W / 2, H / 2, 0);
  p_ResetDraw();

  Spawn(*this);
  p_ResetDraw();
  p_DoVortex(0, 0);
  p_AnalogueControl(1);
  p_ResetDraw();

  Foes(*this);
  Ship(*this);
  Fire(*this);
  Core(*this);
  p_DoParticles(1);
  Projectiles(*this);

  if (v[kLives] < 0) m_GameOver = 1;
  p_ScoreDisplay(static_cast<int>(v[kLives]));
  return 0;
}
