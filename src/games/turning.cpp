// The turning rule that the sheep, the kite, the night bird and the room shooter's crawlers share:
// which way, and how far, to turn from one value to another on a circular range, so a heading of
// 350 turns +20 to reach 10 rather than -340.
#include <cmath>

#include "app/app.h"

namespace {

// a mod g, taken into 0 .. g whatever the sign of a.
float Wrap(float a, float g) {
  float r = std::fmod(a, g);
  if (r < 0) r += g;
  return r;
}

}  // namespace

int c_MyApp::m_WhichWayDoIGo(float a, float b, float lo, float hi) {
  const float g = hi - lo + 1;
  const float t = Wrap(Wrap(b, g) - Wrap(a, g), g) + lo;
  const float half = lo + static_cast<float>(static_cast<int>(hi - lo) / 2);
  return static_cast<int>(t > half ? t - g : t);
}
