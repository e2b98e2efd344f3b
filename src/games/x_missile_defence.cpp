// Game X, missile defence: missiles fall in waves toward four towers and the launcher between
// them. Move the crosshair and fire: each shot flies to the crosshair and blooms into a blast that
// downs every missile it touches, each further kill of one blast worth twice the one before. A shot
// costs one round, a missile that lands costs two and sinks the tower it hits. Towers and rounds
// left at the end of a wave earn a bonus; a wave that ends with no tower standing ends the game.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kCrossX = 1, kCrossY = 2, kFireLatch = 12, kLaneHeight = 20, kLaneState = 30, kAmmo = 55,
              kWaveEndTimer = 66, kBannerTimer = 67, kWave = 93, kSkyX = 100, kSkyWidth = 200, kSkyKey = 300;
constexpr int kSkyBlocks = 100;

// Lanes -2..2; the launcher is lane 0, the towers the other four.
constexpr float kLaneGone = 0, kLaneStanding = 1, kLaneSinking = 2;
constexpr int kTowerLanes[] = {-2, -1, 1, 2};

// Missile records 0..100 of m_Store (a wave flies the first 20).
constexpr int kLastMissileRecord = 100, kWaveMissiles = 20, kLastBlastTarget = 25;
constexpr int kState = 0, kX = 1, kY = 2, kVX = 3, kVY = 4, kTargetX = 5, kTargetY = 6;
constexpr int kRadius = 3;  // slot 3 while exploding
constexpr float kFlying = 1, kGone = 0, kLandedBlast = -180;

// Shot records 0..100 of m_Obj.
constexpr int kLastShot = 100;
constexpr int kChain = 9;
constexpr float kBurstStart = 20, kBurstEnd = 179;

constexpr float kStartAmmo = 25, kBannerUpdates = 120, kHitRange = 8;

// Graphics and sounds.
constexpr int gCrosshair = 55;
constexpr int sPickUp = 3, sPickUpHigh = 4, sLanded = 7, sBurstLow = 8, sBurstHigh = 9, sHurt = 12,
              sFire = 15, sShotBursts = 17, sWaveSaved = 95;

float Deg(float degrees) {
  return degrees / kDegPerRad;
}

// The blasts shimmer through a colour cycle that follows the clock.
float ShimmerGreen() {
  const int t = Millisecs();
  return static_cast<float>((t / 8) % 100 - 2 * (t % 25));
}
float ShimmerBase() {
  return static_cast<float>((Millisecs() / 8) % 100);
}

int StandingTowers(const c_MyApp& app) {
  int standing = 0;
  for (int k : kTowerLanes)
    if (app.m_GameVar[kLaneState + k] == kLaneStanding) standing++;
  return standing;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Xplode() {
  p_FreshGame();
  const float W = bb_Zandrolux_jscrw;
  m_GameVar[kWave] = 0;
  p_Xplode_Start();

  for (int k = -2; k <= 2; k++) m_GameVar[kLaneHeight + k] = static_cast<float>(p_Rand(64, 128));
  for (int k = -2; k <= 2; k++) m_GameVar[kLaneState + k] = kLaneStanding;

  // The city skyline behind the towers, tallest blocks drawn first so lower ones stand in front.
  for (int i = 0; i < kSkyBlocks; i++) {
    m_GameVar[kSkyX + i] = Rnd(-128, W + 128);
    m_GameVar[kSkyWidth + i] = Rnd(32, 80);
    m_GameVar[kSkyKey + i] = 4 * std::floor(Rnd(0, 16.99f));
  }
  for (int pass = 0; pass <= kSkyBlocks; pass++)
    for (int i = 0; i + 1 < kSkyBlocks; i++)
      if (m_GameVar[kSkyKey + i] < m_GameVar[kSkyKey + i + 1])
        for (int base : {kSkyX, kSkyWidth, kSkyKey}) std::swap(m_GameVar[base + i], m_GameVar[base + i + 1]);
  return 0;
}

// Each wave comes sooner after the last missile, denser and faster than the one before.
int c_MyApp::p_Xplode_Start() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  auto& v = m_GameVar;
  v[kWave] += 1;
  v[kCrossX] = W / 2;
  v[kCrossY] = H / 2;

  m_BgTargetR = 20.0f * static_cast<float>(p_Rand(1, 4));
  m_BgTargetG = 20.0f * static_cast<float>(p_Rand(1, 4));
  m_BgTargetB = 20.0f * static_cast<float>(p_Rand(1, 4));

  v[kWaveEndTimer] = 0;
  v[kBannerTimer] = kBannerUpdates;
  v[kAmmo] = kStartAmmo;

  const float wave = v[kWave];
  const float maxGap = std::max(70.0f, std::trunc(140 - 7 * wave));
  const float minGap = std::max(30.0f, std::trunc(60 - 4 * wave));

  float launch = 120;
  for (int k = 0; k <= kLastMissileRecord; k++) {
    m_Obj[10 * k + kState] = 0;
    float* m = &m_Store[10 * k];
    m[kState] = launch;
    const float gap = std::floor(minGap + Rnd(0, 1) * (maxGap + 0.99f - minGap));
    launch += gap;
    m[kX] = Rnd(-128, W + 128);
    m[kY] = -128;
    const float lane = std::floor(Rnd(-2, 2.99f));
    m[kTargetX] = std::trunc(W / 2 + 100 * lane);
    m[kTargetY] = H - 32;
    const float flight = std::max(150.0f, std::floor(Rnd(300, 500.99f)) - 25 * wave);
    m[kVX] = (m[kTargetX] - m[kX]) / flight;
    m[kVY] = (m[kTargetY] - m[kY]) / flight;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

void DrawSkyline(c_MyApp& app, float H) {
  const auto& v = app.m_GameVar;
  for (int i = 0; i < kSkyBlocks; i++) {
    const float key = v[kSkyKey + i];
    app.p_SetCol(0, 150 - 2 * key, 0, 1);
    app.p_Rect(v[kSkyX + i], H - key, v[kSkyWidth + i], 128);
  }
}

void MoveCrosshair(c_MyApp& app, float W, float H) {
  auto& v = app.m_GameVar;
  v[kCrossX] = std::clamp(v[kCrossX] + app.m_AnalogueX * 12, 16.0f, W - 16);
  v[kCrossY] = std::clamp(v[kCrossY] + app.m_AnalogueY * 12, 16.0f, H - 48);
  // A faint large cross turned an eighth clockwise under a small sharp one.
  app.p_SetRot(45);
  app.p_SetSize(1);
  app.p_SetCol(255, 255, 255, 0.25f);
  app.p_DrawGfx(v[kCrossX], v[kCrossY], gCrosshair);
  app.p_SetRot(0);
  app.p_SetSize(0.5f);
  app.p_SetCol(255, 255, 255, 1);
  app.p_DrawGfx(v[kCrossX], v[kCrossY], gCrosshair);
}

// Returns the number of towers still standing; hit towers sink into the ground and are gone.
int Towers(c_MyApp& app, float W, float H) {
  auto& v = app.m_GameVar;
  app.p_ResetDraw();
  app.p_SetCol(100, 180, 255, 1);
  int standing = 0;
  for (int k : kTowerLanes) {
    float& state = v[kLaneState + k];
    float& height = v[kLaneHeight + k];
    if (state == kLaneStanding) standing++;
    if (state == kLaneSinking) height -= Rnd(2, 5);
    if (height < -128) state = kLaneGone;
    if (state != kLaneGone) app.p_Rect(W / 2 + 100 * static_cast<float>(k) - 16, H - height, 32, 256);
  }
  return standing;
}

void MissileLands(c_MyApp& app, float* m, float W) {
  auto& v = app.m_GameVar;
  m[kState] = kLandedBlast;
  // Lane x positions were cut to whole units, so round back to the nearest lane: on a screen whose
  // middle has a fraction, cutting would hand lane 2's hit to lane 1.
  const int lane = static_cast<int>(std::lround((m[kTargetX] - W / 2) / 100));
  if (lane >= -2 && lane <= 2 && v[kLaneState + lane] == kLaneStanding) v[kLaneState + lane] = kLaneSinking;
  v[kAmmo] -= 2;
  app.p_PlaySFX(sLanded, 1, 1);
  app.p_PlaySFX(sHurt, 1, 1);
  for (int i = 0; i < 17; i++) {
    const int kind = static_cast<int>(std::floor(Rnd(1, 2.99f)));
    const int colour = static_cast<int>(std::floor(Rnd(1, 2.99f)));
    const float angle = Rnd(-80, 80);
    const float speed = Rnd(6, 12);
    app.p_ThrowParticle(m[kX], m[kY], kind, colour, angle, speed);
  }
}

// Returns how many missile records of the wave are still in play.
int Missiles(c_MyApp& app, float W, int speed) {
  int remaining = 0;
  for (int r = 0; r < kWaveMissiles; r++) {
    float* m = &app.m_Store[10 * r];
    if (m[kState] != kGone) remaining++;

    if (m[kState] < 0) {
      m[kState] += 2.5f;
      if (m[kState] > -4) m[kState] = kGone;
      m[kRadius] = std::fabs(32 * maths::Sin(Deg(m[kState])));
      const float base = ShimmerBase();
      const float alpha = Rnd(0.9f, 1.0f);
      app.p_SetCol(0, ShimmerGreen(), base + 150, alpha);
      app.p_Oval(m[kX], m[kY], m[kRadius], m[kRadius]);
    } else if (m[kState] > 1) {
      // Launched when the countdown lands on 1. In fast mode it may step past 1 to below zero:
      // that record goes up as a blast that is over in the next update.
      m[kState] -= static_cast<float>(speed);
    }

    if (m[kState] != kFlying) continue;
    for (int step = 0; step < speed; step++) {
      m[kX] += m[kVX];
      m[kY] += m[kVY];
      if (std::fabs(m[kX] - m[kTargetX]) < kHitRange && std::fabs(m[kY] - m[kTargetY]) < kHitRange)
        MissileLands(app, m, W);
    }
    if (m[kState] == kFlying) {
      const float green = 50.0f * static_cast<float>(app.p_Rand(2, 5));
      app.p_SetCol(255, green, 100, 1);
      app.p_Oval(m[kX], m[kY], 8, 8);
    }
  }
  return remaining;
}

void ShotBursts(c_MyApp& app, float* s) {
  s[kState] = kBurstStart;
  for (int j = 0; j < 16; j++) {
    const int colour = app.p_Rand(1, 8);
    const float speed = Rnd(2, 3);
    app.p_ThrowParticle(s[kX], s[kY], 1, colour, 22.5f * static_cast<float>(j), speed);
  }
  app.p_PlaySFX(sShotBursts, Rnd(0.7f, 1.3f), 1);
  const int sound = app.p_Rand(sBurstLow, sBurstHigh);
  const float rate = Rnd(0.7f, 1.5f);
  app.p_PlaySFX(sound, rate, 1);
}

// A blast downs every flying missile inside it; each kill doubles what the next is worth.
void BlastCatches(c_MyApp& app, float* s) {
  for (int r = 0; r <= kLastBlastTarget; r++) {
    float* m = &app.m_Store[10 * r];
    if (m[kState] != kFlying) continue;
    if (maths::Hypot(m[kX] - s[kX], m[kY] - s[kY]) >= s[kRadius]) continue;
    m[kState] = kGone;
    s[kChain] *= 2;
    app.p_Gimme(static_cast<int>(5 * s[kChain]), m[kX], m[kY]);
    for (int i = 0; i < 11; i++) {
      const int colour = static_cast<int>(std::floor(Rnd(1, 8.99f)));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(4, 8);
      app.p_ThrowParticle(m[kX], m[kY], 2, colour, angle, speed);
    }
    const int pickUp = app.p_Rand(sPickUp, sPickUpHigh);
    const float pickUpRate = Rnd(0.7f, 1.5f);
    app.p_PlaySFX(pickUp, pickUpRate, 1);
    const int burst = app.p_Rand(sBurstLow, sBurstHigh);
    const float burstRate = Rnd(0.7f, 1.5f);
    app.p_PlaySFX(burst, burstRate, 1);
  }
}

// Returns the free shot record with the highest number, or -1.
int Shots(c_MyApp& app) {
  int freeShot = -1;
  for (int r = 0; r <= kLastShot; r++) {
    float* s = &app.m_Obj[10 * r];
    if (s[kState] == 1) {
      s[kX] += s[kVX];
      s[kY] += s[kVY];
      app.p_SetCol(0, 255, 0, 1);
      app.p_Oval(s[kX], s[kY], 4, 4);
      if (std::fabs(s[kX] - s[kTargetX]) < kHitRange && std::fabs(s[kY] - s[kTargetY]) < kHitRange)
        ShotBursts(app, s);
    }
    if (s[kState] > 1) {
      s[kState] += 1.5f;
      s[kRadius] = 64 * maths::Sin(Deg(s[kState]));
      const float base = ShimmerBase();
      const float alpha = Rnd(0.9f, 1.0f);
      app.p_SetCol(base + 150, ShimmerGreen(), 0, alpha);
      app.p_Oval(s[kX], s[kY], s[kRadius], s[kRadius]);
      BlastCatches(app, s);
      if (s[kState] > kBurstEnd) s[kState] = 0;
    }
    if (s[kState] == 0) freeShot = r;
  }
  return freeShot;
}

void Fire(c_MyApp& app, int freeShot, float W, float H) {
  auto& v = app.m_GameVar;
  if (app.m_Fire == 0) {
    v[kFireLatch] = 0;
  } else if (freeShot >= 0 && v[kFireLatch] == 0 && v[kAmmo] > 0) {
    v[kFireLatch] = 1;
    app.p_PlaySFX(sFire, Rnd(0.7f, 1.3f), 1);
    float* s = &app.m_Obj[10 * freeShot];
    s[kState] = 1;
    s[kX] = W / 2;
    s[kY] = H - 16;
    s[kTargetX] = v[kCrossX];
    s[kTargetY] = v[kCrossY];
    s[kChain] = 1;
    const float a = maths::ATan2(s[kTargetX] - s[kX], s[kY] - s[kTargetY]);
    s[kVX] = 8 * maths::Sin(a);
    s[kVY] = -8 * maths::Cos(a);
    v[kAmmo] -= 1;
  }
  if (v[kAmmo] < 0) v[kAmmo] = 0;
}

void Texts(c_MyApp& app, int remaining, float W, float H) {
  app.p_ResetDraw();
  app.p_SetCol(100, 255, 100, 0.8f);
  app.p_SetSize(2);
  app.p_Text(W / 2, H - 24, std::to_string(static_cast<int>(app.m_GameVar[kAmmo])), 1);
  app.p_Text(W - 24, 24, app.p_rstr(remaining, 2, "0"), 1);
}

// With every missile gone, a short pause, then the bonus and the next wave, or the end.
void WaveEnd(c_MyApp& app, int remaining) {
  auto& v = app.m_GameVar;
  if (remaining != 0) return;
  v[kWaveEndTimer] += 1;
  const int standing = StandingTowers(app);
  if (v[kWaveEndTimer] == 60) app.p_PlaySFX(standing > 0 ? sWaveSaved : sHurt, 1, 1);
  if (v[kWaveEndTimer] <= 120) return;
  if (standing == 0) {
    app.m_GameOver = 1;
    return;
  }
  v[kWaveEndTimer] = 0;
  app.m_Score += static_cast<int>(5 * v[kAmmo]) + 25 * standing;
  app.p_Xplode_Start();
}

void Banner(c_MyApp& app, float W, float H) {
  float& timer = app.m_GameVar[kBannerTimer];
  if (timer <= 0) return;
  timer -= 1;
  app.p_ResetDraw();
  app.p_SetSize(4);
  app.p_SetCol(255, 255, 255, std::clamp(timer / 20, 0.0f, 1.0f));
  app.p_Text(W / 2, H / 2, "Prepare", 1, 1);
}

}  // namespace

int c_MyApp::p_Game_Xplode() {
  const float W = bb_Zandrolux_jscrw, H = bb_Zandrolux_jscrh;
  p_DoBG();
  m_CamX = m_CamY = m_CamTargetX = m_CamTargetY = 0;
  p_ResetDraw();
  p_DoStars(-0.5f, 0);
  p_AnalogueControl(1);
  p_ResetDraw();

  DrawSkyline(*this, H);
  MoveCrosshair(*this, W, H);
  const int standing = Towers(*this, W, H);
  // With no tower left to save, the rest of the wave hurries by.
  const int speed = standing == 0 ? 4 : 1;
  const int remaining = Missiles(*this, W, speed);
  const int freeShot = Shots(*this);
  Fire(*this, freeShot, W, H);

  p_DoParticles(1);
  Texts(*this, remaining, W, H);
  WaveEnd(*this, remaining);
  Banner(*this, W, H);
  p_ScoreDisplay(0);
  return 0;
}
