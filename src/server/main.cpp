// zandrolux-server: the world's best ten of every game, each score proven by replaying its run.
//
//   zandrolux-server [--listen 127.0.0.1:8080] [--db scores.sqlite | postgresql://...] [--site DIR]
//   zandrolux-server --checker --db postgresql://...      checks queued runs, serves nothing
//
// Players upload kept runs (POST /api/runs); each is queued in the database before the answer,
// then replayed headless by a checker process, and enters the boards only when it reproduces
// what it claims. See README.md, "A score server", for every option and limit.
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/framework.h"
#include "server/api.h"
#include "server/checker.h"
#include "server/settings.h"
#include "server/store.h"

namespace {

const char* kHelp =
    "usage: zandrolux-server [--listen HOST:PORT] [--db PATH_OR_URL] [--site DIR] [options]\n"
    "       zandrolux-server --checker --db postgresql://...\n"
    "  --listen HOST:PORT        where to answer (127.0.0.1:8080)\n"
    "  --db PATH_OR_URL          a SQLite file (scores.sqlite) or postgresql://user@host/db\n"
    "  --site DIR                also serve the browser build from DIR\n"
    "  --trusted-proxy ADDR      the reverse proxy in front: its X-Forwarded-For names the player\n"
    "  --checker                 only check queued runs (any number of these, on any machine)\n"
    "  --checkers N              check processes at once (one per core)\n"
    "  --threads N               request threads (8)\n"
    "  --max-body BYTES          largest upload (8388608)\n"
    "  --max-tape BYTES          longest recorded play in a run (6291456)\n"
    "  --max-queue N             runs waiting for their check before uploads get 503 (2000)\n"
    "  --key-per-minute R        uploads a player key may make a minute (6), --key-burst N (20)\n"
    "  --address-per-minute R    uploads an address may make a minute (30), --address-burst N (60)\n"
    "  --future-slack-hours H    how far ahead of UTC a date of play may be (26)\n"
    "  --check-seconds S         wall time a check may take (120)\n"
    "  --max-updates N           game updates a check may play (864000: four hours)\n"
    "  --check-memory-mib M      memory of a check process (1024)\n"
    "  --checks-per-process N    runs a check process plays before a fresh one (100; 1: one each)\n"
    "  --board-cache-ms MS       how long a board answer is reused (1000)\n";

std::string SelfPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "zandrolux-server";
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  zxserver::Settings s;
  std::string error;
  bool checkOne = false;
  if (!zxserver::ParseSettings(argc, argv, s, error, checkOne)) {
    std::fprintf(stderr, "zandrolux-server: %s\n", error.c_str());
    return 2;
  }
  if (checkOne) return zxserver::CheckOneMain(s);

  signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // every thread made from here on: only the stopper takes them

  try {
    zxserver::Store store(s.db);
    const std::string exe = SelfPath();
    if (s.checkerOnly) {
      zxserver::CheckerPool pool(store, s, exe);
      pool.Start(s.checkers < 1 ? 1 : s.checkers);
      std::fprintf(stderr, "zandrolux-server: checking runs with %d checkers\n", s.checkers < 1 ? 1 : s.checkers);
      int sig = 0;
      sigwait(&set, &sig);
      pool.Stop();
      return 0;
    }
    std::string warnings;
    const std::string data = DataPath();
    const zxserver::KnownRuns known = zxserver::LoadKnownRuns(data + "demos", warnings);
    if (!warnings.empty()) std::fprintf(stderr, "zandrolux-server: %s", warnings.c_str());
    return zxserver::Serve(s, store, known, exe);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zandrolux-server: %s\n", e.what());
    return 1;
  }
}
