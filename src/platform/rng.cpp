// The game's one random generator: a 32-bit linear congruential sequence whose top 24 bits
// give floats in [0, 1). Seeded from the date at start-up so one day plays the same menu pick.
#include <cstdint>

#include "platform/framework.h"
#include "platform/rng_watch.h"

namespace {
int g_seed = 1234;
unsigned long long g_draws = 0;
unsigned long long g_watchAt = 0;  // 0: no watch
void (*g_onExceeded)() = nullptr;
}  // namespace

float Rnd() {
  if (++g_draws == g_watchAt && g_onExceeded != nullptr) g_onExceeded();
  uint32_t s = static_cast<uint32_t>(g_seed) * 1664525u + 1013904223u;
  g_seed = static_cast<int>(s);
  return static_cast<float>(s >> 8) / 16777216.0f;
}

float Rnd(float a, float b) { return a + (b - a) * Rnd(); }
float Rnd(float range) { return range * Rnd(); }
int Seed() { return g_seed; }
void SetSeed(int seed) { g_seed = seed; }

void WatchRnd(unsigned long long limit, void (*onExceeded)()) {
  g_watchAt = limit == 0 ? 0 : g_draws + limit;
  g_onExceeded = onExceeded;
}
