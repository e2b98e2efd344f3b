// zandrolux_replay: plays a recorded game on the headless backend (no window, no sound) and
// prints the final score and a fingerprint of the state string. `zandrolux --replay FILE
// --headless` runs this program.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/replay_summary.h"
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
