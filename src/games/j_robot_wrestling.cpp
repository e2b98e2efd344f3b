// Game J, robot wrestling: a wrestler on a looping street of two floors. Robots beam in on either
// floor and patrol; one walking toward the wrestler on the same floor zaps them from 100 units,
// and that ends the game. Hold fire with the stick sideways to attack: a robot walking away can be
// caught from behind and thrown for 10 points. Fire with up or down changes floor. The street
// holds a few more robots as time goes on.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

using games::kDegPerRad;

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kFloorChange = 4, kFloor = 7, kWalkPhase = 11, kIdlePhase = 12,
              kFacing = 13, kAttack = 15, kKnockOut = 16, kFreeze = 19, kAllowance = 55;
constexpr float kUpper = 1, kLower = 2, kChanging = 0;

// Robot records of m_Obj: new robots go in 0..100, the update walks 0..250.
constexpr int kLastPlaced = 100, kLastRobot = 250;
constexpr int kKind = 0, kX = 1, kRobotFloor = 2, kDir = 3, kTimer = 7;  // fade-in, or fall distance
constexpr float kFree = 0, kPatrol = 1, kThrown = 2;
constexpr float kRobotUpper = 1, kRobotLower = 0;

constexpr float kStreet = 1024, kZapRange = 100, kThrowRange = 59, kSafeSpawn = 256;
constexpr float kFadeIn = 120, kFallAway = 320, kClimbStep = 12, kAttackLength = 12, kFreezeTime = 20;
constexpr float kKnockOutTime = 60;

// Graphics.
constexpr int gFloor = 192, gLadder = 193, gRobot = 75, gPlayer = 200;
constexpr int kPoseStand = 0, kPoseClimb = 2, kPoseAttack = 3, kPoseWalk = 8;

// Sounds, all the game's own.
constexpr int sBeamIn = 21, sGoUp = 22, sGoDown = 23, sZap = 24, sThrow = 25, sShoutFirst = 26,
              sShoutLast = 31;

// The two floors: tiles at T and B, figures stand 32 above them.
struct Street {
  float T, B;
  static Street Now() { return {std::trunc(bb_Zandrolux_jscrh - 128), std::trunc(bb_Zandrolux_jscrh - 32)}; }
  float StandY(float robotFloor) const { return robotFloor == kRobotUpper ? T - 32 : B - 32; }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Judo() {
  p_FreshGame();
  auto& v = m_GameVar;
  v[kPlayerX] = 0;
  v[kPlayerY] = bb_Zandrolux_jscrh - 160;
  v[kFloorChange] = 0;
  v[kFloor] = kUpper;
  v[kWalkPhase] = 0;
  v[kIdlePhase] = 0;
  v[kFacing] = 1;
  v[kAttack] = 0;
  v[kKnockOut] = 0;
  v[kFreeze] = kFreezeTime;
  v[kAllowance] = 1;
  m_SfxLoadStep = 21;
  return 0;
}

// The street loops every 1024 units; everything is shown within [-256, 768) of the camera.
float c_MyApp::p_Judo_Wrap(float x) {
  float v = std::fmod(x + 256 - m_CamX, kStreet) - 256;
  if (v < -256) v += kStreet;
  return v;
}

// A robot beams in somewhere on the street, never near the wrestler. Every attempt raises the
// allowance, whether or not a record was free.
int c_MyApp::p_Judo_Add() {
  int r = -1;
  for (int i = 0; i <= kLastPlaced; i++) {
    if (m_Obj[10 * i + kKind] == kFree) {
      r = 10 * i;
      break;
    }
  }
  m_GameVar[kAllowance] += 0.25f;
  if (r < 0) return 0;

  m_Obj[r + kKind] = kPatrol;
  const float near = p_Judo_Wrap(m_GameVar[kPlayerX]);
  float x;
  do {
    x = std::floor(Rnd(0, 1024.99f));
  } while (!(std::fabs(p_Judo_Wrap(x) - near) > kSafeSpawn));
  m_Obj[r + kX] = x;
  m_Obj[r + kRobotFloor] = p_Rand(0, 1);
  m_Obj[r + kDir] = p_Rand(0, 1) == 1 ? 1 : -1;
  m_Obj[r + kTimer] = kFadeIn;
  p_PlaySFX(sBeamIn, 1, 1, 0);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

namespace {

float ScreenX(c_MyApp& app, float x) {
  return std::trunc(app.p_Judo_Wrap(x));
}

void DrawStreet(c_MyApp& app, const Street& st) {
  for (int i = 0; i < 32; i++) {
    const float x = ScreenX(app, 32.0f * static_cast<float>(i));
    if (!(x > -128 && x < bb_Zandrolux_jscrw + 128)) continue;
    if (i % 8 == 5)
      for (int d = 0; d <= 64; d += 32) app.p_DrawGfx(x, st.T + static_cast<float>(d), gLadder);
    if (i % 8 == 1)
      for (int d = 0; d <= 64; d += 32) app.p_DrawGfx(x, st.B + static_cast<float>(d), gLadder);
    app.p_DrawGfx(x, st.T, gFloor);
    app.p_DrawGfx(x, st.B, gFloor);
  }
}

// Moving between floors at 12 units an update; arriving ends the change.
void ChangeFloor(c_MyApp& app, const Street& st) {
  auto& v = app.m_GameVar;
  if (v[kFloorChange] == 0) return;
  v[kPlayerY] += kClimbStep * v[kFloorChange];
  if (v[kFloorChange] < 0 && v[kPlayerY] < st.T - 32) {
    v[kPlayerY] = st.T - 32;
    v[kFloorChange] = 0;
    v[kFloor] = kUpper;
  } else if (v[kFloorChange] > 0 && v[kPlayerY] > st.B - 32) {
    v[kPlayerY] = st.B - 32;
    v[kFloorChange] = 0;
    v[kFloor] = kLower;
  }
}

// One update of an attack to one side: sparks fly from the hands once it has run two updates, and a
// shout goes with its first.
void Attack(c_MyApp& app, float side, float px) {
  auto& v = app.m_GameVar;
  if (v[kAttack] == 2) {
    for (int k = 0; k < 5; k++) {
      const int colour = static_cast<int>(app.p_Rand(1, 3));
      const float angle = Rnd(-45, 45);
      const float speed = Rnd(0.1f, 0.4f);
      app.p_ThrowParticle(px + side * 10 * static_cast<float>(k) + app.m_CamX, v[kPlayerY], 1, colour, angle,
                          speed);
    }
  }
  v[kFacing] = side;
  v[kAttack] += 1;
  if (v[kAttack] == 1) {
    const int shout = static_cast<int>(app.p_Rand(sShoutFirst, sShoutLast));
    const float rate = Rnd(0.7f, 1.3f);
    app.p_PlaySFX(shout, rate, 1, 0);
  }
}

// Walking, standing, and the fire actions; returns the wrestler's pose and, once the walk is done,
// where the wrestler stands on the screen.
int Wrestler(c_MyApp& app, float& px) {
  auto& v = app.m_GameVar;
  const float ax = app.m_AnalogueX, ay = app.m_AnalogueY;
  int pose = kPoseStand;
  if (app.m_Fire == 0 && app.m_GameOver < 1 && v[kFreeze] == 0) {
    v[kAttack] = 0;
    v[kPlayerX] += 6 * ax;
    v[kWalkPhase] = std::fmod(v[kWalkPhase] + std::fabs(0.3f * ax), 3.0f);
    pose = static_cast<int>(std::trunc(kPoseWalk + v[kWalkPhase]));
  }
  px = ScreenX(app, v[kPlayerX]);
  if (std::fabs(ax) < 0.25f) {
    v[kIdlePhase] = std::fmod(v[kIdlePhase] + 0.3f, 8.0f);
    v[kAttack] = 0;
    pose = std::clamp(static_cast<int>(std::trunc(v[kIdlePhase] * 0.25f)), 0, 1);
    if (v[kFloor] == kChanging) pose = kPoseClimb;
  }
  if (app.m_Fire != 0 && v[kFreeze] == 0) {
    pose = kPoseStand;
    if (ay < -0.5f && v[kFloor] == kLower) {
      v[kFloorChange] = -1;
      v[kFloor] = kChanging;
      app.p_PlaySFX(sGoUp, 1, 1, 0);
    }
    if (ay > 0.5f && v[kFloor] == kUpper) {
      v[kFloorChange] = 1;
      v[kFloor] = kChanging;
      app.p_PlaySFX(sGoDown, 1, 1, 0);
    }
    if (ax < -0.5f && v[kFloor] != kChanging && v[kAttack] < kAttackLength) {
      Attack(app, -1, px);
      pose = kPoseAttack;
    }
    if (ax > 0.5f && v[kFloor] != kChanging && v[kAttack] < kAttackLength) {
      Attack(app, 1, px);
      pose = kPoseAttack;
    }
  }
  return pose;
}

// Once zapped the wrestler bursts into sparks for a few updates and is gone.
void DrawWrestler(c_MyApp& app, float px, int pose) {
  auto& v = app.m_GameVar;
  app.p_SetSize(v[kFacing], 1);
  if (v[kKnockOut] == 0) {
    app.p_DrawGfx(px, v[kPlayerY], gPlayer + pose);
  } else if (v[kKnockOut] >= 1 && v[kKnockOut] <= 9) {
    for (int i = 0; i < 17; i++) {
      const int kind = static_cast<int>(std::floor(Rnd(1, 2.99f)));
      const int colour = static_cast<int>(std::floor(Rnd(1, 2.99f)));
      const float angle = Rnd(0, 360);
      const float speed = Rnd(2, 12);
      app.p_ThrowParticle(px + app.m_CamX, v[kPlayerY], kind, colour, angle, speed);
    }
  }
}

// A patrolling robot: sparks while it beams in, then it walks, zaps a wrestler it faces, and can
// be thrown by one attacking it from close by.
void Patrol(c_MyApp& app, const Street& st, int rec, float px) {
  auto& o = app.m_Obj;
  auto& v = app.m_GameVar;
  const int r = 10 * rec;
  const float rx = ScreenX(app, o[r + kX]);
  const float bob = 16 * static_cast<float>(rec) + static_cast<float>(Millisecs()) / 6;
  const float y = st.StandY(o[r + kRobotFloor]) + 4 * maths::SinDeg(bob);
  float alpha = 1;
  if (o[r + kTimer] > 0) {
    o[r + kTimer] -= 1;
    alpha = std::clamp(1 - o[r + kTimer] / 60, 0.0f, 1.0f);
    const float sx = Rnd(-16, 16);
    const float sy = Rnd(-16, 16);
    const float speed = Rnd(0.1f, 4);
    app.p_ThrowParticle(rx + app.m_CamX + sx, y + sy, 1, 5, 0, speed);
  }
  app.p_Alpha(alpha);
  app.p_SetSize(1.5f * o[r + kDir], 1.5f);
  app.p_SetRot(0);
  if (o[r + kTimer] < 1) o[r + kX] += Rnd(0, 3) * o[r + kDir];
  app.p_DrawGfx(rx, y, gRobot);

  if (!(o[r + kTimer] < 1 && std::fabs(px - rx) < kZapRange && 2 - v[kFloor] == o[r + kRobotFloor])) return;
  const bool facing = (px < rx && o[r + kDir] == -1) || (rx < px && o[r + kDir] == 1);
  if (facing) {
    v[kKnockOut] = 1;
    for (int i = 0; i < 4; i++) {
      if (Rnd() < 0.5f)
        app.p_SetCol(255, 0, 0, 1);
      else
        app.p_SetCol(0, 180, 255, 1);
      const float endY = y + Rnd(-16, 16);
      app.p_Line(rx, y, px - 32, endY);
    }
    if (v[kFreeze] == 0) app.p_PlaySFX(sZap, 1, 1, 0);
  }
  app.p_SetCol(255, 255, 255);
  if (v[kAttack] > 0 && v[kAttack] < kAttackLength && v[kFreeze] == 0 && std::fabs(px - rx) <= kThrowRange) {
    o[r + kKind] = kThrown;
    const float rate = Rnd(0.6f, 1.4f);
    app.p_PlaySFX(sThrow, rate, 1, 0);
    o[r + kTimer] = 0;
    app.p_Gimme(10, rx + app.m_CamX, y);
  }
}

// A thrown robot tumbles down out of view, shedding sparks; it keeps whatever size, colour and
// alpha the drawing before it left.
void Tumble(c_MyApp& app, const Street& st, int rec) {
  auto& o = app.m_Obj;
  const int r = 10 * rec;
  const float rx = ScreenX(app, o[r + kX]);
  const float fall = o[r + kTimer];
  const float y = st.StandY(o[r + kRobotFloor]) + fall;
  app.p_SetRot(4 * fall);
  app.p_DrawGfx(rx, y, gRobot);
  const float jitter = Rnd(-12, 12);
  const int kind = static_cast<int>(app.p_Rand(1, 2));
  const int colour = static_cast<int>(app.p_Rand(1, 5));
  const float speed = Rnd(0.3f, 1.5f);
  app.p_ThrowParticle(rx + jitter + app.m_CamX, y, kind, colour, 0, speed);
  if (fall > kFallAway) o[r + kKind] = kFree;
  o[r + kTimer] += Rnd(2, 4);
}

int Robots(c_MyApp& app, const Street& st, float px) {
  int count = 0;
  for (int rec = 0; rec <= kLastRobot; rec++) {
    const float kind = app.m_Obj[10 * rec + kKind];
    if (kind == kPatrol) {
      Patrol(app, st, rec, px);
      count++;
    } else if (kind == kThrown) {
      Tumble(app, st, rec);
      count++;
    }
  }
  return count;
}

}  // namespace

int c_MyApp::p_Game_Judo() {
  auto& v = m_GameVar;
  m_BgTargetR = 0;
  m_BgTargetG = 0;
  m_BgTargetB = 20;
  p_DoBG();
  p_SetCol(255, 255, 255);
  m_Blend = 1;

  const games::CameraStep drift = games::EaseCamera(*this);
  p_DoSnow(drift.x, drift.y);
  p_ResetDraw();
  p_AnalogueControl(1);

  if (v[kFreeze] > 0) {
    v[kFreeze] -= 1;
    if (v[kFreeze] < 1) v[kFreeze] = 0;
  }

  const Street st = Street::Now();
  DrawStreet(*this, st);

  if (m_AnalogueX < -0.3f) v[kFacing] = -1;
  if (m_AnalogueX > 0.3f) v[kFacing] = 1;
  ChangeFloor(*this, st);

  float px = 0;
  const int pose = Wrestler(*this, px);
  DrawWrestler(*this, px, pose);

  const int robots = Robots(*this, st, px);
  if (static_cast<float>(robots) < std::floor(v[kAllowance]) && v[kFreeze] < 1 && Rnd(0, 20) < 1)
    p_Judo_Add();

  if (v[kKnockOut] > 0) {
    v[kKnockOut] += 1;
    v[kFreeze] = kFreezeTime;
    if (v[kKnockOut] > kKnockOutTime) m_GameOver = 1;
  }

  m_CamTargetY = 0;
  m_CamTargetX = v[kPlayerX] - bb_Zandrolux_jscrw / 2;

  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}
