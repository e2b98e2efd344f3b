// The game's own sine, cosine and arc tangent against the C library's long double forms, which
// carry 11 more bits than a double: every result within a couple of units in the last place.
#include "services/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Distance from `got` to the true value in units of the last place of the type the game uses.
template <typename T>
double UlpsOff(T got, long double truth) {
  const T rounded = static_cast<T>(truth);
  const T ulp = std::nextafter(std::fabs(rounded), std::numeric_limits<T>::infinity()) - std::fabs(rounded);
  // Near zero the spacing of the type's smallest normal numbers stands in.
  const T unit = std::max(ulp, std::numeric_limits<T>::min());
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / unit);
}

constexpr double kMaxUlps = 2;

// A repeatable spread of inputs.
struct Sweep {
  uint64_t s = 88172645463325252ull;
  double Next(double lo, double hi) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return lo + (hi - lo) * static_cast<double>(s >> 11) * 0x1p-53;
  }
};

constexpr double kPi = 3.14159265358979323846;

TEST(Maths, SineAndCosineOfDoublesAreWithinTwoUlps) {
  const double table[] = {0,        -0.0,          1e-300,      1e-8,        0.5,    kPi / 4, kPi / 2,
                          3 * kPi / 4, kPi,        3 * kPi / 2, 2 * kPi,     -kPi,   -kPi / 2, 10,
                          -10,      100,           1e4,         -1e5,        123456.789, 1e6, 355};
  for (double x : table) {
    SCOPED_TRACE(x);
    EXPECT_LE(UlpsOff(maths::Sin(x), std::sin(static_cast<long double>(x))), kMaxUlps);
    EXPECT_LE(UlpsOff(maths::Cos(x), std::cos(static_cast<long double>(x))), kMaxUlps);
  }
  Sweep sweep;
  for (int i = 0; i < 200000; i++) {
    const double x = sweep.Next(-2000, 2000);
    ASSERT_LE(UlpsOff(maths::Sin(x), std::sin(static_cast<long double>(x))), kMaxUlps) << x;
    ASSERT_LE(UlpsOff(maths::Cos(x), std::cos(static_cast<long double>(x))), kMaxUlps) << x;
  }
}

// The games turn degrees into float radians and take the float sine, as they always have.
TEST(Maths, DegreeHelpersAreWithinOneFloatUlpOfTheirRadians) {
  const float degrees[] = {0, 90, -90, 180, 270, 360, -360, 45, 30, 1e-3f, 720, -1080, 12345.5f, 4e5f, -7e5f};
  for (float d : degrees) {
    SCOPED_TRACE(d);
    const long double r = d / maths::kDegPerRad;
    EXPECT_LE(UlpsOff(maths::SinDeg(d), std::sin(r)), 1.0);
    EXPECT_LE(UlpsOff(maths::CosDeg(d), std::cos(r)), 1.0);
  }
  EXPECT_EQ(maths::SinDeg(90), 1.0f);
  EXPECT_EQ(maths::CosDeg(0), 1.0f);
  EXPECT_EQ(maths::CosDeg(180), -1.0f);
  Sweep sweep;
  for (int i = 0; i < 100000; i++) {
    const float x = static_cast<float>(sweep.Next(-5000, 5000));
    ASSERT_LE(UlpsOff(maths::Sin(x), std::sin(static_cast<long double>(x))), 1.0) << x;
    ASSERT_LE(UlpsOff(maths::Cos(x), std::cos(static_cast<long double>(x))), 1.0) << x;
  }
}

// A flipped sign must flip the sine and keep the cosine bit for bit, or a mirrored run drifts.
TEST(Maths, SineIsOddAndCosineEvenToTheBit) {
  Sweep sweep;
  for (int i = 0; i < 10000; i++) {
    const double x = sweep.Next(0, 1e5);
    ASSERT_EQ(maths::Sin(-x), -maths::Sin(x)) << x;
    ASSERT_EQ(maths::Cos(-x), maths::Cos(x)) << x;
  }
  EXPECT_TRUE(std::signbit(maths::Sin(-0.0)));
}

TEST(Maths, NonFiniteAnglesGiveNotANumber) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(maths::Sin(x)));
    EXPECT_TRUE(std::isnan(maths::Cos(x)));
  }
}

TEST(Maths, ArcTangentKeepsTheCLibrarysQuadrantsAndAxes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double y, x, want;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.0},     {-0.0, 0.0, -0.0},   {0.0, -0.0, kPi},    {-0.0, -0.0, -kPi},
      {0.0, -3, kPi},      {-0.0, -3, -kPi},    {0.0, 3, 0.0},       {-0.0, 3, -0.0},
      {2, 0.0, kPi / 2},   {2, -0.0, kPi / 2},  {-2, 0.0, -kPi / 2}, {1, 1, kPi / 4},
      {1, -1, 3 * kPi / 4}, {-1, -1, -3 * kPi / 4}, {-1, 1, -kPi / 4}, {inf, inf, kPi / 4},
      {inf, -inf, 3 * kPi / 4}, {-inf, 5, -kPi / 2}, {5, -inf, kPi}, {-5, inf, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
    const double got = maths::ATan2(c.y, c.x);
    EXPECT_LE(UlpsOff(got, std::atan2(static_cast<long double>(c.y), static_cast<long double>(c.x))), kMaxUlps);
    EXPECT_EQ(std::signbit(got), std::signbit(c.want));
    EXPECT_NEAR(got, c.want, 1e-15);
  }
  EXPECT_TRUE(std::isnan(maths::ATan2(std::nan(""), 1.0)));
}

TEST(Maths, ArcTangentIsWithinTwoUlpsInEveryQuadrant) {
  Sweep sweep;
  for (int i = 0; i < 200000; i++) {
    // Magnitudes from 1e-6 to 1e6, so both near-axis and near-diagonal slopes come up.
    const double y = sweep.Next(-1, 1) * std::pow(10.0, sweep.Next(-6, 6));
    const double x = sweep.Next(-1, 1) * std::pow(10.0, sweep.Next(-6, 6));
    const long double truth = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    ASSERT_LE(UlpsOff(maths::ATan2(y, x), truth), kMaxUlps) << y << ", " << x;
    const float fy = static_cast<float>(y), fx = static_cast<float>(x);
    const long double fTruth = std::atan2(static_cast<long double>(fy), static_cast<long double>(fx));
    ASSERT_LE(UlpsOff(maths::ATan2(fy, fx), fTruth), 1.0) << fy << ", " << fx;
  }
}

TEST(Maths, HypotIsTheRoundedLength) {
  EXPECT_EQ(maths::Hypot(3, 4), 5.0f);
  EXPECT_EQ(maths::Hypot(-3, -4), 5.0f);
  EXPECT_EQ(maths::Hypot(0, -7.5f), 7.5f);
  Sweep sweep;
  for (int i = 0; i < 10000; i++) {
    const float x = static_cast<float>(sweep.Next(-1000, 1000));
    const float y = static_cast<float>(sweep.Next(-1000, 1000));
    ASSERT_LE(UlpsOff(maths::Hypot(x, y), std::hypot(static_cast<long double>(x), static_cast<long double>(y))), 1.0);
  }
}

}  // namespace
