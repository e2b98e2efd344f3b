// Short-lived particles (sparks, debris, bouncing bits, score pop-ups) that every game throws
// into one shared pool of 10-float records, plus the free-record searches of the object table
// and the clearing of the grid store. A full pool drops new particles silently; particles live
// in world units and are drawn relative to the camera, over the scene, once per update.
#include <cmath>
#include <string>

#include "app/app.h"
#include "services/maths.h"

namespace {

// Particle record slots.
constexpr int kKind = 0, kX = 1, kY = 2, kVelX = 3, kVelY = 4, kAngle = 5, kSpin = 6, kLife = 7, kColour = 8,
              kFrame = 9;
constexpr int kFloor = kAngle;  // a bouncing particle keeps its floor where the others keep an angle

constexpr int kBouncer = 3, kSlowFader = 4, kBlock = 16, kScorePopUp = 99;
constexpr int kPartsSheet = 96;
constexpr int kYellow = 3;
constexpr int kMaxLimit = 499;   // the largest particle limit a game may ask for
constexpr int kObjFamilyB = 50;  // first object record of the second family

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace

// ------------------------------------------------------------------------------------------
// [SECTION] Random whole numbers
// ------------------------------------------------------------------------------------------

float c_MyApp::p_Rand(float lo, float hi) {
  return std::floor(lo + (hi + 0.99f - lo) * Rnd());
}

// ------------------------------------------------------------------------------------------
// [SECTION] The particle pool
// ------------------------------------------------------------------------------------------

// The highest free record wins, so a fresh burst fills the pool from the top down.
int c_MyApp::p_FreeParticle() {
  for (int i = m_ParticleLast; i >= 0; i--) {
    if (m_Particles[10 * i + kKind] == 0) return 10 * i;
  }
  return -1;
}

int c_MyApp::p_AddParticle(int kind, float x, float y, float vx, float vy, int frame, int colour,
                           int extraLife) {
  const int p = p_FreeParticle();
  if (p < 0) return 0;
  m_Particles[p + kKind] = static_cast<float>(kind);
  m_Particles[p + kX] = x;
  m_Particles[p + kY] = y;
  m_Particles[p + kVelX] = vx;
  m_Particles[p + kVelY] = vy;
  m_Particles[p + kAngle] = std::floor(Rnd() * 360.99f);
  m_Particles[p + kSpin] = Rnd(-7, 7);
  m_Particles[p + kLife] = static_cast<float>(extraLife + 1);
  m_Particles[p + kColour] = static_cast<float>(colour);
  m_Particles[p + kFrame] = static_cast<float>(frame);
  return 0;
}

int c_MyApp::p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed) {
  // The random direction and speed are drawn even when the pool turns out to be full.
  if (angle == kUnset) angle = Rnd(0, 360);
  if (speed == kUnset) speed = Rnd(3, 8);
  const int p = p_FreeParticle();
  if (p < 0) return 0;
  const double rad = angle * kDegToRad;
  m_Particles[p + kKind] = static_cast<float>(kind);
  m_Particles[p + kX] = x;
  m_Particles[p + kY] = y;
  m_Particles[p + kVelX] = static_cast<float>(maths::Sin(rad) * speed);
  m_Particles[p + kVelY] = static_cast<float>(-maths::Cos(rad) * speed);
  m_Particles[p + kAngle] = Rnd(0, 360);
  m_Particles[p + kSpin] = Rnd(-8, 8);
  if (kind == kBouncer) {
    // A bouncing bit lands somewhere around the height it was thrown from and never spins.
    m_Particles[p + kFloor] = y + Rnd(-16, 16);
    m_Particles[p + kSpin] = 0;
  }
  m_Particles[p + kLife] = Rnd(0.7f, 1.3f);
  m_Particles[p + kColour] = static_cast<float>(colour);
  m_Particles[p + kFrame] = std::floor(Rnd() * 255.99f);
  return 0;
}

// The points always count; only the floating number is lost when the pool is full.
int c_MyApp::p_Gimme(int points, float x, float y) {
  m_Score += points;
  return p_AddParticle(kScorePopUp, x, y, 0, -0.25f, points, kYellow, 0);
}

// An out-of-range limit keeps the previous one; the pool is emptied either way.
int c_MyApp::p_ResetParticles(int n) {
  m_HudFlip = 0;
  if (n >= 1 && n <= kMaxLimit) m_ParticleLast = n;
  if (m_ParticleLast < 0) return 0;
  for (int i = 0; i <= m_ParticleLast; i++) m_Particles[10 * i + kKind] = 0;
  return 0;
}

int c_MyApp::p_DoParticles(float scale) {
  p_ResetDraw();
  for (int i = 0; i <= m_ParticleLast; i++) {
    const int p = 10 * i;
    const float kind = m_Particles[p + kKind];
    if (!(kind > 0)) continue;

    m_Particles[p + kX] += m_Particles[p + kVelX];
    m_Particles[p + kY] += m_Particles[p + kVelY];
    m_Particles[p + kAngle] += m_Particles[p + kSpin];
    p_SetRot(kind == kScorePopUp ? 0 : m_Particles[p + kAngle]);

    // Gravity and drag act after the move, so the first update goes at the launch velocity.
    if (kind == 2) {
      m_Particles[p + kVelX] *= 0.95f;
      m_Particles[p + kVelY] += 0.2f;
    } else if (kind == kBouncer) {
      m_Particles[p + kVelX] *= 0.98f;
      m_Particles[p + kVelY] += 0.2f;
      if (m_Particles[p + kY] > m_Particles[p + kFloor]) m_Particles[p + kVelY] = Rnd(-3, -1);
    }

    const float life = m_Particles[p + kLife];
    p_Alpha(life < 1 ? life : 1);
    p_SetSize(scale, scale);
    p_Ink(static_cast<int>(m_Particles[p + kColour]), 1);

    const float sx = m_Particles[p + kX] - m_CamX;
    const float sy = m_Particles[p + kY] - m_CamY;
    if (kind > 0 && kind < 10) {
      p_DrawImg(kPartsSheet, sx, sy, m_Particles[p + kFrame]);
    } else if (kind == kBlock) {
      // Blocks sit on a coarse 16-unit screen grid, like chunky pixels.
      p_Rect(std::floor(sx / 16) * 16, std::floor(sy / 16) * 16, 16, 16);
    } else if (kind == kScorePopUp) {
      p_Text(sx, sy, std::to_string(static_cast<int>(m_Particles[p + kFrame])), 1, 1);
    }

    if (kind != kSlowFader) m_Particles[p + kLife] -= 0.01f;
    if (kind == kSlowFader || kind == kBlock) m_Particles[p + kLife] -= 0.003f;
    if (m_Particles[p + kLife] < 0) m_Particles[p + kKind] = 0;
  }
  p_ResetDraw();
  return 0;
}

// ------------------------------------------------------------------------------------------
// [SECTION] Object table and grid store
// ------------------------------------------------------------------------------------------

// Unlike the particle pool, the object searches hand out the lowest free record.
int c_MyApp::p_FreeObj(int last) {
  for (int i = 0; i <= last; i++) {
    if (m_Obj[10 * i] == 0) return 10 * i;
  }
  return -1;
}

// Records 0 to 49 are left to the game's first family of objects.
int c_MyApp::p_FreeObjB(int last) {
  for (int i = kObjFamilyB; i <= last; i++) {
    if (m_Obj[10 * i] == 0) return 10 * i;
  }
  return -1;
}

int c_MyApp::p_ResetGrid() {
  m_Store.fill(0);
  return 0;
}
