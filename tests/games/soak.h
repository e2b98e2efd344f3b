// How a game joins the soak run: its test file registers one plan with ZX_SOAK_PLAN, naming the
// game and, optionally, a steering helper that presses keys toward the objective part of the time
// and a mid-game jump that puts a fresh start into a later phase. The soak itself (soak_test.cpp)
// keeps the input random the rest of the time, so it still finds faults nobody thought of.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "app/app.h"
#include "platform/headless/headless.h"

struct SoakPlan {
  const char* name;  // e.g. "A_FieldRaid"
  int game;          // 1..26
  // Called before an update while the run is in a steered stretch: press or release keys (with
  // headless::SetKey / SetJoy / SetMouse) toward what the game wants. May be null.
  void (*steer)(c_MyApp& app, uint32_t& rng) = nullptr;
  // Called right after every start with the start's number (0, 1, 2...): may set named game
  // variables as a played game would, to begin in a late phase. May be null.
  void (*jump)(c_MyApp& app, uint32_t& rng, int start) = nullptr;
};

// Test names in gtest output show the plan's name.
inline void PrintTo(const SoakPlan& plan, std::ostream* os) {
  *os << plan.name;
}

// The soak's own small generator: the same run on every machine.
inline uint32_t SoakNext(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

inline std::vector<SoakPlan>& SoakPlans() {
  static std::vector<SoakPlan> plans;
  return plans;
}

inline int RegisterSoakPlan(const SoakPlan& plan) {
  SoakPlans().push_back(plan);
  return 0;
}

// Keys a player might press: arrows, Space, Enter, Z/X/C, Escape (the back action), pad 0's
// face buttons and d-pad, and the left mouse button.
inline constexpr int kSoakKeys[] = {37,  38,  39,  40,  32,  13,  'Z', 'X', 'C', 27,
                                    256, 257, 258, 259, 264, 265, 266, 267, 1};

// Everything let go: no key, a centred stick, the pointer in the middle.
inline void SoakReleaseAll() {
  for (int key : kSoakKeys) headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
  headless::SetMouse(320, 240);
}

// One random change of input: a key pressed or let go, the pointer and the stick moved.
inline void SoakRandomInput(uint32_t& s) {
  const int key = kSoakKeys[SoakNext(s) % (sizeof kSoakKeys / sizeof kSoakKeys[0])];
  // Escape only rarely: a pause menu on every other key would keep the game from playing.
  if (key != 27 || SoakNext(s) % 8 == 0) headless::SetKey(key, SoakNext(s) % 2 == 0);
  headless::SetMouse(static_cast<float>(SoakNext(s) % 640), static_cast<float>(SoakNext(s) % 480));
  headless::SetJoy(0, 0, (SoakNext(s) % 201) / 100.0f - 1, (SoakNext(s) % 201) / 100.0f - 1);
}

#define ZX_SOAK_CAT2(a, b) a##b
#define ZX_SOAK_CAT(a, b) ZX_SOAK_CAT2(a, b)
// ZX_SOAK_PLAN({"C_RollingPath", 3, SteerC, JumpC});
#define ZX_SOAK_PLAN(...)                                                \
  [[maybe_unused]] static const int ZX_SOAK_CAT(zxSoakPlan_, __LINE__) = \
      RegisterSoakPlan(SoakPlan __VA_ARGS__)
