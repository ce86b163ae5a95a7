#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace backend {

// Thrown for any SQLite failure; the service turns it into an error reply.
class SqliteError : public std::runtime_error {
 public:
  explicit SqliteError(const std::string& message, int code = 0)
      : std::runtime_error(message), code_(code) {}
  // SQLite's result code (0 when unknown).
  int code() const { return code_; }
  // The file is not a database, or its pages are broken: not a passing failure (a full disk,
  // a lock) but a file to be set aside.
  bool Damaged() const;

 private:
  int code_;
};

class SqliteDb;

// A prepared statement. Values reach SQL only through Bind*, never through the text.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDb& db, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1, as in SQL's "?1".
  SqliteStatement& Bind(int index, int64_t value);
  SqliteStatement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
  SqliteStatement& Bind(int index, std::string_view value);
  SqliteStatement& Bind(int index, const char* value) {
    return Bind(index, std::string_view(value));
  }
  SqliteStatement& Bind(int index, const std::string& value) {
    return Bind(index, std::string_view(value));
  }
  SqliteStatement& BindNull(int index);
  SqliteStatement& Bind(int index, const std::optional<std::string>& value);

  // True while a row is available; false when done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Makes the statement ready to run again, with its bindings cleared.
  void Reset();

  int64_t Int(int column) const;
  std::string Text(int column) const;
  std::optional<std::string> OptionalText(int column) const;
  bool IsNull(int column) const;

 private:
  SqliteDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// A statement borrowed from a cache for one use: it is reset when the lease ends, so no read
// stays open on the connection between requests.
class SqliteLease {
 public:
  explicit SqliteLease(SqliteStatement& statement) : statement_(&statement) {}
  SqliteLease(SqliteLease&& other) noexcept : statement_(other.statement_) {
    other.statement_ = nullptr;
  }
  SqliteLease(const SqliteLease&) = delete;
  SqliteLease& operator=(const SqliteLease&) = delete;
  ~SqliteLease() {
    if (statement_) statement_->Reset();
  }

  template <class V>
  SqliteLease& Bind(int index, V&& value) {
    statement_->Bind(index, std::forward<V>(value));
    return *this;
  }
  SqliteLease& BindNull(int index) {
    statement_->BindNull(index);
    return *this;
  }
  bool Step() { return statement_->Step(); }
  void Run() { statement_->Run(); }
  int64_t Int(int column) const { return statement_->Int(column); }
  std::string Text(int column) const { return statement_->Text(column); }
  std::optional<std::string> OptionalText(int column) const {
    return statement_->OptionalText(column);
  }
  bool IsNull(int column) const { return statement_->IsNull(column); }

 private:
  SqliteStatement* statement_;
};

class SqliteDb {
 public:
  // Opens or creates the file; ":memory:" gives a private in-memory database.
  explicit SqliteDb(const std::string& path);
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // Fixed SQL only (schema, pragmas): nothing from outside is ever passed here.
  void Exec(const char* fixedSql);
  int64_t Changes() const;
  int64_t LastInsertRowId() const;
  bool InTransaction() const;
  std::string ErrorMessage() const;
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Rolls back unless Commit was called, so a failed request leaves nothing half-written. Inside
// another transaction it becomes a savepoint of that one.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDb& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteDb& db_;
  bool nested_ = false;
  bool done_ = false;
};

}  // namespace backend
