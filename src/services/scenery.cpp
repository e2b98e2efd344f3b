// The field of drifting specks behind several games, used three ways: parallax stars, ground
// specks that scroll rigidly with the camera, and a vortex that swirls them into the middle of
// the screen. Also the segment intersection test the games use for their hit checks.
// Specks are drawn in screen units, unrotated (the menu's snow moves and turns the same records
// itself and wraps them here).
#include <cmath>

#include "app/app.h"
#include "services/maths.h"

namespace {

// Star record slots.
constexpr int kFrame = 0, kX = 1, kY = 2, kDepth = 3, kAngle = 5, kSpin = 6;

constexpr int kPartsSheet = 96;
constexpr int kMaxLimit = 499;

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace

int c_MyApp::p_ResetStars(int n) {
  if (n >= 1 && n <= kMaxLimit) m_StarLast = n;
  for (int i = 0; i <= m_StarLast; i++) {
    const int s = 10 * i;
    m_Stars[s + kFrame] = std::floor(Rnd() * 255.99f);
    m_Stars[s + kX] = Rnd(-8, bb_Zandrolux_jscrw + 8);
    m_Stars[s + kY] = Rnd(-8, bb_Zandrolux_jscrh + 8);
    m_Stars[s + kDepth] = Rnd(0.2f, 0.8f);
    m_Stars[s + kAngle] = Rnd(0, 360);
    m_Stars[s + kSpin] = Rnd(-0.5f, 0.5f);
  }
  return 0;
}

// A speck that leaves the band around the screen comes back on the far side as a new speck,
// so the field never thins out or repeats visibly.
void c_MyApp::wrapSpeck(int s) {
  const float w = bb_Zandrolux_jscrw, h = bb_Zandrolux_jscrh, ov = bb_Zandrolux_overscan;
  const float margin = ov + 16;
  const float spanW = w + 2 * ov + 32, spanH = h + 2 * ov + 32;
  auto renew = [&] {
    m_Stars[s + kDepth] = Rnd(0.2f, 0.8f);
    m_Stars[s + kFrame] = std::floor(Rnd() * 255.99f);
  };
  float& x = m_Stars[s + kX];
  float& y = m_Stars[s + kY];
  if (x < -margin) {
    x += spanW;
    y = Rnd(-8, h + 8);
    renew();
  }
  if (x > w + margin) {
    x -= spanW;
    y = Rnd(-8, h + 8);
    renew();
  }
  if (y < -margin) {
    y += spanH;
    x = Rnd(-8, w + 8);
    renew();
  }
  if (y > h + margin) {
    y -= spanH;
    x = Rnd(-8, w + 8);
    renew();
  }
}

// Far stars (low depth) drift slower and shine dimmer than near ones.
int c_MyApp::p_DoStars(float dx, float dy) {
  p_ResetDraw();
  for (int i = 0; i <= m_StarLast; i++) {
    const int s = 10 * i;
    const float depth = m_Stars[s + kDepth];
    m_Stars[s + kX] += dx * depth;
    m_Stars[s + kY] += dy * depth;
    wrapSpeck(s);
    m_Stars[s + kAngle] += m_Stars[s + kSpin];
    p_Alpha(m_Stars[s + kDepth]);
    p_DrawImg(kPartsSheet, m_Stars[s + kX], m_Stars[s + kY], m_Stars[s + kFrame]);
  }
  p_ResetDraw();
  return 0;
}

// Ground specks are painted on the floor: they all move exactly with the camera.
int c_MyApp::p_DoGrass(float dx, float dy) {
  p_ResetDraw();
  p_Alpha(0.5f);
  for (int i = 0; i <= m_StarLast; i++) {
    const int s = 10 * i;
    m_Stars[s + kX] += dx;
    m_Stars[s + kY] += dy;
    wrapSpeck(s);
    m_Stars[s + kAngle] += m_Stars[s + kSpin];
    p_DrawImg(kPartsSheet, m_Stars[s + kX], m_Stars[s + kY], m_Stars[s + kFrame]);
  }
  p_ResetDraw();
  return 0;
}

// Every speck turns about the centre by its depth in degrees and falls about one unit inward
// per update; one that reaches the middle starts again just outside a random edge.
int c_MyApp::p_DoVortex(float, float) {
  p_ResetDraw();
  const float w = bb_Zandrolux_jscrw, h = bb_Zandrolux_jscrh;
  const float cx = w / 2, cy = h / 2;
  for (int i = 0; i <= m_StarLast; i++) {
    const int s = 10 * i;
    const double offX = m_Stars[s + kX] - cx;
    const double offY = m_Stars[s + kY] - cy;
    const double r = std::sqrt(offX * offX + offY * offY);
    const double turned = (maths::ATan2(offX, -offY) * kRadToDeg + m_Stars[s + kDepth]) * kDegToRad;
    const double pull = r < 2 ? 2 : (r > 640 ? 640 : r);
    m_Stars[s + kX] = static_cast<float>(cx + r * maths::Sin(turned) - offX / pull);
    m_Stars[s + kY] = static_cast<float>(cy - r * maths::Cos(turned) - offY / pull);

    if (std::fabs(m_Stars[s + kY] - cy) < 3 && std::fabs(m_Stars[s + kX] - cx) < 3) {
      const int side = static_cast<int>(std::floor(1 + Rnd() * 3.99f));
      if (side == 1 || side == 2) {
        m_Stars[s + kX] = side == 1 ? -64 : w + 64;
        m_Stars[s + kY] = Rnd(-64, h + 64);
      } else {
        m_Stars[s + kY] = side == 3 ? -64 : h + 64;
        m_Stars[s + kX] = Rnd(-64, w + 64);
      }
      m_Stars[s + kDepth] = Rnd(0.2f, 0.8f);
      m_Stars[s + kFrame] = p_Rand(0, 255);
    }

    p_Alpha(m_Stars[s + kDepth]);
    p_DrawImg(kPartsSheet, m_Stars[s + kX], m_Stars[s + kY], m_Stars[s + kFrame]);
  }
  p_ResetDraw();
  return 0;
}

// Segments that touch at an end point meet; parallel, collinear and zero-length ones never do.
// Worked in double so that exact end-point contacts are not lost to rounding.
bool c_MyApp::p_LinesCollide(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4) {
  m_HitX = kUnset;
  m_HitY = kUnset;
  const double ax = double(x2) - x1, ay = double(y2) - y1;
  const double bx = double(x4) - x3, by = double(y4) - y3;
  const double ox = double(x1) - x3, oy = double(y1) - y3;
  const double den = by * ax - bx * ay;
  if (den == 0) return false;
  const double ua = (bx * oy - by * ox) / den;
  // Written as "not inside" so that a segment with a NaN end never reports a hit.
  if (!(ua >= 0 && ua <= 1)) return false;
  const double ub = (ax * oy - ay * ox) / den;
  if (!(ub >= 0 && ub <= 1)) return false;
  m_HitX = static_cast<float>(x1 + ua * ax);
  m_HitY = static_cast<float>(y1 + ua * ay);
  return true;
}
