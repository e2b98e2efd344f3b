// Demo pilots: one small autopilot per game that plays it the way a sensible player would, so
// the demo run made from it at build time moves, scores and ends in a game over within about a
// minute. A pilot only presses keys, moves the stick and the pointer (headless::SetKey, SetJoy,
// SetMouse) from what it reads of the game: a demo is nothing but recorded input.
#pragma once

#include <cstdint>

#include "app/app.h"
#include "platform/headless/headless.h"

namespace demos {

// Called before every update of the game. `update` counts the game's updates from its start
// (60 a second), so a pilot can play well for a while and then let the game end; `rng` is the
// pilot's own generator (see Next).
using Steer = void (*)(c_MyApp& app, uint32_t& rng, int update);

struct Pilot {
  int game;     // 1..26
  Steer steer;  // never null
};

// The pilot of game 1..26, or nullptr when it has none.
const Pilot* PilotFor(int game);

// Each pilot's file registers it: ZX_DEMO_PILOT(1, SteerFieldRaid);
int RegisterPilot(const Pilot& pilot);

// The pilots' own small generator: the same demo on every machine.
inline uint32_t Next(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

}  // namespace demos

#define ZX_PILOT_CAT2(a, b) a##b
#define ZX_PILOT_CAT(a, b) ZX_PILOT_CAT2(a, b)
#define ZX_DEMO_PILOT(game, steer)                                         \
  [[maybe_unused]] static const int ZX_PILOT_CAT(zxDemoPilot_, __LINE__) = \
      demos::RegisterPilot(demos::Pilot{game, steer})
