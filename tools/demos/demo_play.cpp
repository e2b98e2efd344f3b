// One attempt at a demo, played on the headless backend exactly as a player's game is recorded:
// the game's own recorder writes the run into a scratch runs folder when the score makes the
// (empty) best ten, and the demo is that file.
#include "demos/demo_play.h"

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/boot.h"
#include "demos/pilots.h"
#include "platform/headless/headless.h"

namespace demos {
namespace {

constexpr int kMsPerUpdate = 16;
constexpr int kMenu = 1, kPlaying = 10, kPreparing = 11;

// A scratch folder for the recorder, emptied before every attempt.
const std::string& ScratchFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/zandrolux-demos-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made == nullptr ? std::string() : std::string(made) + "/";
  }();
  return folder;
}

void EmptyScratch(int game) {
  for (const runs::Kept& k : runs::ListKept(ScratchFolder(), game)) std::remove(k.path.c_str());
}

void Step(c_MyApp& app) {
  headless::AdvanceMillisecs(kMsPerUpdate);
  headless::Update(app);
  headless::Render(app);
  headless::DrawTrace().clear();
  headless::SoundTrace().clear();
}

}  // namespace

Attempt PlayAttempt(int game, int attempt) {
  Attempt result;
  const Pilot* pilot = PilotFor(game);
  if (pilot == nullptr || ScratchFolder().empty()) return result;
  EmptyScratch(game);

  // A fresh application, as the game starts on a player's machine: the date of the demos, a
  // 640 x 480 window, no saved state.
  headless::Reset();
  headless::SetDate(2026, 12, 1);
  headless::SetRunsFolder(ScratchFolder());
  headless::FreshModuleState();
  auto app = std::make_unique<c_MyApp>();
  headless::BootToMenu(*app);

  // The attempt's moment on the clock seeds the game, as the menu does when a player starts it.
  headless::SetMillisecs(60000 + 7919 * attempt);
  Step(*app);
  app->m_MenuGame = game;
  app->m_Game = game;
  app->m_Mode = kPreparing;

  uint32_t rng = 0x5eed0000u + static_cast<uint32_t>(97 * game + attempt);
  const int limit = kMaxSeconds * 60 + 200;  // the overlay after the game over takes 1.5 s
  bool started = false;
  for (int update = 0; update < limit; update++) {
    if (app->m_Mode == kPlaying) {
      started = true;
      pilot->steer(*app, rng, result.updates);
      result.updates++;
      result.score = app->m_Score;
    }
    Step(*app);
    if (started && app->m_Mode == kMenu) {
      result.over = true;
      break;
    }
  }
  if (!result.over) return result;
  const std::vector<runs::Kept> kept = runs::ListKept(ScratchFolder(), game);
  std::string error;
  if (kept.empty() || !runs::ReadFile(kept.front().path, result.run, error)) {
    result.over = false;  // nothing was kept: the score did not enter the table
    return result;
  }
  result.run.claim.by = "demo";
  result.score = result.run.claim.score;
  EmptyScratch(game);
  return result;
}

bool Acceptable(const Attempt& a) {
  return a.over && a.score > 0 && a.updates >= kMinSeconds * 60 && a.updates <= kMaxSeconds * 60;
}

bool Better(const Attempt& a, const Attempt& than) {
  if (Acceptable(a) != Acceptable(than)) return Acceptable(a);
  return a.score > than.score;
}

}  // namespace demos
