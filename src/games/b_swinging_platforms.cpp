// Game B, swinging platforms: a one-button hopper. Ride a chain of numbered platforms that swing on
// their own circles and press fire to leap to the right; hold it for a long leap, tap for a short
// hop. Each new, higher platform scores its number times 5 (times 15 for a bonus platform, 50 for
// the goal). Reach the goal at the end of the chain for a longer chain; fall off and it is over.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/game_helpers.h"

namespace {

// m_GameVar indexes.
constexpr int kPlayerX = 1, kPlayerY = 2, kVelX = 3, kVelY = 4, kHeading = 5, kStanding = 10, kHighest = 12,
              kOffset = 15, kGoalCountdown = 16, kTrailTimer = 20, kJumpLatch = 94, kPlatformCount = 95;

// Platform v is the record at 10v of m_Store.
constexpr int kExists = 0, kAnchorX = 1, kAnchorY = 2, kRadius = 3, kTurn = 4, kAngle = 5, kSpeed = 6,
              kTilt = 7, kType = 9;
constexpr float kPlain = 0, kBonus = 1, kGoal = 2;  // the type is also the graphic of the pieces

// Trail puffs: records 0..50 of m_Obj.
constexpr int kLastPuff = 50;
constexpr int kInUse = 0, kPuffX = 1, kPuffY = 2, kPuffRise = 4, kPuffHeading = 5, kPuffAlpha = 7;

constexpr int kMorePerLevel = 10, kMostPlatforms = 1000;
constexpr float kGoalWait = 120;
constexpr float kRiderHeight = 16;  // the rider's centre above the platform's centre
constexpr float kPieceSpacing = 32;
constexpr float kJumpVX = 6, kJumpVY = -9, kGravity = 0.4f, kShortHopDrag = 0.3f, kMaxFall = 12;

// Graphics and sounds.
constexpr int gPlayer = 5, gPuffFrame = 6;
constexpr int sJump = 2, sLand = 9, sFell = 12, sGoal = 95;

using games::kDegPerRad;
using maths::CosDeg;
using maths::SinDeg;

int Platform(int v) {
  return 10 * v;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Setting up
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_LoadGame_Bobby() {
  p_FreshGame();
  m_GameVar[kPlatformCount] = 0;
  p_Bobby_Build();
  return 0;
}

int c_MyApp::p_Bobby_Build() {
  m_GameVar[kPlayerX] = 0;
  m_GameVar[kPlayerY] = 0;
  m_GameVar[kVelX] = 0;
  m_GameVar[kVelY] = 0;
  m_GameVar[kHeading] = 0;
  m_GameVar[kStanding] = 1;
  m_GameVar[kHighest] = 1;
  m_GameVar[kOffset] = 0;
  m_GameVar[kGoalCountdown] = kGoalWait;
  m_GameVar[kPlatformCount] = std::min<float>(m_GameVar[kPlatformCount] + kMorePerLevel, kMostPlatforms);

  const int n = static_cast<int>(m_GameVar[kPlatformCount]);
  float anchorX = 320, anchorY = 0, lastSpeed = 0;
  for (int v = 1; v <= n; v++) {
    const int p = Platform(v);
    m_Store[p + kExists] = 1;
    m_Store[p + kAnchorX] = anchorX;
    m_Store[p + kAnchorY] = anchorY;
    const float radius = 20 * std::floor(Rnd(3, 8.99f));
    m_Store[p + kRadius] = radius;
    m_Store[p + kTurn] = std::floor(Rnd(0, 1.99f)) == 0 ? -1 : 1;
    m_Store[p + kAngle] = Rnd(0, 360);
    // Neighbours never swing in step, so there is always a moment worth waiting for.
    float speed = Rnd(0.6f, 1.3f);
    while (v > 1 && std::fabs(speed - lastSpeed) <= 0.3f) speed = Rnd(0.6f, 1.3f);
    m_Store[p + kSpeed] = speed;
    lastSpeed = speed;
    m_Store[p + kTilt] = 0;
    m_Store[p + kType] = std::floor(Rnd(0, 1.99f));
    if (v == n) m_Store[p + kType] = kGoal;
    anchorX += radius + std::floor(48 - 41.01f * Rnd());
    anchorY += std::floor(Rnd(-24, 24.99f));
  }

  // A fire button still held from the last leap must not throw the player off at once.
  m_GameVar[kJumpLatch] = 1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] One update
// ---------------------------------------------------------------------------------------------

int c_MyApp::p_Game_Bobby() {
  p_Bobby_Begin();
  p_Bobby_Platforms();
  p_Bobby_Puffs();
  p_Bobby_Camera();
  p_Bobby_Player();
  p_DoParticles(1);
  p_ScoreDisplay(0);
  return 0;
}

// Backdrop, camera easing, snow and the controls.
int c_MyApp::p_Bobby_Begin() {
  p_DoBG();
  p_SetRot(0);
  p_SetCol(255, 255, 255);
  const games::CameraStep drift = games::EaseCamera(*this);
  p_SetSize(1);
  p_Alpha(1);
  p_DoSnow(drift.x, drift.y);
  p_AnalogueControl(1);
  p_ResetDraw();
  return 0;
}

// Every platform turns; those near the view are drawn, tilt, carry the rider and catch a landing.
int c_MyApp::p_Bobby_Platforms() {
  const int n = static_cast<int>(m_GameVar[kPlatformCount]);
  const float W = bb_Zandrolux_jscrw;
  for (int v = 1; v <= n; v++) {
    const int p = Platform(v);
    m_Store[p + kAngle] = std::fmod(m_Store[p + kAngle] + m_Store[p + kSpeed] * m_Store[p + kTurn], 360.0f);

    const bool ridden = m_GameVar[kStanding] == static_cast<float>(v);
    const float ax = m_Store[p + kAnchorX], ay = m_Store[p + kAnchorY];
    const float sx = ax - m_CamX;
    if (!ridden && !(sx > -512 && sx < W + 512)) continue;

    p_SetSize(4);
    p_Alpha(0.4f);
    p_SetCol(255, 255, 255);
    p_SetRot(0);
    p_Text(sx, ay - m_CamY, std::to_string(v), 1, 1);

    const float radius = m_Store[p + kRadius], angle = m_Store[p + kAngle];
    const float cx = ax + radius * SinDeg(angle), cy = ay - radius * CosDeg(angle);
    if (ridden) {
      m_GameVar[kPlayerX] = cx + m_GameVar[kOffset];
      m_GameVar[kPlayerY] = cy - kRiderHeight;
    }

    // Platforms left behind flip over and fade; the one being ridden and those ahead stay level.
    const float highest = m_GameVar[kHighest];
    const bool flying = m_GameVar[kStanding] == 0;
    float tilt = m_Store[p + kTilt];
    if (static_cast<float>(v) < highest || (static_cast<float>(v) == highest && flying))
      tilt = std::min(tilt + 16, 180.0f);
    else
      tilt = std::max(tilt - 24, 0.0f);
    m_Store[p + kTilt] = tilt;
    p_SetRot(tilt);  // turns clockwise with the tilt, along the line its side pieces sit on
    p_Alpha(tilt != 0 ? 0.35f : 1);

    p_SetSize(1);
    const int gfx = static_cast<int>(m_Store[p + kType]);
    const float px = cx - m_CamX, py = cy - m_CamY;
    p_DrawGfx(px, py, gfx);
    p_DrawGfx(px + kPieceSpacing * SinDeg(tilt - 90), py - kPieceSpacing * CosDeg(tilt - 90), gfx);
    p_DrawGfx(px + kPieceSpacing * SinDeg(tilt + 90), py - kPieceSpacing * CosDeg(tilt + 90), gfx);

    // Only a platform further along than any reached before catches the player.
    if (flying && std::fabs(m_GameVar[kPlayerX] - cx) < 48 &&
        std::fabs(m_GameVar[kPlayerY] - (cy - 8)) < 12 && static_cast<float>(v) > highest) {
      m_GameVar[kStanding] = static_cast<float>(v);
      m_GameVar[kHighest] = static_cast<float>(v);
      m_GameVar[kOffset] = m_GameVar[kPlayerX] - cx;
      p_PlaySFX(sLand, 1, 1, 0);
      const float type = m_Store[p + kType];
      const int perNumber = type == kGoal ? 50 : type == kBonus ? 15 : 5;
      p_Gimme(perNumber * v, m_GameVar[kPlayerX], m_GameVar[kPlayerY]);
    }
  }
  return 0;
}

// The puffs left behind a leap rise ever faster and fade out.
int c_MyApp::p_Bobby_Puffs() {
  for (int i = 0; i <= kLastPuff; i++) {
    const int o = 10 * i;
    if (m_Obj[o + kInUse] == 0) continue;
    if (m_Obj[o + kPuffAlpha] < 0.02f) {
      m_Obj[o + kInUse] = 0;
      continue;
    }
    m_Obj[o + kPuffY] += m_Obj[o + kPuffRise];
    m_Obj[o + kPuffRise] -= 0.075f;
    p_SetSize(0.5f);
    p_SetRot(m_Obj[o + kPuffHeading] - 90);  // the streak points the way the rider flew
    p_SetCol(255, 255, 255, m_Obj[o + kPuffAlpha]);
    p_DrawImg(0, m_Obj[o + kPuffX] - m_CamX, m_Obj[o + kPuffY] - m_CamY, gPuffFrame);
    m_Obj[o + kPuffAlpha] -= 0.02f;
  }
  return 0;
}

// The camera keeps the ridden platform at the left and looks half-way toward the next one's height.
int c_MyApp::p_Bobby_Camera() {
  p_ResetDraw();
  const int v = static_cast<int>(m_GameVar[kStanding]);
  if (v <= 0) return 0;
  const int n = static_cast<int>(m_GameVar[kPlatformCount]);
  const float here = std::trunc(m_Store[Platform(v) + kAnchorY]);
  // The goal has no next platform: there the camera simply centres on it.
  const float next = v < n ? std::trunc(m_Store[Platform(v + 1) + kAnchorY]) : here;
  m_CamTargetX = m_Store[Platform(v) + kAnchorX] - 256;
  m_CamTargetY = here + std::trunc((here - next) / 2) - bb_Zandrolux_jscrh / 2;
  return 0;
}

// Falling out, leaping, the goal, flight and the rider.
int c_MyApp::p_Bobby_Player() {
  const float H = bb_Zandrolux_jscrh;
  // Only a rider in the air can fall out: a new chain starts the rider on its first platform
  // while the camera is still gliding back from the goal, however high that goal was. A leap
  // taken during that glide is measured from the view the camera is heading for, when that one
  // is lower, so the rider does not fall out of a view that is still on its way.
  const float viewY = std::max(m_CamY, m_CamTargetY);
  if (m_GameVar[kStanding] == 0 && m_GameVar[kPlayerY] - viewY > 1.5f * H) {
    if (m_GameOver == 0) p_PlaySFX(sFell, 1, 1, 0);
    m_GameOver = 1;
  }

  const float n = m_GameVar[kPlatformCount];
  const float standing = m_GameVar[kStanding];
  if (m_Fire != 0) {
    if (m_GameVar[kJumpLatch] == 0 && standing > 0 && standing < n) {
      m_GameVar[kTrailTimer] = 0;
      m_GameVar[kVelX] = kJumpVX;
      m_GameVar[kVelY] = kJumpVY;
      m_GameVar[kStanding] = 0;
      m_GameVar[kJumpLatch] = 1;
      p_PlaySFX(sJump, 1, 1, 0);
    }
  } else {
    m_GameVar[kJumpLatch] = 0;
  }

  m_GameVar[kHeading] = maths::ATan2(-m_GameVar[kVelX], m_GameVar[kVelY]) * kDegPerRad + 180;

  if (m_GameVar[kStanding] == n) {
    if (m_GameVar[kGoalCountdown] == kGoalWait) p_PlaySFX(sGoal, 1, 1, 0);
    m_GameVar[kGoalCountdown] -= 1;
    if (m_GameVar[kGoalCountdown] < 0) p_Bobby_Build();
  }

  if (m_GameVar[kStanding] != 0)
    m_GameVar[kHeading] = 0;
  else
    p_Bobby_Fly();

  p_SetSize(0.75f);
  p_SetRot(m_GameVar[kHeading]);  // the hat leads the leap
  p_DrawGfx(m_GameVar[kPlayerX] - m_CamX, m_GameVar[kPlayerY] - m_CamY, gPlayer);
  return 0;
}

// Letting go of fire cuts the leap short: the forward speed drains and the fall gets heavier.
int c_MyApp::p_Bobby_Fly() {
  m_GameVar[kPlayerX] += m_GameVar[kVelX];
  m_GameVar[kPlayerY] += m_GameVar[kVelY];

  m_GameVar[kTrailTimer] -= 1;
  if (m_GameVar[kTrailTimer] < 0) {
    m_GameVar[kTrailTimer] = 2;
    const int o = p_FreeObj(kLastPuff);
    if (o >= 0) {
      m_Obj[o + kInUse] = 1;
      m_Obj[o + kPuffX] = m_GameVar[kPlayerX];
      m_Obj[o + kPuffY] = m_GameVar[kPlayerY];
      m_Obj[o + kPuffRise] = 0;
      m_Obj[o + kPuffHeading] = m_GameVar[kHeading];
      m_Obj[o + kPuffAlpha] = 1;
    }
  }

  m_GameVar[kVelY] += kGravity;
  if (m_GameVar[kJumpLatch] == 0) {
    m_GameVar[kVelY] += kShortHopDrag;
    m_GameVar[kVelX] = std::max(0.0f, m_GameVar[kVelX] * 0.4f);
  }
  m_GameVar[kVelY] = std::min(m_GameVar[kVelY], kMaxFall);
  return 0;
}
