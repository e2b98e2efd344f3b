// The score server's database: SQLite (one file, the default) or PostgreSQL (a URL), behind one
// small interface, so the schema and every query are written once. Parameters are always bound,
// written "?" in the SQL; PostgreSQL's "$1, $2..." are made from them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zxserver {

struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A bound parameter: text, a whole number, bytes or nothing.
struct Param {
  enum Kind { kNull, kInt, kText, kBlob } kind = kNull;
  long long i = 0;
  std::string s;
  static Param Int(long long v) { return {kInt, v, {}}; }
  static Param Text(std::string v) { return {kText, 0, std::move(v)}; }
  static Param Blob(std::string v) { return {kBlob, 0, std::move(v)}; }
  static Param Null() { return {}; }
};

// One result row: every column as text (bytes for a blob), with nulls marked.
struct Row {
  std::vector<std::string> cols;
  std::vector<bool> null;
  const std::string& operator[](size_t i) const { return cols.at(i); }
  long long Int(size_t i) const { return null.at(i) ? 0 : std::stoll(cols.at(i)); }
  bool IsNull(size_t i) const { return null.at(i); }
};

class Db {
 public:
  enum Kind { kSqlite, kPostgres };
  virtual ~Db() = default;
  virtual Kind kind() const = 0;
  // Runs one statement; returns its rows. Throws DbError.
  virtual std::vector<Row> Query(const std::string& sql, const std::vector<Param>& params = {}) = 0;
  // Rows changed by the last INSERT / UPDATE / DELETE.
  virtual long long Changes() = 0;
  // A transaction that writes: takes the write lock at once on SQLite, so two writers never deadlock.
  virtual void BeginWrite() = 0;
  void Commit() { Query("COMMIT"); }
  void Rollback() { Query("ROLLBACK"); }
  // Whether an error means "try the transaction again" (busy, serialisation failure).
  virtual bool Retryable(const DbError&) const { return false; }
};

// "postgresql://..." or "postgres://..." (or "host=... dbname=..." key words) opens PostgreSQL;
// anything else is the path of a SQLite file, made when missing.
std::unique_ptr<Db> OpenDb(const std::string& where);
bool IsPostgres(const std::string& where);

// Rolls back unless committed: for the early returns and exceptions of a transaction.
class Transaction {
 public:
  explicit Transaction(Db& db) : db_(db) { db_.BeginWrite(); }
  ~Transaction() {
    if (!done_) {
      try {
        db_.Rollback();
      } catch (...) {
      }
    }
  }
  void Commit() {
    db_.Commit();
    done_ = true;
  }

 private:
  Db& db_;
  bool done_ = false;
};

}  // namespace zxserver
