// What an upload must be before it is queued: a player key, a name the game's font can draw, a
// run file that reads, of a game this server knows, not a demo, not dated in the future. Nothing
// here touches the database, so it can be fuzzed on its own.
#pragma once

#include <array>
#include <set>
#include <string>

#include "online/client.h"
#include "server/store.h"

namespace zxserver {

struct UploadRequest {
  std::string authorization;  // "Bearer <64 hex digits>"
  std::string name;           // X-Zandrolux-Name, may be empty
  std::string rules;          // X-Zandrolux-Rules, may be empty
  std::string body;
};

struct KnownRuns {
  std::array<std::string, 26> rules;  // the rules fingerprint of every game
  std::set<std::string> demoTapes;    // hashes of the shipped demos' tapes
};

struct UploadVerdict {
  int status = 0;  // 0: fine; otherwise the refusal's HTTP status
  std::string error;
  NewRun run;
};

// The key, lower-cased, from "Bearer <64 hex digits>"; false when it is not one.
bool ParseBearerKey(const std::string& header, std::string& key);
// 1 to 12 characters the font draws (printable ASCII, no backslash), single spaces inside only: the
// game's own rule, so a name it lets a player type is never refused here.
using online::ValidName;
// "2026-12-17 14:03:09" of a run's date, and seconds since 1970 of it read as UTC.
long long DateSeconds(const int date[6]);

UploadVerdict CheckUpload(const UploadRequest& req, const KnownRuns& known, long long nowSeconds,
                          long long maxTape, long long futureSlackHours);

// The hash by which a tape is known (demos, copies).
std::string TapeHash(const std::string& tape);

}  // namespace zxserver
