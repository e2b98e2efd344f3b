/*
 * Implements the database interface twice, once over SQLite and once over libpq, and picks one
 * from the shape of the location string. Both backends turn every result column into a string plus
 * a null flag, so callers read rows the same way whichever database is behind them. SQLite hands
 * back blobs as raw bytes, while PostgreSQL returns text results and bytea columns are unescaped.
 * SQL is written with "?" placeholders, which the PostgreSQL side rewrites to numbered ones just
 * before sending. Each object wraps one connection, and Retryable decides from the error text
 * whether a failed transaction may be run again.
 */
#include "server/db.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstring>

namespace zxserver {

namespace {

class SqliteDb : public Db {
 public:
  // The connection is opened without SQLite's own mutex, so one object must not be used by two
  // threads at once. When opening fails, SQLite may still hand back a handle holding the message,
  // which is read and then closed.
  explicit SqliteDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DbError("cannot open the database " + path + ": " + msg);
    }
    // Waits up to 10000 ms for another connection's lock before a statement fails as busy; that
    // failure text is what Retryable matches.
    sqlite3_busy_timeout(db_, 10000);
    // WAL lets readers keep reading while a writer commits.
    Query("PRAGMA journal_mode=WAL");
    Query("PRAGMA synchronous=FULL");  // an answered upload is on the disk
    // Foreign keys are a per-connection switch in SQLite, so every connection opened here turns it
    // on.
    Query("PRAGMA foreign_keys=ON");
  }
  ~SqliteDb() override { sqlite3_close(db_); }
  Kind kind() const override { return kSqlite; }

  std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params = {}) override {
    sqlite3_stmt* st = nullptr;
    // Only the first statement in sql is prepared; anything after it is never run.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK) {
      throw Error();
    }
    // Finalizes the statement on every path out, including the throws below.
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } fin{st};
    for (size_t i = 0; i < params.size(); i++) {
      const Param& p = params[i];
      // SQLite numbers parameters from 1, so the first Param binds to the first "?".
      const int n = static_cast<int>(i) + 1;
      int rc = SQLITE_OK;
      switch (p.kind) {
        case Param::kNull: rc = sqlite3_bind_null(st, n); break;
        case Param::kInt: rc = sqlite3_bind_int64(st, n, p.i); break;
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Param may go away before the
        // statement steps.
        case Param::kText: rc = sqlite3_bind_text(st, n, p.s.data(), static_cast<int>(p.s.size()), SQLITE_TRANSIENT); break;
        case Param::kBlob: rc = sqlite3_bind_blob64(st, n, p.s.data(), p.s.size(), SQLITE_TRANSIENT); break;
      }
      if (rc != SQLITE_OK) throw Error();
    }
    std::vector<Row> rows;
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw Error();
      Row row;
      const int n = sqlite3_column_count(st);
      for (int c = 0; c < n; c++) {
        const int type = sqlite3_column_type(st, c);
        row.null.push_back(type == SQLITE_NULL);
        if (type == SQLITE_BLOB) {
          const void* b = sqlite3_column_blob(st, c);
          row.cols.emplace_back(static_cast<const char*>(b), sqlite3_column_bytes(st, c));
        } else {
          // Non-blob columns are read as text, so an integer arrives as its decimal digits (what
          // Row::Int parses). A NULL arrives as an empty string, marked in row.null.
          const unsigned char* t = sqlite3_column_text(st, c);
          row.cols.emplace_back(t ? reinterpret_cast<const char*>(t) : "", t ? sqlite3_column_bytes(st, c) : 0);
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }
  long long Changes() override { return sqlite3_changes64(db_); }
  void BeginWrite() override { Query("BEGIN IMMEDIATE", {}); }
  // DbError carries only a message, so a busy or locked database is recognised by the words SQLite
  // puts into it.
  bool Retryable(const DbError& e) const override {
    return std::strstr(e.what(), "locked") != nullptr || std::strstr(e.what(), "busy") != nullptr;
  }

 private:
  DbError Error() { return DbError(std::string("database: ") + sqlite3_errmsg(db_)); }
  sqlite3* db_ = nullptr;
};

// "?" placeholders become "$1", "$2"... outside quoted text.
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  bool quoted = false;
  for (char c : sql) {
    // Each apostrophe flips the quoted state, so a doubled '' inside a literal flips twice and
    // leaves it unchanged. For example, a = ? AND b = '?' becomes a = $1 AND b = '?'.
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) {
      out += '$';
      out += std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

class PgDb : public Db {
 public:
  explicit PgDb(const std::string& url) {
    // libpq returns a connection object even when connecting fails; it carries the message and
    // must still be finished.
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
      std::string msg = PQerrorMessage(conn_);
      PQfinish(conn_);
      conn_ = nullptr;
      while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
      throw DbError("cannot reach the database: " + msg);
    }
    // Keeps server notices, such as those from CREATE TABLE IF NOT EXISTS, from being printed by
    // libpq.
    Query("SET client_min_messages TO WARNING", {});
  }
  ~PgDb() override { PQfinish(conn_); }
  Kind kind() const override { return kPostgres; }

  std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params = {}) override {
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    std::vector<std::string> texts(params.size());
    for (size_t i = 0; i < params.size(); i++) {
      const Param& p = params[i];
      switch (p.kind) {
        case Param::kNull: values[i] = nullptr; break;
        // Every parameter except a blob goes in text format. texts holds the digits of each
        // integer so its pointer stays valid until PQexecParams runs.
        case Param::kInt: texts[i] = std::to_string(p.i); values[i] = texts[i].c_str(); break;
        case Param::kText: values[i] = p.s.c_str(); break;
        case Param::kBlob:
          values[i] = p.s.data();
          lengths[i] = static_cast<int>(p.s.size());
          // Format 1 sends the blob as binary with its length, so zero bytes inside it survive;
          // text parameters use format 0 and need no length.
          formats[i] = 1;
          break;
      }
    }
    // Parameter types are left to the server and results are asked for as text, which is why bytea
    // columns come back escaped and are unescaped below.
    PGresult* res = PQexecParams(conn_, Numbered(sql).c_str(), static_cast<int>(params.size()), nullptr,
                                 values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
      std::string msg = PQresultErrorMessage(res);
      // The SQLSTATE is put in brackets at the end of the message, where Retryable looks for 40001
      // (serialization failure) and 40P01 (deadlock detected).
      const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
      lastState_ = state ? state : "";
      PQclear(res);
      while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
      // A lost connection is reset here so the next query on this object can work again.
      if (PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
      throw DbError("database: " + msg + " [" + lastState_ + "]");
    }
    // Every successful query resets the count, so Changes must be read right after the write it
    // refers to. Commands that report no count leave it at 0.
    changes_ = 0;
    const char* tuples = PQcmdTuples(res);
    if (tuples && *tuples) changes_ = std::atoll(tuples);
    std::vector<Row> rows;
    const int n = PQntuples(res), cols = PQnfields(res);
    for (int r = 0; r < n; r++) {
      Row row;
      for (int c = 0; c < cols; c++) {
        const bool isNull = PQgetisnull(res, r, c);
        row.null.push_back(isNull);
        if (isNull) {
          row.cols.emplace_back();
        } else if (PQftype(res, c) == 17) {  // bytea
          size_t len = 0;
          unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(res, r, c)), &len);
          row.cols.emplace_back(reinterpret_cast<char*>(b), len);
          PQfreemem(b);
        } else {
          row.cols.emplace_back(PQgetvalue(res, r, c), PQgetlength(res, r, c));
        }
      }
      rows.push_back(std::move(row));
    }
    PQclear(res);
    return rows;
  }
  long long Changes() override { return changes_; }
  void BeginWrite() override { Query("BEGIN", {}); }
  bool Retryable(const DbError& e) const override {
    return std::strstr(e.what(), "[40001]") != nullptr || std::strstr(e.what(), "[40P01]") != nullptr;
  }

 private:
  PGconn* conn_ = nullptr;
  long long changes_ = 0;
  std::string lastState_;
};

}  // namespace

bool IsPostgres(const std::string& where) {
  // A SQLite path containing dbname= anywhere is also taken as PostgreSQL.
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0 ||
         where.find("dbname=") != std::string::npos;
}

std::unique_ptr<Db> OpenDb(const std::string& where) {
  // Each call opens a new connection, owned by the caller.
  if (IsPostgres(where)) return std::make_unique<PgDb>(where);
  return std::make_unique<SqliteDb>(where);
}

}  // namespace zxserver
