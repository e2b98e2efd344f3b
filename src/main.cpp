// Zandrolux: opens the game window, creates the one application object and runs it until the
// player quits. Exits with status 1 (and one line saying why) when its data cannot be found or no
// window can be opened.
// `--record FILE` writes the game down as it is played; `--replay FILE` plays such a file back
// in the window, or with `--headless` without one (through zandrolux_replay beside this program).
// A kept run or a demo (.zxrun) given to `--replay` is shown the way the menu shows it, and the
// game ends with it; with `--headless` it is checked against the score it claims.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/replay_summary.h"
#include "app/runs.h"
#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/prefault.h"
#include "platform/replay.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: zandrolux [--record FILE | --replay FILE [--headless]]\n");
  return 2;
}

int runHeadless(const char* file) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string tool = "zandrolux_replay";
  if (n > 0) {
    self[n] = 0;
    const std::string exe(self);
    tool = exe.substr(0, exe.rfind('/') + 1) + tool;
  }
  char* args[] = {tool.data(), const_cast<char*>("--replay"), const_cast<char*>(file), nullptr};
  execv(tool.c_str(), args);
  std::fprintf(stderr, "cannot run %s: %s\n", tool.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* recordPath = nullptr;
  const char* replayPath = nullptr;
  bool headless = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      recordPath = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      replayPath = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else {
      return usage();
    }
  }
  if ((recordPath != nullptr && replayPath != nullptr) || (headless && replayPath == nullptr)) return usage();
  if (headless) return runHeadless(replayPath);
  const std::string dataProblem = DataProblem();
  if (!dataProblem.empty()) {
    std::fprintf(stderr, "%s\n", dataProblem.c_str());
    return 1;
  }

  const bool runFile = replayPath != nullptr && runs::LooksLikeRun(replayPath);
  replay::Reader tape;
  std::string error;
  if (replayPath != nullptr && !runFile && !tape.Open(replayPath, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!OpenGlfwWindow()) return 1;
  // The player's window opens where it was left; a replayed tape keeps the size it was made at,
  // and a recording starts windowed, as its first update expects.
  bool fullscreen = false;
  if (replayPath == nullptr || runFile) fullscreen = RestoreGlfwWindowPlacement(recordPath == nullptr);
  if (recordPath != nullptr && !StartGlfwRecording(recordPath)) {
    CloseGlfwWindow();
    return 1;
  }
  c_MyApp* app = c_MyApp::m_new();
  int status = 0;
  {
    // The grid store's pages come in once the game is up, before the first game clears it.
    const PagesInBackground store(app->m_Store.data(), sizeof(float) * app->m_Store.size(),
                                  std::chrono::seconds(2));
    if (runFile) {
      CreateGlfwApp(*app);
      app->m_Fullscreen = fullscreen ? 1 : 0;
      if (!app->p_WatchFile(replayPath, 1, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 1;
      } else {
        app->p_WatchQuitsAtEnd();
        status = RunGlfwLoop(*app);
      }
    } else if (replayPath != nullptr) {
      status = ReplayInGlfwWindow(*app, tape);
      std::fputs(ReplaySummary(*app).c_str(), stdout);
    } else {
      CreateGlfwApp(*app);
      app->m_Fullscreen = fullscreen ? 1 : 0;
      status = RunGlfwLoop(*app);
      if (!FinishGlfwRecording() && status == 0) status = 1;
    }
  }
  delete app;
  CloseGlfwWindow();
  return status;
}
