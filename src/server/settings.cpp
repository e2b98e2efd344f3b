/*
 * Walks the command line once, copying each known option into Settings and checking numeric values
 * against a per-option range. It then resolves the one default that depends on the machine. The
 * child flag --check-one is reported through checkOne rather than stored. Parsing stops at the
 * first problem, with a message in error, and an option given twice keeps its last value.
 */
#include "server/settings.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace zxserver {

namespace {

// Accepts only text that strtod reads completely, so 12abc and an empty value fail while 1e3
// passes as 1000. The number must then lie inside [lo, hi].
bool Number(const char* text, double lo, double hi, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

bool ParseSettings(int argc, char** argv, Settings& s, std::string& error, bool& checkOne) {
  checkOne = false;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    double v = 0;
    // On success the value has been consumed, so the loop skips past it. Whole-number settings are
    // truncated by their casts, so --threads 2.7 gives 2.
    const auto num = [&](double lo, double hi) {
      if (!hasValue || !Number(argv[i + 1], lo, hi, v)) {
        error = a + " needs a number from " + std::to_string(static_cast<long long>(lo)) + " to " +
                std::to_string(static_cast<long long>(hi));
        return false;
      }
      i++;
      return true;
    };
    // A value option given as the last argument fails hasValue and ends up in the unknown option
    // message below.
    if (a == "--listen" && hasValue) {
      s.listen = argv[++i];
    } else if (a == "--db" && hasValue) {
      s.db = argv[++i];
    } else if (a == "--site" && hasValue) {
      s.site = argv[++i];
    } else if (a == "--trusted-proxy" && hasValue) {
      s.trustedProxy = argv[++i];
    } else if (a == "--checker") {
      s.checkerOnly = true;
    } else if (a == "--check-one") {
      checkOne = true;
    } else if (a == "--checkers") {
      // 0 is accepted here; main still runs one checker when given fewer than 1.
      if (!num(0, 256)) return false;
      s.checkers = static_cast<int>(v);
    } else if (a == "--threads") {
      if (!num(1, 1024)) return false;
      s.httpThreads = static_cast<int>(v);
    } else if (a == "--max-body") {
      if (!num(1024, 1e10)) return false;
      s.maxBody = static_cast<long long>(v);
    } else if (a == "--max-tape") {
      if (!num(1024, 1e10)) return false;
      s.maxTape = static_cast<long long>(v);
    } else if (a == "--max-queue") {
      if (!num(1, 1e9)) return false;
      s.maxQueue = static_cast<long long>(v);
    } else if (a == "--key-per-minute") {
      if (!num(0.001, 1e9)) return false;
      s.keyPerMinute = v;
    } else if (a == "--key-burst") {
      if (!num(1, 1e9)) return false;
      s.keyBurst = v;
    } else if (a == "--address-per-minute") {
      if (!num(0.001, 1e9)) return false;
      s.addressPerMinute = v;
    } else if (a == "--address-burst") {
      if (!num(1, 1e9)) return false;
      s.addressBurst = v;
    } else if (a == "--future-slack-hours") {
      if (!num(0, 1e6)) return false;
      s.futureSlackHours = static_cast<long long>(v);
    } else if (a == "--check-seconds") {
      if (!num(1, 86400)) return false;
      s.checkSeconds = static_cast<int>(v);
    } else if (a == "--max-updates") {
      if (!num(0, 1e15)) return false;
      s.maxUpdates = static_cast<long long>(v);
    } else if (a == "--check-memory-mib") {
      if (!num(64, 1e6)) return false;
      s.checkMemoryMiB = static_cast<long long>(v);
    } else if (a == "--checks-per-process") {
      if (!num(1, 1e9)) return false;
      s.checksPerProcess = static_cast<int>(v);
    } else if (a == "--board-cache-ms") {
      if (!num(0, 3.6e6)) return false;
      s.boardCacheMs = static_cast<int>(v);
    } else {
      error = "unknown option " + a + " (see zandrolux-server --help)";
      return false;
    }
  }
  // Only the -1 default is resolved here: one checker per core, or 1 when the core count is
  // unknown.
  if (s.checkers < 0) {
    const unsigned n = std::thread::hardware_concurrency();
    s.checkers = n == 0 ? 1 : static_cast<int>(n);
  }
  return true;
}

}  // namespace zxserver
