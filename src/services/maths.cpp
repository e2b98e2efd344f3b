// Sine, cosine and arc tangent from argument reduction and short polynomials. Only +, -, *, / and
// exact library operations (round, fmod, fabs, copysign, sqrt) appear here, and the build turns
// off fused multiply-adds, so the desktop and the browser work out the same bits.
#include "services/maths.h"

#include <cmath>

namespace maths {

// [SECTION] Sine and cosine

namespace {

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// pi/2 in three pieces: the first two have 33 significant bits, so k times either is exact for any
// k below 2^20 and the remainder x - k*pi/2 loses nothing to cancellation.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;

// x = k * pi/2 + r with |r| <= about pi/4, r held as hi + lo; quadrant is k mod 4.
struct Reduced {
  int quadrant;
  double hi, lo;
};

Reduced ReduceToQuarter(double x) {
  if (std::fabs(x) <= kQuarterPi) return {0, x, 0};
  const double k = std::round(x * kTwoOverPi);
  const double r1 = x - k * kHalfPi1;  // exact
  const double w = k * kHalfPi2;        // exact
  const double r2 = r1 - w;
  const double lost = (r1 - r2) - w;    // what rounding r2 left out
  const double tail = lost - k * kHalfPi3;
  const double hi = r2 + tail;
  // fmod is exact, so the quadrant is right however large k is.
  const int q = static_cast<int>(std::fmod(k, 4.0));
  return {(q + 4) & 3, hi, (r2 - hi) + tail};
}

// sin(hi + lo) with lo below an ulp of hi, by the Taylor series to the 17th power: on |r| <= pi/4
// the first term left out is below 1e-19.
double SinNear(double r, double lo) {
  const double z = r * r;
  const double p =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 +
                     z * (-1.0 / 39916800 +
                          z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)))))));
  return r + (r * z * p + lo * (1 - 0.5 * z));
}

// cos(hi + lo), to the 16th power. 1 - z/2 is formed with its rounding error kept, which holds the
// result near pi/4 (where it is about 0.7) within one unit.
double CosNear(double r, double lo) {
  const double z = r * r;
  const double p =
      1.0 / 24 +
      z * (-1.0 / 720 +
           z * (1.0 / 40320 +
                z * (-1.0 / 3628800 +
                     z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z * (1.0 / 20922789888000))))));
  const double half = 0.5 * z;
  const double w = 1 - half;
  const double lost = (1 - w) - half;
  return w + (lost + (z * z * p - r * lo));
}

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;  // keeps the sign of a zero
  const Reduced a = ReduceToQuarter(x);
  switch (a.quadrant) {
    case 0: return SinNear(a.hi, a.lo);
    case 1: return CosNear(a.hi, a.lo);
    case 2: return -SinNear(a.hi, a.lo);
    default: return -CosNear(a.hi, a.lo);
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced a = ReduceToQuarter(x);
  switch (a.quadrant) {
    case 0: return CosNear(a.hi, a.lo);
    case 1: return -SinNear(a.hi, a.lo);
    case 2: return -CosNear(a.hi, a.lo);
    default: return SinNear(a.hi, a.lo);
  }
}

// [SECTION] Arc tangent

namespace {

// atan(k/8) for k = 0..8, each as a double and the rest it leaves out.
constexpr double kAtanEighthHi[9] = {
    0.0,
    0x1.fd5ba9aac2f6ep-4,
    0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2,
    0x1.dac670561bb4fp-2,
    0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1,
    0x1.700a7c5784634p-1,
    0x1.921fb54442d18p-1,
};
constexpr double kAtanEighthLo[9] = {
    0.0,
    -0x1.cd37686760c17p-59,
    0x1.8ab6e3cf7afbdp-57,
    -0x1.c63aae6f6e918p-56,
    0x1.a2b7f222f65e2p-56,
    -0x1.928df287a668fp-58,
    0x1.2419a87f2a458p-56,
    -0x1.8c34d25aadef6p-56,
    0x1.1a62633145c07p-55,
};
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0, kHalfPiLo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;

// atan(u) for |u| <= 1/16: the series to the 15th power (the next term is below 1e-19 of u).
double AtanSmall(double u) {
  const double z = u * u;
  const double p =
      -1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15))))));
  return u + u * z * p;
}

// atan(n / d) for 0 <= n <= d, d > 0 and finite, by the nearest eighth c of the slope:
// atan(n/d) = atan(c) + atan(u) with u = (n - c d) / (d + c n). The numerator is formed from n and
// d without rounding the slope first: c d is split exactly and n - c d cancels exactly.
double AtanOfRatio(double n, double d) {
  // Keep d well inside the range where the split below neither overflows nor loses bits.
  if (d > 0x1p1000) {
    n *= 0x1p-60;
    d *= 0x1p-60;
  } else if (d < 0x1p-900) {
    n *= 0x1p600;
    d *= 0x1p600;
  }
  const double t = n / d;
  const int k = static_cast<int>(std::round(t * 8));
  if (k == 0) return AtanSmall(t);
  // d = high + low with high holding 49 significant bits, so k * high (k <= 8) is exact.
  const double spread = d * 17;
  const double high = spread - (spread - d);
  const double low = d - high;
  const double c = k / 8.0;
  const double numerator = (n - k * high / 8) - k * low / 8;
  const double u = numerator / (d + c * n);
  return kAtanEighthHi[k] + (kAtanEighthLo[k] + AtanSmall(u));
}

}  // namespace

double ATan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool steep = ay > ax;
  double a;
  if (std::isinf(ax) && std::isinf(ay)) {
    a = kAtanEighthHi[8];
  } else if (std::isinf(ax) || std::isinf(ay) || ay == 0) {
    a = 0;  // flat, or straight up the axis once folded
  } else if (steep) {
    a = AtanOfRatio(ax, ay);
  } else {
    a = AtanOfRatio(ay, ax);
  }
  // Fold the first-octant angle a out to its quadrant. A negative zero x counts as the left side.
  const bool left = std::signbit(x);
  double angle;
  if (!left && !steep) {
    angle = a;
  } else if (!left) {
    angle = kHalfPiHi + (kHalfPiLo - a);
  } else if (steep) {
    angle = kHalfPiHi + (kHalfPiLo + a);
  } else {
    angle = kPiHi + (kPiLo - a);
  }
  return std::copysign(angle, y);
}

// [SECTION] Float forms

float Sin(float x) {
  return static_cast<float>(Sin(static_cast<double>(x)));
}
float Cos(float x) {
  return static_cast<float>(Cos(static_cast<double>(x)));
}
float ATan2(float y, float x) {
  return static_cast<float>(ATan2(static_cast<double>(y), static_cast<double>(x)));
}
float Hypot(float x, float y) {
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace maths
