/*
 * Keeps players, queued runs and each player's best score in the database, and brings the schema
 * up to date when constructed. Uploads enter through Submit, or through SubmitGrouped, which
 * batches concurrent uploads into one transaction on a single writer thread. Checkers then Claim
 * the oldest queued run and either Finish it with a verdict that may update bests or Release it
 * back to the queue. Boards and run status are read from the bests and runs tables. Each thread
 * gets its own connection, and write transactions are rerun by Retry when the database reports
 * contention.
 */
#include "server/store.h"

#include <signal.h>
#include <sodium.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <thread>

namespace zxserver {

namespace {

// Every version of the schema, in order; a database is brought from the version it records to the
// last one at start. Never edit a released step: add one.
struct Step {
  const char* sqlite;
  const char* postgres;  // nullptr: the same as for SQLite
};
// Index v holds the steps that raise a database from version v to v + 1; zx_schema records how
// many entries have been applied.
const std::vector<std::vector<Step>> kMigrations = {
    // 1: players, runs and every player's best run of each game
    {
        {"CREATE TABLE players (id INTEGER PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
         " name_key TEXT NOT NULL UNIQUE, created BIGINT NOT NULL)",
         "CREATE TABLE players (id BIGSERIAL PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,"
         " name_key TEXT NOT NULL UNIQUE, created BIGINT NOT NULL)"},
        {"CREATE TABLE runs (seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE,"
         " player_id BIGINT NOT NULL REFERENCES players(id), game INTEGER NOT NULL, rules TEXT NOT NULL,"
         " claimed INTEGER NOT NULL, played TEXT NOT NULL, tape_hash TEXT NOT NULL, state TEXT NOT NULL,"
         " reason TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0, received BIGINT NOT NULL,"
         " worker TEXT, claimed_at BIGINT, attempts INTEGER NOT NULL DEFAULT 0,"
         " finishes INTEGER NOT NULL DEFAULT 0, finished BIGINT, body BLOB)",
         "CREATE TABLE runs (seq BIGSERIAL PRIMARY KEY, id TEXT NOT NULL UNIQUE,"
         " player_id BIGINT NOT NULL REFERENCES players(id), game INTEGER NOT NULL, rules TEXT NOT NULL,"
         " claimed INTEGER NOT NULL, played TEXT NOT NULL, tape_hash TEXT NOT NULL, state TEXT NOT NULL,"
         " reason TEXT NOT NULL DEFAULT '', score INTEGER NOT NULL DEFAULT 0, received BIGINT NOT NULL,"
         " worker TEXT, claimed_at BIGINT, attempts INTEGER NOT NULL DEFAULT 0,"
         " finishes INTEGER NOT NULL DEFAULT 0, finished BIGINT, body BYTEA)"},
        {"CREATE INDEX runs_queue ON runs (state, seq)", nullptr},
        // A tape enters once: a copy of a run already queued or on a board is refused.
        {"CREATE UNIQUE INDEX runs_tape ON runs (tape_hash) WHERE state <> 'refused'", nullptr},
        {"CREATE TABLE bests (game INTEGER NOT NULL, rules TEXT NOT NULL, player_id BIGINT NOT NULL"
         " REFERENCES players(id), run_seq BIGINT NOT NULL, score INTEGER NOT NULL,"
         " PRIMARY KEY (game, rules, player_id))",
         nullptr},
        {"CREATE INDEX bests_rank ON bests (game, rules, score DESC, run_seq)", nullptr},
    },
};

// Folds ASCII letters only, so name_key makes Ann and ANN the same name while other bytes stay as
// they are.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

// Hashes with libsodium's generic hash at the requested output length and spells the result in
// lowercase hex, two characters per byte: 16 bytes give 32 characters.
std::string HashHex(const std::string& data, size_t bytes) {
  std::vector<unsigned char> out(bytes);
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                     nullptr, 0);
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : out) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

// Eight random bytes from libsodium, written as 16 lowercase hex characters; the UNIQUE constraint
// on runs.id rejects a repeat.
std::string RandomId() {
  unsigned char b[8];
  randombytes_buf(b, sizeof b);
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : b) {
    hex += kHex[c >> 4];
    hex += kHex[c & 15];
  }
  return hex;
}

Store::Store(std::string where) : where_(std::move(where)) {
  // libsodium must be initialised before the hashing and random ids above are used.
  if (sodium_init() < 0) throw DbError("libsodium cannot start");
  // Runs on the constructing thread's connection, so the schema is current before any other method
  // is called.
  Migrate();
}

Db& Store::db() {
  // One connection per thread and location, opened on first use and closed when the thread ends.
  // SQLite connections are opened without their own mutex, so connections are never shared between
  // threads.
  thread_local std::map<std::string, std::unique_ptr<Db>> connections;
  auto& c = connections[where_];
  if (!c) c = OpenDb(where_);
  return *c;
}

template <class F>
auto Store::Retry(F f) -> decltype(f()) {
  for (int attempt = 0;; attempt++) {
    try {
      return f();
    } catch (const DbError& e) {
      // Gives up on the ninth failure, or on the first error the backend does not call retryable.
      // The throw has already rolled back f's own Transaction, so each retry starts afresh.
      if (attempt >= 8 || !db().Retryable(e)) throw;
      // Waits 5 << attempt ms: 5, 10, 20 and so on up to 640 ms, 1275 ms over the eight retries.
      std::this_thread::sleep_for(std::chrono::milliseconds(5 << attempt));
    }
  }
}

void Store::Migrate() {
  Db& d = db();
  // One write transaction covers the whole upgrade, so a failing step leaves the old version in
  // place. On SQLite, BEGIN IMMEDIATE already keeps other writers out.
  Transaction t(d);
  // On PostgreSQL, a transaction-scoped advisory lock makes servers that start at the same time
  // upgrade one after another.
  if (d.kind() == Db::kPostgres) d.Query("SELECT pg_advisory_xact_lock(5366001)");
  d.Query("CREATE TABLE IF NOT EXISTS zx_schema (version INTEGER NOT NULL)");
  auto rows = d.Query("SELECT version FROM zx_schema");
  long long version = rows.empty() ? 0 : rows[0].Int(0);
  // A new database starts at version 0 and so runs every step.
  if (rows.empty()) d.Query("INSERT INTO zx_schema (version) VALUES (0)");
  // A version above the steps known here means tables this build does not understand, so start is
  // refused.
  if (version > static_cast<long long>(kMigrations.size())) {
    throw DbError("the database was made by a newer zandrolux-server (schema " + std::to_string(version) + ")");
  }
  for (size_t v = static_cast<size_t>(version); v < kMigrations.size(); v++) {
    for (const Step& s : kMigrations[v]) {
      d.Query(d.kind() == Db::kPostgres && s.postgres ? s.postgres : s.sqlite);
    }
    d.Query("UPDATE zx_schema SET version = ?", {Param::Int(static_cast<long long>(v + 1))});
  }
  t.Commit();
}

long long Store::Pending() {
  // Runs waiting and runs being checked both count against the queue limit.
  auto rows = db().Query("SELECT COUNT(*) FROM runs WHERE state IN ('queued', 'checking')");
  return rows.empty() ? 0 : rows[0].Int(0);
}

Submitted Store::SubmitIn(Db& d, const NewRun& run, long long maxQueue, long long now) {
  // Pending uses this thread's connection, which is the same one as d. Inside a grouped
  // transaction, the uploads added earlier in the group therefore count too.
  if (Pending() >= maxQueue) return {503, "", "the queue of runs to check is full: try again in a minute"};
  auto me = d.Query("SELECT id, name FROM players WHERE key_hash = ?", {Param::Text(run.keyHash)});
  long long player = me.empty() ? 0 : me[0].Int(0);
  if (!run.name.empty()) {
    // The name is compared case-insensitively through name_key, and a new player (player 0) is
    // refused any name already in use.
    auto owner = d.Query("SELECT id FROM players WHERE name_key = ?", {Param::Text(Lower(run.name))});
    if (!owner.empty() && owner[0].Int(0) != player) {
      return {409, "", "the name " + run.name + " belongs to another player"};
    }
  }
  if (player == 0 && run.name.empty()) {
    return {400, "", "a player's first run needs a name (X-Zandrolux-Name)"};
  }
  // A player sending the same run again (their answer was lost on the way) is given the first id,
  // so they learn its verdict; anyone else's copy is refused.
  auto copy = d.Query("SELECT id, player_id FROM runs WHERE tape_hash = ? AND state <> 'refused'",
                      {Param::Text(run.tapeHash)});
  // The runs_tape index allows one non-refused row per tape, so at most one row can match.
  if (!copy.empty()) {
    if (player != 0 && copy[0].Int(1) == player) return {202, copy[0][0], ""};
    return {409, "", "this run is already on the board"};
  }
  if (player == 0) {
    // RETURNING gives the new id on both backends.
    auto made = d.Query("INSERT INTO players (key_hash, name, name_key, created) VALUES (?, ?, ?, ?) RETURNING id",
                        {Param::Text(run.keyHash), Param::Text(run.name), Param::Text(Lower(run.name)),
                         Param::Int(now)});
    player = made.at(0).Int(0);
  } else if (!run.name.empty() && run.name != me[0][1]) {
    d.Query("UPDATE players SET name = ?, name_key = ? WHERE id = ?",
            {Param::Text(run.name), Param::Text(Lower(run.name)), Param::Int(player)});
  }
  const std::string id = RandomId();
  d.Query("INSERT INTO runs (id, player_id, game, rules, claimed, played, tape_hash, state, received, body)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, 'queued', ?, ?)",
          {Param::Text(id), Param::Int(player), Param::Int(run.game), Param::Text(run.rules),
           Param::Int(run.claimed), Param::Text(run.played), Param::Text(run.tapeHash), Param::Int(now),
           Param::Blob(run.body)});
  // 202 means queued, not accepted; the verdict comes later from a checker.
  return {202, id, ""};
}

Submitted Store::Submit(const NewRun& run, long long maxQueue, long long now) {
  return Retry([&]() -> Submitted {
    Db& d = db();
    Transaction t(d);
    // Takes the same advisory lock as the grouped writer, so on PostgreSQL submissions run one at
    // a time and the queue count and copy checks cannot race. SQLite's BEGIN IMMEDIATE does the
    // same already.
    if (d.kind() == Db::kPostgres) d.Query("SELECT pg_advisory_xact_lock(5366002)");
    Submitted s = SubmitIn(d, run, maxQueue, now);
    // Refusals return without committing, and the Transaction rolls back, though SubmitIn wrote
    // nothing for them.
    if (s.status == 202) t.Commit();
    return s;
  });
}

Submitted Store::SubmitGrouped(const NewRun& run, long long maxQueue, long long now) {
  // The Waiting entry is owned by the queue and then by the writer's batch, which fulfils its
  // promise; this thread keeps only the future.
  auto w = std::make_unique<Waiting>();
  w->run = run;
  w->maxQueue = maxQueue;
  w->now = now;
  std::future<Submitted> result = w->done.get_future();
  {
    std::lock_guard<std::mutex> lock(writeMu_);
    // The writer thread is started by the first grouped upload, not by the constructor.
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    waiting_.push_back(std::move(w));
  }
  writeCv_.notify_one();
  // Blocks the calling thread until the writer has answered this upload.
  return result.get();
}

Store::~Store() {
  {
    std::lock_guard<std::mutex> lock(writeMu_);
    // Set under the mutex so the writer cannot miss it between checking the flag and waiting.
    stopWriter_ = true;
  }
  writeCv_.notify_one();
  // The writer drains whatever is still waiting before it finds an empty queue and returns, so
  // every blocked SubmitGrouped gets its answer.
  if (writer_.joinable()) writer_.join();
}

void Store::WriterLoop() {
  for (;;) {
    std::vector<std::unique_ptr<Waiting>> batch;
    {
      std::unique_lock<std::mutex> lock(writeMu_);
      writeCv_.wait(lock, [this] { return stopWriter_ || !waiting_.empty(); });
      // Returns only when stopping with nothing left; if stop is set while uploads are still
      // waiting, they are written first.
      if (waiting_.empty()) return;
      // At most 256 uploads share one transaction; the rest wait for the next round.
      while (!waiting_.empty() && batch.size() < 256) {
        batch.push_back(std::move(waiting_.front()));
        waiting_.pop_front();
      }
    }
    std::vector<Submitted> results;
    try {
      Retry([&] {
        // Cleared on each try, since a retried transaction reruns every upload in the batch from
        // the start.
        results.clear();
        Db& d = db();
        Transaction t(d);
        if (d.kind() == Db::kPostgres) d.Query("SELECT pg_advisory_xact_lock(5366002)");
        // Refusals write nothing, so they can share the transaction of the uploads taken.
        for (const auto& w : batch) results.push_back(SubmitIn(d, w->run, w->maxQueue, w->now));
        t.Commit();
        return 0;
      });
    } catch (const std::exception&) {
      // One upload spoilt the group (a database error): each goes alone, so only it fails.
      results.clear();
      for (const auto& w : batch) {
        try {
          results.push_back(Submit(w->run, w->maxQueue, w->now));
        } catch (const std::exception& e) {
          // Only this upload gets the 503; the others in the batch keep their own results.
          results.push_back({503, "", "the server cannot store runs right now: try again later"});
          std::fprintf(stderr, "zandrolux-server: %s\n", e.what());
        }
      }
    }
    // On both paths, results has one entry per batch entry in the same order, so each waiting
    // thread gets its own answer.
    for (size_t i = 0; i < batch.size(); i++) batch[i]->done.set_value(results[i]);
  }
}

std::optional<RunInfo> Store::GetRun(const std::string& id, bool withBody) {
  Db& d = db();
  auto rows = d.Query(std::string("SELECT r.state, r.reason, r.played, r.rules, r.game, r.claimed, r.score, r.seq,"
                                  " r.player_id, ") +
                          (withBody ? "r.body" : "NULL") + " FROM runs r WHERE r.id = ?",
                      {Param::Text(id)});
  if (rows.empty()) return std::nullopt;
  const Row& r = rows[0];
  RunInfo info;
  info.id = id;
  info.state = r[0];
  info.reason = r[1];
  info.played = r[2];
  info.rules = r[3];
  info.game = static_cast<int>(r.Int(4));
  info.claimed = static_cast<int>(r.Int(5));
  info.score = static_cast<int>(r.Int(6));
  // Column 9 is either the body or a NULL, which reads as an empty string.
  info.body = r[9];
  // Counts other players' bests that rank above this score: a higher score, or an equal one with
  // an earlier run_seq. For example, others at 900 and 800 (seq 5) against this run at 800 and seq
  // 7 give 2 better, so rank 3. The player's own best row is left out, so this run is ranked by
  // its own score even when it is not their best.
  if (info.state == "accepted") {
    // Where this score stands among every other player's best.
    auto better = d.Query("SELECT COUNT(*) FROM bests WHERE game = ? AND rules = ? AND player_id <> ? AND"
                          " (score > ? OR (score = ? AND run_seq < ?))",
                          {Param::Int(info.game), Param::Text(info.rules), Param::Int(r.Int(8)),
                           Param::Int(info.score), Param::Int(info.score), Param::Int(r.Int(7))});
    info.rank = 1 + static_cast<int>(better.at(0).Int(0));
  }
  return info;
}

Board Store::GetBoard(int game, const std::string& rules, const std::string& keyHash) {
  Db& d = db();
  Board board;
  // The top ten by score, with ties going to the earlier run.
  auto rows = d.Query("SELECT p.name, b.score, r.played, r.id FROM bests b JOIN players p ON p.id = b.player_id"
                      " JOIN runs r ON r.seq = b.run_seq WHERE b.game = ? AND b.rules = ?"
                      " ORDER BY b.score DESC, b.run_seq ASC LIMIT 10",
                      {Param::Int(game), Param::Text(rules)});
  for (const Row& r : rows) board.rows.push_back({r[0], r[2], r[3], static_cast<int>(r.Int(1))});
  // An empty key asks for the board alone, as Leaders does.
  if (!keyHash.empty()) {
    auto mine = d.Query("SELECT p.name, b.score, r.played, r.id, b.run_seq FROM bests b"
                        " JOIN players p ON p.id = b.player_id JOIN runs r ON r.seq = b.run_seq"
                        " WHERE p.key_hash = ? AND b.game = ? AND b.rules = ?",
                        {Param::Text(keyHash), Param::Int(game), Param::Text(rules)});
    if (!mine.empty()) {
      const Row& r = mine[0];
      board.you = BoardRow{r[0], r[2], r[3], static_cast<int>(r.Int(1))};
      // The player's own row never counts as better than itself, so no player filter is needed,
      // and ranks follow the board's order.
      auto better = d.Query("SELECT COUNT(*) FROM bests WHERE game = ? AND rules = ? AND"
                            " (score > ? OR (score = ? AND run_seq < ?))",
                            {Param::Int(game), Param::Text(rules), Param::Int(r.Int(1)), Param::Int(r.Int(1)),
                             Param::Int(r.Int(4))});
      board.yourRank = 1 + static_cast<int>(better.at(0).Int(0));
    }
  }
  return board;
}

std::vector<BoardRow> Store::Leaders(const std::vector<std::string>& rulesOfGame) {
  std::vector<BoardRow> out;
  for (size_t g = 0; g < rulesOfGame.size(); g++) {
    // Entry g holds the rules of game g + 1; a game with no bests gives an empty row.
    Board b = GetBoard(static_cast<int>(g) + 1, rulesOfGame[g], "");
    out.push_back(b.rows.empty() ? BoardRow{} : b.rows[0]);
  }
  return out;
}

std::optional<Claimed> Store::Claim(const std::string& worker, long long now, long long leaseMs) {
  return Retry([&]() -> std::optional<Claimed> {
    Db& d = db();
    Transaction t(d);
    const bool pg = d.kind() == Db::kPostgres;
    // A run still checking whose claim is older than leaseMs is taken again: with now 100000 and
    // leaseMs 30000, claims before 70000 are stale. On PostgreSQL, FOR UPDATE SKIP LOCKED lets
    // concurrent claimers pass over a row another is taking; on SQLite, BEGIN IMMEDIATE makes
    // claims one at a time.
    auto rows = d.Query(std::string("SELECT seq, id, body, game, claimed, attempts FROM runs WHERE state = 'queued' OR"
                                    " (state = 'checking' AND claimed_at < ?) ORDER BY seq LIMIT 1") +
                            (pg ? " FOR UPDATE SKIP LOCKED" : ""),
                        {Param::Int(now - leaseMs)});
    if (rows.empty()) return std::nullopt;
    // attempts counts every claim, including retaken ones, and Release does not lower it.
    d.Query("UPDATE runs SET state = 'checking', worker = ?, claimed_at = ?, attempts = attempts + 1 WHERE seq = ?",
            {Param::Text(worker), Param::Int(now), Param::Int(rows[0].Int(0))});
    t.Commit();
    Claimed c;
    c.id = rows[0][1];
    c.body = rows[0][2];
    c.game = static_cast<int>(rows[0].Int(3));
    c.claimed = static_cast<int>(rows[0].Int(4));
    // The returned count includes this claim.
    c.attempts = static_cast<int>(rows[0].Int(5)) + 1;
    return c;
  });
}

bool Store::Finish(const std::string& id, const std::string& worker, bool accepted, int score,
                   const std::string& reason, long long now) {
  return Retry([&]() -> bool {
    Db& d = db();
    // The update matches only while the run is still checking under this worker, so a checker
    // whose lease was taken over writes nothing and its transaction rolls back.
    Transaction t(d);
    // A refused run's file is not kept: only its line.
    d.Query("UPDATE runs SET state = ?, score = ?, reason = ?, finished = ?, finishes = finishes + 1,"
            " body = CASE WHEN ? = 1 THEN body ELSE NULL END WHERE id = ? AND state = 'checking' AND worker = ?",
            {Param::Text(accepted ? "accepted" : "refused"), Param::Int(score), Param::Text(reason), Param::Int(now),
             Param::Int(accepted ? 1 : 0), Param::Text(id), Param::Text(worker)});
    if (d.Changes() != 1) return false;  // another checker took it over: its verdict counts
    // The upsert keeps one best per player, game and rules, and replaces it only for a strictly
    // higher score, so a tie keeps the earlier run.
    if (accepted) {
      auto r = d.Query("SELECT game, rules, player_id, seq FROM runs WHERE id = ?", {Param::Text(id)});
      d.Query("INSERT INTO bests (game, rules, player_id, run_seq, score) VALUES (?, ?, ?, ?, ?)"
              " ON CONFLICT (game, rules, player_id) DO UPDATE SET run_seq = excluded.run_seq,"
              " score = excluded.score WHERE excluded.score > bests.score",
              {Param::Int(r.at(0).Int(0)), Param::Text(r[0][1]), Param::Int(r[0].Int(2)), Param::Int(r[0].Int(3)),
               Param::Int(score)});
    }
    t.Commit();
    return true;
  });
}

void Store::Release(const std::string& id, const std::string& worker) {
  Retry([&]() {
    // Puts the run back at its old place in the queue, since seq is unchanged. It does nothing
    // when another worker now holds the run.
    db().Query("UPDATE runs SET state = 'queued', worker = NULL WHERE id = ? AND state = 'checking' AND worker = ?",
               {Param::Text(id), Param::Text(worker)});
    return 0;
  });
}

void Store::RecoverLocal(const std::string& host) {
  // The pid is read between host: and the next colon, if any: for host box and worker box:4242:3
  // it is 4242.
  auto rows = db().Query("SELECT id, worker FROM runs WHERE state = 'checking' AND worker LIKE ?",
                         {Param::Text(host + ":%")});
  for (const Row& r : rows) {
    const std::string& w = r[1];
    const size_t a = host.size() + 1, b = w.find(':', a);
    const long pid = std::atol(w.substr(a, b == std::string::npos ? std::string::npos : b - a).c_str());
    // kill with signal 0 only tests for the process, and ESRCH means no process has that pid, so
    // its runs go back to the queue. A living or inaccessible process keeps them.
    if (pid > 0 && kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) Release(r[0], w);
  }
}

}  // namespace zxserver
