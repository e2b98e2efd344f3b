// The small pure rules the real backends share (the desktop window and the browser page),
// kept apart from the window system and GL so they can be checked without a display: where the
// corners of a sprite frame land, how pad sticks and buttons are read, where a panned sound sits,
// how many updates a frame may catch up.
#pragma once

#include <cmath>

namespace zxglfw {

// Pad buttons the game numbers (0..14, see the README), pads read, and the key code of a button.
constexpr int kPadButtons = 15;
constexpr int kMaxPads = 4;
inline int PadKeyCode(int pad, int button) { return 256 + 32 * pad + button; }

// Stick values as the game reads them: small deflections inside the dead zone read as rest,
// and the vertical axis is positive for up (GLFW reports down as positive).
constexpr float kStickDeadZone = 0.15f;
inline void StickFromAxes(float axisX, float axisY, float& outX, float& outY) {
  if (!(std::isfinite(axisX) && std::isfinite(axisY)) ||
      axisX * axisX + axisY * axisY < kStickDeadZone * kStickDeadZone) {
    outX = outY = 0;
    return;
  }
  outX = std::fmax(-1.0f, std::fmin(1.0f, axisX));
  outY = std::fmax(-1.0f, std::fmin(1.0f, -axisY));
}

// Where points of a sprite frame of w x h pixels land when it is drawn at (x, y): the handle sits
// at the frame centre or at its top-left corner, the frame is scaled, then turned
// counter-clockwise on the screen (y grows downward). (lx[i], ly[i]) are in the frame's own pixels.
inline void PlaceImagePoints(float x, float y, float rotation, float sx, float sy, float w, float h, bool centred,
                             const float* lx, const float* ly, int n, float* outX, float* outY) {
  const float hx = centred ? w * 0.5f : 0.0f, hy = centred ? h * 0.5f : 0.0f;
  if (rotation == 0.0f) {
    for (int i = 0; i < n; i++) {
      outX[i] = x + (lx[i] - hx) * sx;
      outY[i] = y + (ly[i] - hy) * sy;
    }
    return;
  }
  const float a = rotation * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < n; i++) {
    const float px = (lx[i] - hx) * sx, py = (ly[i] - hy) * sy;
    outX[i] = x + px * c + py * s;
    outY[i] = y - px * s + py * c;
  }
}

// The corners of the frame's rectangle [left, right) x [top, bottom) (the whole frame by
// default), in the order top-left, top-right, bottom-right, bottom-left.
inline void ImagePartCorners(float x, float y, float rotation, float sx, float sy, float w, float h,
                             bool centred, float left, float top, float right, float bottom, float outX[4],
                             float outY[4]) {
  const float lx[4] = {left, right, right, left}, ly[4] = {top, top, bottom, bottom};
  PlaceImagePoints(x, y, rotation, sx, sy, w, h, centred, lx, ly, 4, outX, outY);
}

inline void ImageCorners(float x, float y, float rotation, float sx, float sy, float w, float h, bool centred,
                         float outX[4], float outY[4]) {
  ImagePartCorners(x, y, rotation, sx, sy, w, h, centred, 0, 0, w, h, outX, outY);
}

// How a sprite's texels are read. Unturned and at its own size, or at half, a quarter... of it
// (to within half a pixel over the frame), each pixel takes its one texel of the mip level of that
// size as it is (kSampleTexel + level: the cheapest read for a software renderer, and the
// crispest). Otherwise the texture is filtered within the mip level that fits the scale
// (kSampleFiltered). sx and sy are pixels per texel; a level is only read one to one when its
// texels line up with the frame's, which `alignment` (the largest power of two dividing the
// frame's position and the sheet's size) tells.
constexpr float kSampleShape = -1, kSampleTexel = 0, kSampleFiltered = 100;
constexpr int kTexelLevels = 5;  // one to one down to a sixteenth of the size
inline float SpriteSampling(float rotation, float sx, float sy, float w, float h, int alignment) {
  if (rotation != 0.0f) return kSampleFiltered;
  const float ax = std::fabs(sx), ay = std::fabs(sy);
  for (int level = 0; level < kTexelLevels && (1 << level) <= alignment; level++) {
    const float k = static_cast<float>(1 << level);
    if (std::fabs(ax * k - 1) * w / k <= 0.5f && std::fabs(ay * k - 1) * h / k <= 0.5f) {
      return kSampleTexel + static_cast<float>(level);
    }
  }
  return kSampleFiltered;
}

// The mip level a filtered sprite reads: the one nearest the texels a pixel spans (the larger
// across the screen's two axes), as a GPU picks it; level 0 up to 1.41 texels a pixel.
inline int MipLevelFor(float rotation, float sx, float sy) {
  const float ax = std::fabs(sx), ay = std::fabs(sy);
  if (!(ax > 0 && ay > 0)) return 30;
  const float a = rotation * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
  const float acrossX = c * c / (ax * ax) + s * s / (ay * ay), acrossY = s * s / (ax * ax) + c * c / (ay * ay);
  const float lod = 0.5f * std::log2(std::fmax(acrossX, acrossY));
  if (!(lod > 0.5f)) return 0;
  return static_cast<int>(std::ceil(std::fmin(lod, 30.0f) - 0.5f));
}

// The texel coordinate (within the texture, in texels of the level read) of the point `local`
// pixels into a frame `size` texels long that starts at texel `origin`. Filtered, the frame's
// edges sit on the centres of its border texels, so filtering never reaches into a neighbouring
// frame. Read one to one at a level, pixel i of the frame lands in texel i of that level, the
// edges kept a hair inside the frame so rounding never picks a neighbour's texel.
inline float FrameTexel(int origin, float size, float local, float sampling) {
  if (sampling >= kSampleFiltered) return static_cast<float>(origin) + 0.5f + local * (size - 1) / size;
  const float k = static_cast<float>(1 << static_cast<int>(sampling)), inset = k / 64;
  return (static_cast<float>(origin) + inset / 2 + local * (size - inset) / size) / k;
}

// Pixel rectangle of frame `frame` in a sheet cut left to right, top to bottom into frames of
// frameW x frameH. False when the frame does not exist.
inline bool FrameRect(int frame, int frames, int frameW, int frameH, int sheetW, int& outX, int& outY) {
  if (frame < 0 || frame >= frames || frameW <= 0 || frameH <= 0) return false;
  const int columns = sheetW / frameW;
  if (columns <= 0) return false;
  outX = (frame % columns) * frameW;
  outY = (frame / columns) * frameH;
  return true;
}

// Whether a sheet of sheetW x sheetH holds at least `frames` whole frames of frameW x frameH.
inline bool SheetHolds(int sheetW, int sheetH, int frameW, int frameH, int frames) {
  if (frameW <= 0 || frameH <= 0 || frames <= 0) return false;
  return static_cast<long long>(sheetW / frameW) * (sheetH / frameH) >= frames;
}

// Source position of a panned channel: on the unit circle in front of the listener, so panning
// moves the sound without changing its loudness.
inline void PanPosition(float pan, float& x, float& z) {
  if (!std::isfinite(pan)) pan = 0;
  pan = std::fmax(-1.0f, std::fmin(1.0f, pan));
  x = pan;
  z = -std::sqrt(1.0f - pan * pan);
}

// Fixed-rate stepping: how many updates are due after `elapsed` more seconds, given the time
// already owed in `owed`. At most `cap` run per frame; a longer stall is forgiven rather than
// replayed, so a hitch never snowballs into a burst of catch-up updates.
inline int UpdatesDue(double& owed, double elapsed, double step, int cap) {
  if (elapsed > 0) owed += elapsed;
  int n = 0;
  while (owed >= step && n < cap) {
    owed -= step;
    n++;
  }
  if (owed >= step) owed = 0;
  return n;
}

// Whether the display paces buffer swaps. With working vsync a swap ends no sooner than one
// refresh after the previous one; without it (Xvfb, some drivers, remote desktops) frames follow
// each other as fast as they are drawn. A run of frames quicker than the refresh means nothing
// paces them, and the loop then renders only after an update, as a frame without one would
// show the same picture again. The verdict holds until the window or the swap interval changes.
struct SwapPacing {
  static constexpr int kQuickRun = 8;  // a few quick swaps are normal while a swap chain fills
  int quick = 0;
  bool paced = true;

  void Reset() { *this = SwapPacing{}; }
  // sinceLastSwap: seconds from the end of the previous swap to the end of this one, with only
  // drawing between them; refreshPeriod: seconds per refresh of the monitor.
  void Swapped(double sinceLastSwap, double refreshPeriod) {
    if (!paced) return;
    quick = sinceLastSwap < 0.9 * refreshPeriod ? quick + 1 : 0;
    if (quick >= kQuickRun) paced = false;
  }
};

// Area of the convex polygon (x[i], y[i]), i < n <= 8, that lies within [0, w] x [0, h]: the
// pixels a triangle or quad actually covers in a w x h framebuffer, for the fill counts.
inline float ClippedArea(const float* x, const float* y, int n, float w, float h) {
  float minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
  for (int i = 1; i < n; i++) {
    minX = std::fmin(minX, x[i]);
    maxX = std::fmax(maxX, x[i]);
    minY = std::fmin(minY, y[i]);
    maxY = std::fmax(maxY, y[i]);
  }
  if (maxX <= 0 || maxY <= 0 || minX >= w || minY >= h) return 0;
  float px[12], py[12];
  int m = n;
  for (int i = 0; i < n; i++) {
    px[i] = x[i];
    py[i] = y[i];
  }
  if (minX < 0 || minY < 0 || maxX > w || maxY > h) {
    // Cut by each edge of the framebuffer in turn: keep the inside, add the crossing points.
    for (int edge = 0; edge < 4 && m > 0; edge++) {
      const auto inside = [&](float ex, float ey) {
        return edge == 0 ? ex >= 0 : edge == 1 ? ex <= w : edge == 2 ? ey >= 0 : ey <= h;
      };
      float qx[12], qy[12];
      int k = 0;
      for (int i = 0; i < m; i++) {
        const float ax = px[i], ay = py[i], bx = px[(i + 1) % m], by = py[(i + 1) % m];
        const bool ain = inside(ax, ay), bin = inside(bx, by);
        if (ain) {
          qx[k] = ax;
          qy[k++] = ay;
        }
        if (ain != bin) {
          const float limit = edge == 0 ? 0 : edge == 1 ? w : edge == 2 ? 0 : h;
          const float t = edge < 2 ? (limit - ax) / (bx - ax) : (limit - ay) / (by - ay);
          qx[k] = ax + t * (bx - ax);
          qy[k++] = ay + t * (by - ay);
        }
      }
      m = k;
      for (int i = 0; i < m; i++) {
        px[i] = qx[i];
        py[i] = qy[i];
      }
    }
  }
  float twice = 0;
  for (int i = 0; i < m; i++) twice += px[i] * py[(i + 1) % m] - px[(i + 1) % m] * py[i];
  return std::fabs(twice) * 0.5f;
}

// Number of straight segments for an ellipse of the given radii in pixels, so the outline never
// strays more than a quarter pixel from the true curve.
inline int OvalSegments(float rx, float ry) {
  const float r = std::fmax(std::fabs(rx), std::fabs(ry));
  if (!(r > 0.25f)) return 8;
  const float step = std::acos(1.0f - 0.25f / r);
  const float segments = std::ceil(3.14159265358979f / step);
  if (!(segments < 128.0f)) return 128;  // a radius so large the step rounds to nothing
  const int n = static_cast<int>(segments);
  return n < 8 ? 8 : n;
}

}  // namespace zxglfw
