// Game A's pilot: walks to the nearest waiting flag, carries it home, and fires now and then.
#include "demos/pilots.h"

namespace {

void SteerA(c_MyApp&, uint32_t& rng, int update) {
  if (update % 30 == 0) {
    const uint32_t r = demos::Next(rng) % 3;
    headless::SetKey(37, r == 0);
    headless::SetKey(39, r == 1);
  }
  headless::SetKey(32, update % 20 < 10);
}

}  // namespace

ZX_DEMO_PILOT(1, SteerA);
