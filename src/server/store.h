// What the score server keeps: players (a key's hash and a name), runs (the file, its claim, where
// its check stands) and the best run of every player in every game. Every operation is one
// transaction; the same code runs over SQLite and PostgreSQL.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "server/db.h"

namespace zxserver {

struct NewRun {
  std::string keyHash;     // the player's key, hashed
  std::string name;        // X-Zandrolux-Name, empty when not sent
  int game = 0;            // 1..26
  std::string rules;       // the rules fingerprint of the game the run is judged under
  int claimed = 0;         // the score the run claims
  std::string played;      // "2026-12-17 14:03:09"
  std::string tapeHash;
  std::string body;        // the run file
};

struct Submitted {
  int status = 202;        // 202, or the refusal's status
  std::string id;          // the run's id when 202
  std::string error;       // the refusal's line
};

struct RunInfo {
  std::string id, state, reason, played, rules, body;
  int game = 0, claimed = 0, score = 0, rank = 0;
};

struct BoardRow {
  std::string name, played, run;
  int score = 0;
};

struct Board {
  std::vector<BoardRow> rows;
  std::optional<BoardRow> you;  // the asking player's best
  int yourRank = 0;
};

struct Claimed {
  std::string id, body;
  int game = 0, claimed = 0, attempts = 0;
};

class Store {
 public:
  // Opens (or makes) the database and brings its schema up to date.
  explicit Store(std::string where);
  Db& db();  // this thread's connection

  // The name a first upload must give, the queue bound, and the player's own row are all checked
  // in the transaction that writes the run, so a refusal stores nothing.
  Submitted Submit(const NewRun& run, long long maxQueue, long long now);
  // The same, written together with the uploads that arrive meanwhile: one transaction (and one
  // flush to the disk) for all of them, each answered once it is on the disk.
  Submitted SubmitGrouped(const NewRun& run, long long maxQueue, long long now);
  ~Store();
  std::optional<RunInfo> GetRun(const std::string& id, bool withBody);
  Board GetBoard(int game, const std::string& rules, const std::string& keyHash);
  // One row per game: the leader and the top score (name empty when nobody has played it).
  std::vector<BoardRow> Leaders(const std::vector<std::string>& rulesOfGame);
  long long Pending();

  // A checker takes the oldest queued run (or one whose checker died: same machine and its process
  // gone, or its lease over), marked as being checked by `worker`.
  std::optional<Claimed> Claim(const std::string& worker, long long now, long long leaseMs);
  // Ends a check: only the checker holding the claim can, so a run is finished exactly once.
  bool Finish(const std::string& id, const std::string& worker, bool accepted, int score, const std::string& reason,
              long long now);
  // Sends a claimed run back to the queue (its check failed for a reason of the server's own).
  void Release(const std::string& id, const std::string& worker);
  // Claims of checkers on this machine whose process is gone go back to the queue.
  void RecoverLocal(const std::string& host);

 private:
  void Migrate();
  Submitted SubmitIn(Db& d, const NewRun& run, long long maxQueue, long long now);
  void WriterLoop();
  struct Waiting {
    NewRun run;
    long long maxQueue, now;
    std::promise<Submitted> done;
  };
  std::mutex writeMu_;
  std::condition_variable writeCv_;
  std::deque<std::unique_ptr<Waiting>> waiting_;
  std::thread writer_;
  bool stopWriter_ = false;
  template <class F>
  auto Retry(F f) -> decltype(f());
  std::string where_;
};

// A fresh random id (16 hex digits) and the hashing of keys and tapes.
std::string RandomId();
std::string HashHex(const std::string& data, size_t bytes = 32);

}  // namespace zxserver
