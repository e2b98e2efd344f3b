// Everything the score server can be told on its command line, with the defaults a server for a
// group of players runs well on. Every limit is here.
#pragma once

#include <string>

namespace zxserver {

struct Settings {
  std::string listen = "127.0.0.1:8080";
  std::string db = "scores.sqlite";
  std::string site;              // --site DIR: the browser build served beside the API
  std::string trustedProxy;      // --trusted-proxy ADDR: a reverse proxy whose X-Forwarded-For is believed
  bool checkerOnly = false;      // --checker: claim and check queued runs, serve nothing
  int checkers = -1;             // checker processes at once (-1: one per core)
  int httpThreads = 8;
  // Uploads
  long long maxBody = 8ll << 20;         // bytes; three hours of busy play are well under this
  long long maxTape = 6ll << 20;         // bytes of recorded callbacks a run may claim
  long long maxQueue = 2000;             // runs waiting for their check; past it, 503
  double keyPerMinute = 6, keyBurst = 20;        // uploads per player key (token bucket)
  double addressPerMinute = 30, addressBurst = 60;  // uploads per address
  long long futureSlackHours = 26;       // a run's date of play may be this far ahead of UTC
  // Checks
  int checkSeconds = 120;                // wall time a check may take before it is stopped
  long long maxUpdates = 60ll * 60 * 60 * 4;  // game updates a check may play (4 hours at 60 a second)
  long long checkMemoryMiB = 1024;
  int checksPerProcess = 100;            // runs a check process plays before a fresh one takes over
  int boardCacheMs = 1000;               // how long a board answer is reused
};

// Reads the command line; false with a line in `error` for anything it does not know.
bool ParseSettings(int argc, char** argv, Settings& s, std::string& error, bool& checkOne);

}  // namespace zxserver
