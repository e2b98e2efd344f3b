// zandrolux_replay: plays a recorded session or a kept run on the headless backend (no window,
// no sound). A session prints its final score and a fingerprint of the state string. A run (a
// top score's or a demo's) is checked (app/run_check.h): played from its start, is everything it
// claims what was played? Exit status 0 only when it is.
// `zandrolux --replay FILE --headless` runs this program.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/replay_summary.h"
#include "app/run_check.h"
#include "app/runs.h"
#include "platform/headless/boot.h"
#include "platform/headless/headless.h"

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
  if (runs::LooksLikeRun(path)) {
    const runcheck::Verdict verdict = runcheck::CheckFile(path);
    if (!verdict.heading.empty()) std::printf("%s\n", verdict.heading.c_str());
    std::printf("%s\n", verdict.line.c_str());
    return verdict.reproduced ? 0 : 1;
  }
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
