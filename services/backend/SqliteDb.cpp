/*
 * Wraps an SQLite connection, its prepared statements and its transactions in objects that end
 * them when they go out of scope, and throws SqliteError with the result code when a step fails. A
 * statement is bound, stepped and read row by row, then Reset for another round. Statements and
 * transactions refer to the connection, so they must be gone before it is destroyed.
 */
#include "services/backend/SqliteDb.h"

#include <sqlite3.h>

namespace backend {

// The low byte is the primary code and the higher bits a detail: 267, a kind of SQLITE_CORRUPT,
// gives 267 & 0xFF = 11, which is SQLITE_CORRUPT.
bool SqliteError::Damaged() const {
  return (code_ & 0xFF) == SQLITE_CORRUPT || (code_ & 0xFF) == SQLITE_NOTADB;
}

SqliteStatement::SqliteStatement(SqliteDb& db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
      SQLITE_OK) {
    throw SqliteError("prepare failed: " + db.ErrorMessage(), sqlite3_errcode(db.Handle()));
  }
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
    throw SqliteError("bind failed: " + db_.ErrorMessage(), sqlite3_errcode(db_.Handle()));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not last until Step.
  if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK)
    throw SqliteError("bind failed: " + db_.ErrorMessage(), sqlite3_errcode(db_.Handle()));
  return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
    throw SqliteError("bind failed: " + db_.ErrorMessage(), sqlite3_errcode(db_.Handle()));
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<std::string>& value) {
  return value ? Bind(index, std::string_view(*value)) : BindNull(index);
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw SqliteError("step failed: " + db_.ErrorMessage(), sqlite3_errcode(db_.Handle()));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bound values; clearing them makes a parameter not bound again NULL
  // instead of its old value.
  sqlite3_clear_bindings(stmt_);
}

int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  // The length is asked after the text call, which may convert the value, and it keeps text with
  // zero bytes whole.
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> SqliteStatement::OptionalText(int column) const {
  if (IsNull(column)) return std::nullopt;
  return Text(column);
}

bool SqliteStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

SqliteDb::SqliteDb(const std::string& path) {
  if (const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                         SQLITE_OPEN_NOMUTEX,
                                     nullptr);
      rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open can still leave a handle, and the destructor does not run when the constructor
    // throws, so it is closed here, after its message is copied.
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError("cannot open database: " + message, rc);
  }
  // The game and the administration command may hold the file at the same time.
  sqlite3_busy_timeout(db_, 3000);
}

SqliteDb::~SqliteDb() {
  sqlite3_close(db_);
}

void SqliteDb::Exec(const char* fixedSql) {
  char* error = nullptr;
  if (const int rc = sqlite3_exec(db_, fixedSql, nullptr, nullptr, &error); rc != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw SqliteError(message, rc);
  }
}

int64_t SqliteDb::Changes() const {
  return sqlite3_changes64(db_);
}

int64_t SqliteDb::LastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

std::string SqliteDb::ErrorMessage() const {
  return db_ ? sqlite3_errmsg(db_) : "no database";
}

bool SqliteDb::InTransaction() const {
  return sqlite3_get_autocommit(db_) == 0;
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : db_(db), nested_(db.InTransaction()) {
  // BEGIN IMMEDIATE takes the write lock now, so waiting for another process happens here and not
  // halfway through. SQLite does not nest BEGIN, hence the savepoint; its name can repeat because
  // SQLite picks the newest.
  db_.Exec(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (done_) return;
  try {
    // ROLLBACK TO undoes the work but keeps the savepoint, so RELEASE must follow.
    db_.Exec(nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
  } catch (const SqliteError&) {
    // Already gone: SQLite rolls back by itself after some errors.
  }
}

void SqliteTransaction::Commit() {
  db_.Exec(nested_ ? "RELEASE nested" : "COMMIT");
  // Set only after success, so if COMMIT throws the destructor still rolls back.
  done_ = true;
}

}  // namespace backend
