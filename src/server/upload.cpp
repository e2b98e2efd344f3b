/*
 * Checks an upload in a fixed order and answers with the first failure: a refusal's HTTP status
 * and line, or, when every check passes, a filled NewRun for the store. The bearer key is read and
 * lower-cased, the body is decoded as a run, and its game, tape length, demo status, author, date
 * and rules fingerprint are tested in turn. DateSeconds turns the claimed date into UTC seconds
 * for the future check. The player key and the tape are hashed under different prefixes.
 */
#include "server/upload.h"

#include <cstdio>
#include <vector>

#include "app/runs.h"

namespace zxserver {

bool ParseBearerKey(const std::string& header, std::string& key) {
  static const std::string kPrefix = "Bearer ";
  // The exact length test comes first, so the loop reads exactly 64 characters; a prefix in any
  // other case is refused.
  if (header.size() != kPrefix.size() + 64 || header.compare(0, kPrefix.size(), kPrefix) != 0) return false;
  key.clear();
  for (size_t i = kPrefix.size(); i < header.size(); i++) {
    char c = header[i];
    // Upper-case hex is folded so the same key always hashes the same.
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    key += c;
  }
  return true;
}

long long DateSeconds(const int d[6]) {
  // Days from civil (proleptic Gregorian), valid for any year.
  long long y = d[0];
  const long long m = d[1], day = d[2];
  // Years start in March, so January and February count with the year before and a leap day falls
  // last. Example: 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, days 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  return days * 86400 + d[3] * 3600ll + d[4] * 60ll + d[5];
}

std::string TapeHash(const std::string& tape) { return HashHex("zandrolux tape\n" + tape, 32); }

UploadVerdict CheckUpload(const UploadRequest& req, const KnownRuns& known, long long nowSeconds, long long maxTape,
                          long long futureSlackHours) {
  UploadVerdict v;
  // On a refusal v.run is left empty.
  const auto refuse = [&](int status, std::string line) {
    v.status = status;
    v.error = std::move(line);
    return v;
  };
  std::string key;
  if (!ParseBearerKey(req.authorization, key)) {
    return refuse(401, "an upload needs the player's key: Authorization: Bearer <64 hex digits>");
  }
  if (!req.name.empty() && !ValidName(req.name)) {
    return refuse(400, "a name is 1 to 12 letters, digits, spaces or signs the game can show");
  }
  runs::Run run;
  std::string error;
  if (!runs::Decode(std::vector<uint8_t>(req.body.begin(), req.body.end()), "the run", run, error)) {
    return refuse(400, error);
  }
  const runs::Claim& c = run.claim;
  if (c.game < 1 || c.game > 26) return refuse(400, "the run is not of a game of this server");
  if (static_cast<long long>(run.tape.size()) > maxTape) {
    return refuse(413, "the run is longer than this server checks");
  }
  const std::string tape(run.tape.begin(), run.tape.end());
  const std::string tapeHash = TapeHash(tape);
  // A demo is caught by its declared author or by its tape hash, so a relabelled demo is still
  // refused.
  if (c.by == "demo" || known.demoTapes.count(tapeHash) != 0) return refuse(409, "a demo is not a player's run");
  if (c.by != "you") return refuse(400, "the run does not say who played it");
  if (c.date[1] < 1 || c.date[1] > 12 || c.date[2] < 1 || c.date[2] > 31 || c.date[3] < 0 || c.date[3] > 23 ||
      c.date[4] < 0 || c.date[4] > 59 || c.date[5] < 0 || c.date[5] > 60 || c.date[0] < 1 || c.date[0] > 9999) {
    return refuse(400, "the run's date of play is not a date");
  }
  if (DateSeconds(c.date) > nowSeconds + futureSlackHours * 3600) {
    return refuse(400, "the run is dated in the future");
  }
  // c.game is already known to be 1..26, so the index fits the 26 fingerprints.
  const std::string& rules = known.rules[static_cast<size_t>(c.game - 1)];
  // An empty rules header skips this check; the stored rules are always the server's own.
  if (!req.rules.empty() && req.rules != rules) {
    return refuse(409, "this run was played under other rules of game " + runs::LetterOfGame(c.game) +
                           " than this server's: update the game");
  }
  // The year is at most 9999 and the other fields two digits, so the 19 characters fit.
  char played[32];
  std::snprintf(played, sizeof played, "%04d-%02d-%02d %02d:%02d:%02d", c.date[0], c.date[1], c.date[2], c.date[3],
                c.date[4], c.date[5]);
  // Only a hash of the key is kept.
  v.run.keyHash = HashHex("zandrolux player key\n" + key, 32);
  v.run.name = req.name;
  v.run.game = c.game;
  v.run.rules = rules;
  v.run.claimed = c.score;
  v.run.played = played;
  v.run.tapeHash = tapeHash;
  v.run.body = req.body;
  return v;
}

}  // namespace zxserver
