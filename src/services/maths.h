// The game's own trigonometry. The C library's sin, cos and atan2 are not correctly rounded, and
// each one rounds a few inputs in a hundred differently: the desktop's and the browser's libraries
// disagree in the last bit often enough that a recorded game drifts apart within seconds. These
// are built from +, -, *, / and exact operations only, so every IEEE machine gets the same bits.
// Each stays within about one unit in the last place of the true value.
//
// sqrt, fabs, floor, ceil, trunc, round and fmod are exact everywhere and stay on std::.
#pragma once

namespace maths {

// Degrees per radian, as a float: the game's degree helpers divide by it.
constexpr float kDegPerRad = 57.29577951308232f;

// Radians. Accurate to about a million radians (far beyond any angle a game turns through); past
// that the result is still the same on every machine, only less accurate.
double Sin(double x);
double Cos(double x);
// The angle of (x, y) from the positive x axis, in -pi..pi, with the C library's signs on the
// axes: ATan2(+-0, -0) and ATan2(+-0, negative) are +-pi, ATan2(+-0, +0) is +-0.
double ATan2(double y, double x);

// Float forms: worked in double and rounded once, as close as sinf and friends, and the same bits
// on every machine.
float Sin(float x);
float Cos(float x);
float ATan2(float y, float x);
// The length of (x, y). Squares of floats are exact in double, so this rounds twice at most.
float Hypot(float x, float y);

// A direction in the game's degrees: converted with the float kDegPerRad as the games always have.
inline float SinDeg(float deg) {
  return Sin(deg / kDegPerRad);
}
inline float CosDeg(float deg) {
  return Cos(deg / kDegPerRad);
}

}  // namespace maths
