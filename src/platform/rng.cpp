// The game's one random generator: a 32-bit linear congruential sequence whose top 24 bits
// give floats in [0, 1). Seeded from the date at start-up so one day plays the same menu pick.
#include <cstdint>

#include "platform/framework.h"

namespace {
int g_seed = 1234;
}

float Rnd() {
  uint32_t s = static_cast<uint32_t>(g_seed) * 1664525u + 1013904223u;
  g_seed = static_cast<int>(s);
  return static_cast<float>(s >> 8) / 16777216.0f;
}

float Rnd(float a, float b) { return a + (b - a) * Rnd(); }
float Rnd(float range) { return range * Rnd(); }
int Seed() { return g_seed; }
void SetSeed(int seed) { g_seed = seed; }
