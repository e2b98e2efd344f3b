// The run check, shared by the command-line checker and the score server.
#include "app/run_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "app/runs.h"
#include "platform/headless/boot.h"
#include "platform/headless/headless.h"

namespace runcheck {

namespace {

Verdict Play(const runs::Run& run, const std::string& name) {
  Verdict v;
  headless::Reset();
  c_MyApp* app = c_MyApp::m_new();
  headless::BootToMenu(*app);
  const bool started = app->p_WatchRun(run, 0);
  if (started) app->p_WatchAll();
  const bool ended = app->m_LastWatchEnded == 1;
  const int score = app->m_LastWatchScore;
  delete app;
  v.score = score < 0 ? 0 : score;
  char line[200];
  if (!started) {
    v.line = name + " cannot be played";
  } else if (ended && score == run.claim.score) {
    std::snprintf(line, sizeof line, "replayed: %d points at its game over: reproduced", score);
    v.line = line;
    v.reproduced = true;
  } else if (ended) {
    std::snprintf(line, sizeof line, "replayed: %d points at its game over, not %d: NOT reproduced", score,
                  run.claim.score);
    v.line = line;
  } else {
    std::snprintf(line, sizeof line, "replayed: the run stops before its game over, at %d points: NOT reproduced",
                  v.score);
    v.line = line;
  }
  return v;
}

}  // namespace

Verdict CheckBytes(const std::string& bytes, const Limits&) {
  runs::Run run;
  std::string error;
  if (!runs::Decode(std::vector<uint8_t>(bytes.begin(), bytes.end()), "the run", run, error)) {
    Verdict v;
    v.line = error;
    return v;
  }
  return Play(run, "the run");
}

Verdict CheckFile(const std::string& path, const Limits&) {
  runs::Run run;
  std::string error;
  if (!runs::ReadFile(path, run, error)) {
    Verdict v;
    v.line = error;
    return v;
  }
  return Play(run, path);
}

}  // namespace runcheck
