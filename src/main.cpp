// Zandrolux: opens the game window, creates the one application object and runs it until the
// player quits. Exits with status 1 (and one line saying why) when its data cannot be found or no
// window can be opened.
// `--record FILE` writes the game down as it is played; `--replay FILE` plays such a file back
// in the window, or with `--headless` without one (through zandrolux_replay beside this program).
// A kept run or a demo (.zxrun) given to `--replay` is shown the way the menu shows it, and the
// game ends with it; with `--headless` it is checked against the score it claims.
// `--share RUN [--name NAME]` sends a kept run to the world board without opening a window.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "app/app.h"
#include "app/replay_summary.h"
#include "app/runs.h"
#include "online/client.h"
#include "platform/framework.h"
#include "platform/glfw/glfw_backend.h"
#include "platform/glfw/prefault.h"
#include "platform/replay.h"
#include "platform/state_file.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: zandrolux [--record FILE | --replay FILE [--headless] | --share RUN [--name NAME]]\n");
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

long long WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] zandrolux --share RUN [--name NAME]
// ---------------------------------------------------------------------------------------------

constexpr int kShareWaitSeconds = 60;  // for the verdict of the run shared
constexpr int kOthersWaitSeconds = 5;  // then for those of runs sent before it
constexpr int kSharePumpMs = 20;

// The client's network, watched: an answer that says the server was not reached (or too busy to
// take anything now) ends the wait, as the outbox then waits for its next try.
class WatchedHttp : public online::Http {
 public:
  explicit WatchedHttp(std::unique_ptr<online::Http> inner) : inner_(std::move(inner)) {}
  int Start(online::HttpRequest request) override { return inner_->Start(std::move(request)); }
  bool Poll(int ticket, online::HttpResponse& out) override {
    if (!inner_->Poll(ticket, out)) return false;
    if (out.status == 0) {
      away = "was not reached (" + (out.error.empty() ? std::string("no answer") : out.error) + ")";
    } else if (out.status == 408 || out.status == 429 || out.status >= 500) {
      away = "cannot take it now (HTTP " + std::to_string(out.status) + ")";
    }
    return true;
  }
  std::string away;  // what stopped the last exchange ("was not reached (...)"); "" while it answers

 private:
  std::unique_ptr<online::Http> inner_;
};

// "K-129 ..." and the like: the notice of a run's verdict. Any other notice is about the name.
bool aboutARun(const std::string& line) {
  if (line.size() < 4 || line[0] < 'A' || line[0] > 'Z' || line[1] != '-') return false;
  size_t i = 2;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') i++;
  return i > 2 && i < line.size() && line[i] == ' ';
}

// Exit status: 0 accepted, 1 refused (here or by the server), 2 not sent: no server is set, or it
// was not reached, or its verdict did not come in time (the run then waits in the outbox).
int shareRun(const char* path, const char* name) {
  runs::Run run;
  std::string error;
  if (!runs::ReadFile(path, run, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string label = runs::LetterOfGame(run.claim.game) + "-" + std::to_string(run.claim.score);
  if (run.claim.by != "you") {
    std::printf("%s refused: a demo is not a player's run\n", label.c_str());
    return 1;
  }
  if (name != nullptr && !online::ValidName(name)) {
    std::fprintf(stderr,
                 "--name: a name is 1 to 12 characters the game can show (letters, digits and signs, no "
                 "backslash, single spaces inside)\n");
    return 1;
  }
  const std::string folder = savedstate::Folder();
  if (folder.empty()) {
    std::fprintf(stderr,
                 "no save folder is known (set HOME or XDG_DATA_HOME): a run cannot wait to be shared\n");
    return 2;
  }
  auto watched = std::make_unique<WatchedHttp>(online::MakeHttp());
  WatchedHttp& network = *watched;
  online::Client client(folder, std::move(watched));
  const std::string server = client.Server();
  if (server.empty()) {
    const char* env = std::getenv("ZANDROLUX_SERVER");
    std::fprintf(
        stderr, "%s\n",
        env != nullptr && *env != 0
            ? "ZANDROLUX_SERVER is not an http:// or https:// address"
            : "no world board server is set: set ZANDROLUX_SERVER (for instance http://127.0.0.1:8080) "
              "or the server in the options");
    return 2;
  }
  // Sharing from the command line is the player's choice to share: the world board is on.
  online::Settings settings = client.GetSettings();
  if (name != nullptr) settings.name = name;
  if (!online::ValidName(settings.name)) {
    std::fprintf(stderr, "a first share needs the player's name: add --name NAME\n");
    return 1;
  }
  settings.share = true;
  settings.asked = true;
  client.SetSettings(settings);
  if (!client.Share(path, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }

  // What waited in the outbox goes first, then this run; every verdict that comes is shown.
  client.RetryNow();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::seconds(kShareWaitSeconds);
  Clock::time_point others = Clock::time_point::max();
  int verdict = -1;
  for (;;) {
    client.Pump(WallClockMs());
    bool nameRefused = false;
    for (const online::Notice& notice : client.TakeNotices()) {
      std::printf("%s\n", notice.line.c_str());
      if (!aboutARun(notice.line)) {
        nameRefused = true;
      } else if (verdict < 0 && notice.game == run.claim.game && notice.line.rfind(label + " ", 0) == 0) {
        verdict = notice.accepted ? 0 : 1;
      }
    }
    std::fflush(stdout);
    const Clock::time_point now = Clock::now();
    if (nameRefused) {
      // Nothing goes out under this name: the runs wait in the outbox for another one.
      std::printf("the run waits in the outbox for another name: zandrolux --share RUN --name NAME\n");
      return verdict >= 0 ? verdict : 1;
    }
    if (verdict >= 0) {
      if (others == Clock::time_point::max()) others = now + std::chrono::seconds(kOthersWaitSeconds);
      if (client.Waiting() == 0 || !network.away.empty() || now >= others) return verdict;
    } else if (!network.away.empty()) {
      std::fprintf(
          stderr,
          "the world board at %s %s: the run waits in the outbox and goes with the next start of the "
          "game or the next --share\n",
          server.c_str(), network.away.c_str());
      return 2;
    } else if (now >= until) {
      std::fprintf(
          stderr,
          "no verdict from the world board at %s yet: the run waits in the outbox, and the next start "
          "of the game or the next --share asks again\n",
          server.c_str());
      return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kSharePumpMs));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* recordPath = nullptr;
  const char* replayPath = nullptr;
  const char* sharePath = nullptr;
  const char* name = nullptr;
  bool headless = false;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      recordPath = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      replayPath = argv[++i];
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--share") == 0 && i + 1 < argc && sharePath == nullptr) {
      sharePath = argv[++i];
    } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc && name == nullptr) {
      name = argv[++i];
    } else {
      return usage();
    }
  }
  if ((recordPath != nullptr && replayPath != nullptr) || (headless && replayPath == nullptr)) return usage();
  if (name != nullptr && sharePath == nullptr) return usage();
  if (sharePath != nullptr) {
    if (recordPath != nullptr || replayPath != nullptr) return usage();
    return shareRun(sharePath, name);
  }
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
  // The world board goes with the player's own game (not with a replay or a watched run): what
  // waits in the outbox starts going at once, and the network is pumped between frames.
  if (replayPath == nullptr) {
    app->m_Online = std::make_unique<online::Client>(savedstate::Folder(), online::MakeHttp());
    online::Client* client = app->m_Online.get();
    client->Pump(WallClockMs());
    SetGlfwFrameHook([client] { client->Pump(WallClockMs()); });
  }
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
  SetGlfwFrameHook(nullptr);
  delete app;
  CloseGlfwWindow();
  return status;
}
