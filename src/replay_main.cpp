// zandrolux_replay: plays a recorded session or a kept run on the headless backend (no window,
// no sound). A session prints its final score and a fingerprint of the state string. A run (a
// top score's or a demo's) is checked: played from its start, does it end on the score it claims?
// Exit status 0 only when it does. `zandrolux --replay FILE --headless` runs this program.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/replay_summary.h"
#include "app/runs.h"
#include "platform/headless/boot.h"
#include "platform/headless/headless.h"

namespace {

// Boots a fresh game to its menu, plays the run through, and says whether it scores its claim.
int CheckRun(const char* path) {
  runs::Run run;
  std::string error;
  if (!runs::ReadFile(path, run, error)) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  const runs::Claim& claim = run.claim;
  char played[64];
  std::snprintf(played, sizeof played, "%s %02d:%02d:%02d", runs::DateText(claim.date).c_str(), claim.date[3],
                claim.date[4], claim.date[5]);
  std::printf("game %s: %d points claimed, played %s by %s\n", runs::LetterOfGame(claim.game).c_str(), claim.score,
              played, claim.by.c_str());
  headless::Reset();
  c_MyApp* app = c_MyApp::m_new();
  headless::BootToMenu(*app);
  const bool started = app->p_WatchRun(run, 0);
  if (started) app->p_WatchAll();
  const bool ended = app->m_LastWatchEnded == 1;
  const int score = app->m_LastWatchScore;
  delete app;
  if (!started) {
    std::printf("%s cannot be played\n", path);
    return 1;
  }
  if (ended && score == claim.score) {
    std::printf("replayed: %d points at its game over: reproduced\n", score);
    return 0;
  }
  if (ended) {
    std::printf("replayed: %d points at its game over, not %d: NOT reproduced\n", score, claim.score);
  } else {
    std::printf("replayed: the run stops before its game over, at %d points: NOT reproduced\n", score < 0 ? 0 : score);
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      path = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") != 0) {
      path = argv[i];
    }
  }
  if (path == nullptr) {
    std::fprintf(stderr, "usage: zandrolux_replay FILE\n");
    return 2;
  }
  if (runs::LooksLikeRun(path)) return CheckRun(path);
  replay::Reader tape;
  std::string error;
  if (!tape.Open(path, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  headless::Reset();
  c_MyApp* app = c_MyApp::m_new();
  headless::PlayReplay(*app, tape);
  const std::string summary = ReplaySummary(*app);
  std::fwrite(summary.data(), 1, summary.size(), stdout);
  std::printf("%ld callbacks replayed\n", tape.EventCount());
  delete app;
  return 0;
}
