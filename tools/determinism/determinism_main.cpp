// zandrolux_determinism: plays every game on the headless backend with the same scripted input
// and prints one line per game: its letter, the final score and a fingerprint of everything the
// game keeps. Built natively and as WebAssembly, the two outputs must match line for line, or a
// run recorded on the desktop would play differently in the browser (scripts/wasm-check).
//
//   zandrolux_determinism [--data DIR] [--updates N] [--game G]
//
// DIR is the game's data folder (default: ZANDROLUX_DATA, or data/ beside the executable); the
// headless backend reads image sizes from it, and some games place things by them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/app.h"
#include "app/boot.h"
#include "platform/headless/headless.h"

namespace {

constexpr int kModeMenu = 1, kModePreparing = 11;

struct Options {
  int updates = 3000;
  int onlyGame = 0;  // 0: all 26
};

// [SECTION] Scripted input

// Its own small generator, so the input is the same on every machine and in every build.
uint32_t Next(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

constexpr int kKeys[] = {37, 38, 39, 40, 32, 13, 'Z', 'X', 'C', 27, 256, 257, 258, 259, 264, 265, 266, 267, 1};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

void ReleaseAll() {
  for (int key : kKeys) headless::SetKey(key, false);
  headless::SetJoy(0, 0, 0, 0);
  headless::SetMouse(320, 240);
}

// One change of input: a key pressed or let go (Escape seldom, or the pause menu would take
// over), the pointer and the stick moved. One draw per statement, so no compiler reorders them.
void RandomInput(uint32_t& s) {
  const int key = kKeys[Next(s) % kKeyCount];
  if (key != 27 || Next(s) % 8 == 0) {
    const bool down = Next(s) % 2 == 0;
    headless::SetKey(key, down);
  }
  const float mouseX = static_cast<float>(Next(s) % 640);
  const float mouseY = static_cast<float>(Next(s) % 480);
  headless::SetMouse(mouseX, mouseY);
  const float stickX = static_cast<float>(Next(s) % 201) / 100.0f - 1;
  const float stickY = static_cast<float>(Next(s) % 201) / 100.0f - 1;
  headless::SetJoy(0, 0, stickX, stickY);
}

// [SECTION] Fingerprint

// 64-bit FNV-1a over the bytes of whatever is fed in.
struct Fnv {
  uint64_t h = 14695981039346656037ull;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  void Word(uint32_t w) {
    for (int i = 0; i < 4; i++) Byte(static_cast<uint8_t>(w >> (8 * i)));
  }
  void Int(int v) { Word(static_cast<uint32_t>(v)); }
  // Any not-a-number counts as one pattern: the machines agree on when a NaN appears, not on
  // the bits a NaN carries.
  void Float(float f) {
    uint32_t bits;
    if (f != f) {
      bits = 0x7fc00000u;
    } else {
      std::memcpy(&bits, &f, sizeof bits);
    }
    Word(bits);
  }
  void Floats(const float* p, int n) {
    Int(n);
    for (int i = 0; i < n; i++) Float(p[i]);
  }
};

// The grid store is large and mostly zero: up to its last non-zero value.
int UsedLength(const float* p, int n) {
  while (n > 0 && p[n - 1] == 0) n--;
  return n;
}

uint64_t Fingerprint(const c_MyApp& app) {
  Fnv f;
  f.Floats(app.m_GameVar.data(), app.m_GameVar.size());
  f.Floats(app.m_Obj.data(), app.m_Obj.size());
  f.Floats(app.m_Store.data(), UsedLength(app.m_Store.data(), app.m_Store.size()));
  f.Floats(app.m_Particles.data(), app.m_Particles.size());
  f.Int(app.m_Score);
  f.Int(Seed());
  f.Floats(app.m_DrawList.data(), app.m_DrawCount);
  return f.h;
}

// [SECTION] Playing

// The app boots as the test fixture does: fixed module globals, one render for the window's
// scales, then updates until the loader is done.
std::unique_ptr<c_MyApp> Boot() {
  headless::Reset();
  headless::FreshModuleState();
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);
  return app;
}

void Step(c_MyApp& app) {
  headless::AdvanceMillisecs(16);
  headless::Update(app);
}

struct Result {
  int score;
  int starts;
  uint64_t hash;
};

Result Play(int game, int updates) {
  std::unique_ptr<c_MyApp> app = Boot();
  uint32_t s = 20161216u + static_cast<uint32_t>(game);
  SetSeed(static_cast<int>(s));
  int starts = 0;
  for (int update = 0; update < updates; update++) {
    if (app->m_Mode == kModeMenu || starts == 0) {
      // Back at the menu after a game over (or not yet started): the same game again.
      ReleaseAll();
      app->m_Game = game;
      app->m_Mode = kModePreparing;
      Step(*app);
      starts++;
    }
    if (update % 3 == 0) RandomInput(s);
    if (app->m_Paused == 1 && Next(s) % 30 == 0) app->m_Paused = 0;  // let play go on
    Step(*app);
  }
  return {app->m_Score, starts, Fingerprint(*app)};
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; i++) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      // The backend finds its data through the variable; under node it is the only way in.
      setenv("ZANDROLUX_DATA", argv[++i], 1);
    } else if (std::strcmp(argv[i], "--updates") == 0 && hasValue) {
      o.updates = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--game") == 0 && hasValue) {
      o.onlyGame = std::atoi(argv[++i]);
    } else {
      return false;
    }
  }
  return o.updates > 0 && o.onlyGame >= 0 && o.onlyGame <= 26;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: zandrolux_determinism [--data DIR] [--updates N] [--game 1..26]\n");
    return 2;
  }
  const std::string problem = DataProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  for (int game = 1; game <= 26; game++) {
    if (options.onlyGame != 0 && game != options.onlyGame) continue;
    const Result r = Play(game, options.updates);
    std::printf("%c score %d starts %d state %016llx\n", 'A' + game - 1, r.score, r.starts,
                static_cast<unsigned long long>(r.hash));
    std::fflush(stdout);
  }
  return 0;
}
