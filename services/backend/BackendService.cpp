/*
 * Keeps a game's accounts, title data and per-player data in one SQLite database and answers the
 * calls that read and change them. Opening has a fixed order: the file is checked, the tables are
 * made, the credential salt is read or created, the statistics get their rows, and the seed files
 * are loaded in one transaction. A call made for a player turns the caller's public id into a row
 * id or looks it up, checks its input and returns a BackendError built by Fail when something is
 * refused. SQL goes through Stmt, which keeps one prepared statement per text, so the scope of
 * each lease matters. Time comes from one shared clock, which also decides when statistic periods
 * are due to close.
 */
#include "services/backend/BackendService.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/SecureRandom.h"
#include "engine/text/CharClass.h"
#include "services/backend/BackendServiceImpl.h"
#include "services/backend/Sha256.h"

namespace backend {

namespace {

constexpr size_t kMaxCustomIdBytes = 128;
constexpr size_t kMaxKeyBytes = 64;
// Bounds a write in UpdateUserData; the calls that read take a key list of any length.
constexpr size_t kMaxKeysPerRequest = 10;
constexpr size_t kMaxUserValueBytes = 512 * 1024;
// The display name limits are compared with a count of code points, while the limits above are in
// bytes.
constexpr size_t kMinDisplayName = 3;
constexpr size_t kMaxDisplayName = 25;

// An access code in the shape of the game's own default: five letters, five digits, four more.
std::string RandomAccessCode() {
  using engine::SecureRandom;
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const std::string mixed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string code;
  for (int i = 0; i < 5; ++i) code.push_back(letters[SecureRandom::Below(letters.size())]);
  // Adding 10000 to a number below 90000 gives 10000 to 99999, so the middle part has five digits
  // and never a leading zero that to_string would drop.
  code += std::to_string(10000 + SecureRandom::Below(90000));
  for (int i = 0; i < 4; ++i) code.push_back(mixed[SecureRandom::Below(mixed.size())]);
  return code;
}

// Code points of UTF-8 already checked as valid.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells how many bytes follow, and the next line keeps only its payload bits.
    // For D9 84, 0xD9 is below 0xE0, so one byte follows: 0xD9 & 0x1F is 0x19, and (0x19 << 6) |
    // 0x04 gives U+0644.
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // The size test keeps the read inside the text if a sequence is cut short; text that passed
    // the UTF-8 check does not reach it.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

// Characters that change how the text around them reads without showing: controls, zero-width
// characters and every direction mark, embedding, override and isolate. A name holding one could
// pass for another player's, or turn the rows after it around on a board.
bool IsHiddenInName(char32_t c) {
  // These are the control characters below the space, then DELETE with the second block of
  // controls, 0x80 to 0x9F, which IsCleanText does not look for.
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  switch (c) {
    case 0x00AD:  // soft hyphen
    case 0x034F:  // combining grapheme joiner
    case 0x061C:  // Arabic letter mark
    case 0x115F:  // Hangul fillers
    case 0x1160:
    case 0x180E:  // Mongolian vowel separator
    case 0x3164:
    case 0xFEFF:  // zero-width no-break space
    case 0xFFA0:
      return true;
    default:
      break;
  }
  // The first range includes U+200C, the half-space, so a caller that wants to allow it has to
  // handle it before asking this function.
  return (c >= 0x200B && c <= 0x200F) ||   // zero-width characters, direction marks
         (c >= 0x2028 && c <= 0x202E) ||   // separators, embeddings and overrides
         (c >= 0x2060 && c <= 0x206F) ||   // word joiner, invisible operators, isolates
         (c >= 0xFFF9 && c <= 0xFFFB) ||   // interlinear annotation
         (c >= 0xE0000 && c <= 0xE007F);   // tags
}

constexpr char32_t kHalfSpace = 0x200C;  // zero-width non-joiner

// Blanks are visible gaps and are allowed in a name; they matter only as neighbours of a
// half-space. The range stops at U+200A because U+200B has no width and counts as hidden.
bool IsBlankInName(char32_t c) {
  return c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000;
}

// Persian writes at most a few marks on a letter (a shadda and a vowel); a pile of them is
// drawn over the rows around it.
constexpr int kMaxMarksPerLetter = 3;

// A display name: plain UTF-8 without a hidden character or a noncharacter, with at least one
// letter or digit to show and no pile of combining marks. The Persian half-space is a hidden
// character that names need, so it is taken between two letters, never at an end, beside a
// space or twice in a row.
bool IsPlainDisplayName(std::string_view name) {
  // This has to come first, because CodePoints decodes without checking and would turn broken
  // bytes into arbitrary characters.
  if (!engine::IsValidUtf8(name)) return false;
  std::vector<char32_t> points = CodePoints(name);
  bool shows = false;
  int marks = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    char32_t c = points[i];
    if (engine::text::IsNoncharacter(c)) return false;
    // Counts the marks in the current run and starts again at any other character. A letter with
    // three marks passes; the fourth mark brings the count to 4 and refuses the name.
    marks = engine::text::IsCombiningMark(c) ? marks + 1 : 0;
    if (marks > kMaxMarksPerLetter) return false;
    shows = shows || engine::text::IsLetterOrDigit(c);
    if (c == kHalfSpace) {
      // Refusing both ends here also keeps the two neighbour reads below inside the vector.
      if (i == 0 || i + 1 == points.size()) return false;
      char32_t before = points[i - 1], after = points[i + 1];
      // The hidden test on the following character catches a doubled half-space, since U+200C is
      // itself in the hidden ranges. The preceding one needs no such test: a hidden character
      // there has already refused the name, either by itself or as the successor of an earlier
      // half-space.
      if (IsBlankInName(before) || IsBlankInName(after) || IsHiddenInName(after)) return false;
      // Skips the hidden-character test below, which would refuse the half-space just accepted.
      continue;
    }
    if (IsHiddenInName(c)) return false;
  }
  // A name such as "..." gets this far without a hidden character but has no letter or digit, so
  // it is refused.
  return shows;
}

// The length is in bytes, so a key written in two-byte letters can have at most 32 of them.
bool ValidKey(const std::string& key) {
  return !key.empty() && key.size() <= kMaxKeyBytes && IsCleanText(key);
}

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a code is added. A value outside the enumeration falls through to "Unknown". The results are
// string literals, which callers need not copy or free.
const char* BackendErrorCodeName(BackendErrorCode code) {
  switch (code) {
    case BackendErrorCode::ConnectionError:
      return "ConnectionError";
    case BackendErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case BackendErrorCode::NotLoggedIn:
      return "NotLoggedIn";
    case BackendErrorCode::AccountNotFound:
      return "AccountNotFound";
    case BackendErrorCode::InvalidParams:
      return "InvalidParams";
    case BackendErrorCode::StatisticNotFound:
      return "StatisticNotFound";
    case BackendErrorCode::NotWritable:
      return "NotWritable";
    case BackendErrorCode::InvalidVirtualCurrency:
      return "InvalidVirtualCurrency";
    case BackendErrorCode::InsufficientFunds:
      return "InsufficientFunds";
    case BackendErrorCode::ScriptNotFound:
      return "ScriptNotFound";
    case BackendErrorCode::PermissionDenied:
      return "PermissionDenied";
    case BackendErrorCode::PlayerDataLimitExceeded:
      return "PlayerDataLimitExceeded";
    case BackendErrorCode::InternalError:
      return "InternalError";
  }
  return "Unknown";
}

// Builds two texts: errorMessage is the bare message, and report adds the call and the code name.
// With "GetUserData", AccountNotFound and "no such player" the report reads "GetUserData failed:
// AccountNotFound: no such player"; with an empty call it starts at the code name.
BackendError BackendError::Make(BackendErrorCode code, std::string message,
                                const std::string& call) {
  BackendError error;
  error.code = code;
  error.report = (call.empty() ? std::string() : call + " failed: ") + BackendErrorCodeName(code) +
                 ": " + message;
  // The message is moved only after the report has been built from it; the other way round, the
  // report could end with an empty text.
  error.errorMessage = std::move(message);
  return error;
}

BackendError Fail(BackendErrorCode code, std::string message, const std::string& call) {
  return BackendError::Make(code, std::move(message), call);
}

// Works on bytes, so tabs and line breaks are refused as well as the other controls below the
// space. The cast to unsigned matters: where char is signed, each byte of a multi-byte letter
// would be negative and be taken for a control.
bool IsCleanText(std::string_view text) {
  if (!engine::IsValidUtf8(text)) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which is one per code point in
// valid UTF-8: C3 A9 counts as 1. On invalid text the number means little, so callers need a
// validity check beside it.
size_t CodePointCount(std::string_view utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::filesystem::path DefaultSeedFolder() {
  // The game's data folder (VELKARA_DATA when set), so the seed is read where the rest is.
  return engine::Engine::DataPath("backend");
}

// ---------------------------------------------------------------------------------------------
// Opening, schema and seed

BackendService::Impl::Impl(BackendClock& clockRef, const BackendOptions& options)
    : clock(clockRef), db(options.databasePath) {
  // A damaged file may open and still break pages later on; it is found out here, whole.
  {
    auto check = Stmt("PRAGMA quick_check");
    // SQLite answers a sound file with the single row "ok" and otherwise lists problems, one per
    // row. Reading the first row is therefore enough, and having no row at all counts as a failure
    // too.
    const std::string verdict = check.Step() ? check.Text(0) : std::string("no answer");
    if (verdict != "ok")
      throw SqliteError("the database fails its check: " + verdict, /*SQLITE_CORRUPT*/ 11);
  }
  // Everything below reads or writes these tables, so they must exist first; the check above needs
  // none of them.
  CreateSchema();
  {
    // The salt is part of each stored credential hash, so it is made once and then read back at
    // every start. If it were lost or replaced, LoginWithCustomId would no longer find any
    // existing account by its custom id.
    auto get = Stmt("SELECT value FROM meta WHERE key = 'credential_salt'");
    if (get.Step()) {
      credentialSalt = get.Text(0);
    } else {
      credentialSalt = engine::SecureRandom::Hex(32);
      Stmt("INSERT INTO meta(key, value) VALUES('credential_salt', ?1)")
          .Bind(1, credentialSalt)
          .Run();
    }
  }
  EnsureStatistics();
  if (!options.seedFolder.empty()) {
    // The whole seed is one transaction, and Commit is reached only if LoadSeed returns normally.
    // The marks in title_seeded and the values they stand for thus get stored together.
    SqliteTransaction transaction(db);
    LoadSeed(options.seedFolder);
    transaction.Commit();
  }
  // Comes after EnsureStatistics, so rows just added for a new statistic are already in the table.
  RefreshEarliestReset();
}

// Prepares each SQL text once and hands out the cached statement afterwards. The key is the exact
// text, so a difference in spacing makes a second statement. Two leases on the same text share one
// statement: do not ask for a text again while its rows are still being stepped through. The
// unique_ptr keeps a statement at its address as the map grows.
SqliteLease BackendService::Impl::Stmt(std::string_view sql) {
  auto it = statements.find(sql);
  if (it == statements.end()) {
    it = statements.emplace(std::string(sql), std::make_unique<SqliteStatement>(db, sql)).first;
  }
  return SqliteLease(*it->second);
}

void BackendService::Impl::CreateSchema() {
  // With a write-ahead log, readers and the writer do not block each other. Under it, synchronous
  // NORMAL keeps the database consistent through a power cut, though the last commits may be lost.
  db.Exec("PRAGMA journal_mode = WAL");
  db.Exec("PRAGMA synchronous = NORMAL");
  // Runs at every start, which IF NOT EXISTS makes harmless. It also means that editing a column
  // here does not change a table that already exists; that needs a step of its own, like those
  // below. The integer player columns hold players.id, not the public player_id. statistic_rank
  // orders a board by falling value and then by rising seq, so equal scores are ranked by the
  // lower seq. The CHECK on balance makes SQLite refuse a debit below zero.
  db.Exec(R"sql(
    CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS players(
      id INTEGER PRIMARY KEY,
      player_id TEXT NOT NULL UNIQUE,
      credential_hash TEXT UNIQUE,
      display_name TEXT,
      created_ticks INTEGER NOT NULL,
      last_login_ticks INTEGER);
    CREATE TABLE IF NOT EXISTS title_data(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS title_seeded(key TEXT PRIMARY KEY) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL)
      WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS user_data(
      player INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
      public INTEGER NOT NULL, updated_ticks INTEGER NOT NULL,
      PRIMARY KEY(player, key)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS read_only_data(
      player INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
      updated_ticks INTEGER NOT NULL,
      PRIMARY KEY(player, key)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS statistics(
      name TEXT PRIMARY KEY, version INTEGER NOT NULL, next_reset_ticks INTEGER NOT NULL)
      WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS statistic_values(
      stat TEXT NOT NULL, player INTEGER NOT NULL, value INTEGER NOT NULL, seq INTEGER NOT NULL,
      PRIMARY KEY(stat, player)) WITHOUT ROWID;
    CREATE INDEX IF NOT EXISTS statistic_rank ON statistic_values(stat, value DESC, seq);
    CREATE TABLE IF NOT EXISTS currencies(
      player INTEGER NOT NULL, code TEXT NOT NULL,
      balance INTEGER NOT NULL CHECK(balance >= 0),
      PRIMARY KEY(player, code)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS reports(
      reporter INTEGER NOT NULL, target INTEGER NOT NULL, period INTEGER NOT NULL,
      PRIMARY KEY(reporter, target, period)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS period_winners(
      stat TEXT NOT NULL, version INTEGER NOT NULL, rank INTEGER NOT NULL,
      player_id TEXT NOT NULL, display_name TEXT, score INTEGER NOT NULL,
      PRIMARY KEY(stat, version, rank)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS board_scored(
      player INTEGER NOT NULL, stat TEXT NOT NULL, version INTEGER NOT NULL,
      at_ticks INTEGER NOT NULL, PRIMARY KEY(player, stat)) WITHOUT ROWID;
    CREATE TABLE IF NOT EXISTS bans(
      player INTEGER PRIMARY KEY, count INTEGER NOT NULL, ends_ticks INTEGER NOT NULL);
    INSERT OR IGNORE INTO meta(key, value) VALUES('schema_version', '1');
  )sql");
  // A database from before these tables: a board score above 0 it holds counts as one of an
  // earlier period (once, when the table is new), and a ban token held without a timer gets the
  // shortest ban from now.
  if (!Stmt("SELECT 1 FROM meta WHERE key = 'board_scored_filled'").Step()) {
    // Version -1 cannot equal the 0 that EnsureStatistics gives a new statistic, so these rows do
    // not pass for scores of its first period. The mark written to meta in the same batch keeps
    // the block from running again.
    db.Exec(R"sql(
      INSERT OR IGNORE INTO board_scored(player, stat, version, at_ticks)
        SELECT player, stat, -1, 0 FROM statistic_values
        WHERE stat IN ('DailyGoalScores', 'DailyBreaksScores', 'WeeklyMetersScores') AND value > 0;
      INSERT OR REPLACE INTO meta(key, value) VALUES('board_scored_filled', '1');
      DROP TABLE IF EXISTS played;
    )sql");
  }
  // Unlike the block above, this runs at every start. OR IGNORE leaves an existing ban's count and
  // end alone, so restarting does not lengthen it.
  Stmt(
      "INSERT OR IGNORE INTO bans(player, count, ends_ticks) "
      "SELECT player, 1, ?1 FROM currencies WHERE code = 'DS' AND balance > 0")
      .Bind(1, Now() + kBanDays[0] * engine::DateTime::TicksPerDay)
      .Run();
}

// Adds rows only for statistics the table does not have yet, starting at version 0. OR IGNORE
// keeps the version and reset time of the others, so a reset that fell due while the program was
// down is still recorded as due. The time is read once, so that all new rows are worked out from
// the same moment.
void BackendService::Impl::EnsureStatistics() {
  int64_t now = Now();
  for (const auto& statistic : kStatistics) {
    Stmt("INSERT OR IGNORE INTO statistics(name, version, next_reset_ticks) VALUES(?1, 0, ?2)")
        .Bind(1, statistic.name)
        .Bind(2, NextResetAfter(statistic.period, now))
        .Run();
  }
}

// Either file may be absent: without title-data.json a warning is logged and loading goes on,
// while without service.json the function returns and the built-in limits stay. Title data is
// loaded first, and the settingKeys step relies on that. The caller holds the transaction.
void BackendService::Impl::LoadSeed(const std::filesystem::path& folder) {
  namespace data = engine::data;
  // The seed files are data files like any other: one that cannot be read, or a member of the
  // wrong kind, refuses the program's start (engine::data::Fail); nothing of it is seeded.
  const std::filesystem::path titleFile = folder / "title-data.json";
  if (std::filesystem::exists(titleFile)) {
    if (auto json = data::LoadFile(titleFile)) {
      for (const auto& [key, value] : json->items()) {
        // Title data is text; a list (a board's top three) is seeded as its JSON text.
        if (!value.is_string() && !value.is_array()) {
          data::WrongKind(*json, key.c_str(), "a text or a list");
          continue;
        }
        std::string seeded = value.is_string() ? value.get<std::string>() : engine::DumpJson(value);
        SeedTitleValue(key, seeded);
      }
      data::Forget(titleFile.string());
    }
  } else {
    engine::Log::Warning("backend: no title-data.json in " + folder.string());
  }

  const std::filesystem::path serviceFile = folder / "service.json";
  if (!std::filesystem::exists(serviceFile)) return;
  auto doc = data::LoadFile(serviceFile);
  if (!doc) return;
  const engine::Json* json = &*doc;
  if (data::Has(*json, "reportThreshold")) {
    // A value out of range, such as 0, is logged and the default kept; it does not stop the start.
    const int threshold = data::Int(*json, "reportThreshold", reportThreshold);
    if (threshold >= 1 && threshold <= 1000)
      reportThreshold = threshold;
    else
      engine::Log::Error("backend: service.json \"reportThreshold\" must be from 1 to 1000; the default " +
                         std::to_string(reportThreshold) + " is used");
  }
  // Reads one optional limit into a variable that already holds its default. A missing key changes
  // nothing, a non-number is reported as the wrong kind, and 0, 2.5 or a number above the maximum
  // is logged and leaves the default, which is why the message can print it from the same
  // variable.
  auto limit = [&](const engine::Json& from, const char* key, int64_t& into, int64_t most) {
    if (!data::Has(from, key)) return;
    const engine::Json& v = data::Child(from, key);
    if (!v.is_number()) return data::WrongKind(from, key, "a whole number");
    // The integer test must come before the conversion, which would cut 2.5 down to 2 and accept
    // it.
    if (v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= most)
      into = v.get<int64_t>();
    else
      engine::Log::Error(std::string("backend: service.json \"") + key +
                         "\" must be a whole number from 1 to " + std::to_string(most) +
                         "; the default " + std::to_string(into) + " is used");
  };
  if (const engine::Json& limits = data::Child(*json, "playerDataLimits");
      !limits.is_null() && data::IsObject(limits)) {
    // A player's limits can be set as high as 100,000 keys and 1,073,741,824 bytes (1 GiB).
    limit(limits, "keys", maxPlayerDataKeys, 100'000);
    limit(limits, "bytes", maxPlayerDataBytes, int64_t{1} << 30);
  }
  limit(*json, "boardValueBytes", maxBoardValueBytes, int64_t{1} << 20);
  // Title-data values that are secrets come from the environment, never from the repository.
  // Unset, the service makes up one value and keeps it; the admin command can read it.
  if (const engine::Json& setting = data::Child(*json, "settingKeys");
      !setting.is_null() && data::IsObject(setting)) {
    // Each member maps a title-data key to the name of the environment variable that holds its
    // value.
    for (const auto& [key, variable] : setting.items()) {
      if (!variable.is_string()) {
        data::WrongKind(setting, key.c_str(), "the name of an environment variable");
        continue;
      }
      // The list is not stored, so it is rebuilt here at each start. The key is added before its
      // value is settled, so it counts as secret even if no value is set below.
      secretKeys.push_back(key);
      const char* fromEnvironment = std::getenv(variable.get<std::string>().c_str());
      std::optional<std::string> stored;
      {
        // The block ends this lease before SetSecretTitleValue asks for the same SQL text, which
        // Stmt would serve with this very statement.
        auto get = Stmt("SELECT value FROM title_data WHERE key = ?1");
        get.Bind(1, key);
        if (get.Step()) stored = get.Text(0);
      }
      // The environment wins at every start, and a variable set to nothing counts as unset. Next,
      // a stored value that is not yet a salted hash is hashed. A plain text given to the key in
      // title-data.json also takes that path, since it was seeded above.
      if (fromEnvironment && *fromEnvironment) {
        SetSecretTitleValue(key, fromEnvironment);
      } else if (stored && !IsSaltedSha256(*stored)) {
        // Kept in clear by an earlier version: the same code, now hashed.
        SetSecretTitleValue(key, *stored);
        engine::Log::Info("backend: the title data's " + key + " is now kept hashed");
      } else {
        // The mark is new only the first time, so a code is made up once; if an operator later
        // removes the value, no new code appears at the next start. Changes() must be read
        // straight after this insert, before another statement alters it.
        Stmt("INSERT OR IGNORE INTO title_seeded(key) VALUES(?1)").Bind(1, key).Run();
        if (db.Changes() > 0) SetSecretTitleValue(key, RandomAccessCode());
      }
    }
  }
  data::Forget(serviceFile.string());
}

void BackendService::Impl::SeedTitleValue(std::string_view key, const std::string& value) {
  // Each key is seeded once: what the operator changes or removes later stays so, while keys
  // new to the seed file still arrive.
  Stmt("INSERT OR IGNORE INTO title_seeded(key) VALUES(?1)").Bind(1, key).Run();
  // No change means the key was marked before, whether or not its value still exists.
  if (db.Changes() == 0) return;
  // A value that was already there without a mark is kept rather than overwritten by the seed.
  Stmt("INSERT OR IGNORE INTO title_data(key, value) VALUES(?1, ?2)")
      .Bind(1, key)
      .Bind(2, value)
      .Run();
}

// Overwrites whatever is stored, unlike SeedTitleValue, and does not touch the seeding mark.
void BackendService::Impl::SetTitleValue(std::string_view key, const std::string& value) {
  Stmt(
      "INSERT INTO title_data(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(1, key)
      .Bind(2, value)
      .Run();
}

// Answers from the list LoadSeed builds, so without a service.json naming settingKeys no key is
// secret.
bool BackendService::Impl::IsSecretKey(std::string_view key) const {
  return std::find(secretKeys.begin(), secretKeys.end(), key) != secretKeys.end();
}

// Keeps two forms of a secret: the code itself in meta, under the key with "secret:" before it,
// and its salted hash in title_data, the table GetTitleData reads.
void BackendService::Impl::SetSecretTitleValue(std::string_view key, const std::string& code) {
  const std::string metaKey = "secret:" + std::string(key);
  // Both forms must agree with the code before the write is skipped. If only the title_data row
  // was changed or removed, it is written again.
  if (SecretTitleValue(key) == code) {
    auto get = Stmt("SELECT value FROM title_data WHERE key = ?1");
    get.Bind(1, key);
    // The same code keeps its hash, so clients see no change at each start.
    if (get.Step() && MatchesSaltedSha256(get.Text(0), code)) return;
  }
  Stmt(
      "INSERT INTO meta(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(1, metaKey)
      .Bind(2, code)
      .Run();
  // An empty code stays empty: the game takes it as no code at all.
  SetTitleValue(key, code.empty() ? std::string() : SaltedSha256(code));
}

// nullopt means that no code was ever stored, which differs from a stored empty code. The prefix
// keeps these rows apart from the salt and the other entries in meta.
std::optional<std::string> BackendService::Impl::SecretTitleValue(std::string_view key) {
  auto get = Stmt("SELECT value FROM meta WHERE key = ?1");
  get.Bind(1, "secret:" + std::string(key));
  if (!get.Step()) return std::nullopt;
  return get.Text(0);
}

// Replaces the permission along with the value, so each write decides anew whether the key is
// public. It checks no sizes or limits; UpdateUserData does that before calling it.
void BackendService::Impl::SetUserValue(int64_t player, std::string_view key,
                                        const std::string& value, bool isPublic) {
  Stmt(
      "INSERT INTO user_data(player, key, value, public, updated_ticks) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(player, key) DO UPDATE SET value = excluded.value, public = excluded.public, "
      "updated_ticks = excluded.updated_ticks")
      .Bind(1, player)
      .Bind(2, key)
      .Bind(3, value)
      .Bind(4, isPublic ? 1 : 0)
      .Bind(5, Now())
      .Run();
}

// ---------------------------------------------------------------------------------------------
// Players

std::optional<int64_t> BackendService::Impl::PlayerRow(std::string_view playFabId) {
  // Turns a public player id into the row id that the other tables use. Callers read nullopt as
  // NotLoggedIn for the player asking and as AccountNotFound for the one asked about.
  if (playFabId.empty()) return std::nullopt;
  auto find = Stmt("SELECT id FROM players WHERE player_id = ?1");
  find.Bind(1, playFabId);
  if (!find.Step()) return std::nullopt;
  return find.Int(0);
}

// Draws ids until one is free, so a collision only costs another round; the UNIQUE column would
// refuse a duplicate in any case.
std::string BackendService::Impl::NewPlayerId() {
  for (;;) {
    std::string id = engine::SecureRandom::Hex(16, true);
    if (!PlayerRow(id)) return id;
  }
}

// Returns the row id, not the public id, which a caller has to read back if it needs it.
// last_login_ticks stays null until a login sets it.
int64_t BackendService::Impl::CreatePlayer(const std::optional<std::string>& credentialHash,
                                           const std::optional<std::string>& displayName) {
  std::string id = NewPlayerId();
  Stmt(
      "INSERT INTO players(player_id, credential_hash, display_name, created_ticks) "
      "VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, id)
      .Bind(2, credentialHash)
      .Bind(3, displayName)
      .Bind(4, Now())
      .Run();
  // Must directly follow the insert. The id column is an INTEGER PRIMARY KEY, which in SQLite is
  // the rowid itself, so this is the new player's id.
  return db.LastInsertRowId();
}

// ---------------------------------------------------------------------------------------------

BackendService::BackendService(BackendOptions options) {
  // The clock is fixed before Impl is built, because building it already works out reset times and
  // ban ends from the current time.
  if (options.fixedClock) clock_.Set(*options.fixedClock);
  impl_ = std::make_unique<Impl>(clock_, options);
}

// Defined here, where Impl is a complete type, as the unique_ptr needs for deleting it.
BackendService::~BackendService() = default;

int BackendService::ReportThreshold() const {
  return impl_->reportThreshold;
}

std::vector<std::string> BackendService::SecretTitleKeys() const {
  return impl_->secretKeys;
}

Outcome<LoginResult> BackendService::LoginWithCustomId(std::string_view customId,
                                                       bool createAccount) {
  const char* call = "LoginWithCustomId";
  return Guarded<LoginResult>(call, [&]() -> Outcome<LoginResult> {
    if (customId.empty() || customId.size() > kMaxCustomIdBytes)
      return Fail(BackendErrorCode::InvalidParams, "the custom id must be 1 to 128 bytes", call);
    Impl& s = *impl_;
    s.RollOverDue();
    // Only this hash is stored, not the custom id. The salt is shared by all accounts on purpose
    // of the lookup: the same id must give the same hash to be found by equality. Changing the
    // salt, the separator or the hash function would cut existing players off from their accounts.
    std::string hash = Sha256Hex(s.credentialSalt + "\n" + std::string(customId));
    // Covers the lookup, the possible new account and the login time, so that a new account is not
    // committed without its login time.
    SqliteTransaction transaction(s.db);
    LoginResult result;
    auto find = s.Stmt("SELECT id, player_id FROM players WHERE credential_hash = ?1");
    find.Bind(1, hash);
    int64_t row = 0;
    if (find.Step()) {
      row = find.Int(0);
      result.playFabId = find.Text(1);
    } else {
      // Leaves without a commit, which loses nothing because only a read has happened so far.
      if (!createAccount)
        return Fail(BackendErrorCode::AccountNotFound, "no account has this custom id", call);
      row = s.CreatePlayer(hash, std::nullopt);
      // CreatePlayer gives back the row id alone, so the public id it drew is read from the new
      // row.
      auto id = s.Stmt("SELECT player_id FROM players WHERE id = ?1");
      id.Bind(1, row);
      id.Step();
      result.playFabId = id.Text(0);
      result.newlyCreated = true;
    }
    s.Stmt("UPDATE players SET last_login_ticks = ?1 WHERE id = ?2")
        .Bind(1, s.Now())
        .Bind(2, row)
        .Run();
    transaction.Commit();
    return result;
  });
}

// The client's form of the read, with due periods closed first; ReadTitleData with false reads the
// table as it stands.
Outcome<TitleDataResult> BackendService::GetTitleData(const std::vector<std::string>& keys) {
  return ReadTitleData(keys, true);
}

Outcome<TitleDataResult> BackendService::ReadTitleData(const std::vector<std::string>& keys,
                                                       bool closeDuePeriods) {
  return Guarded<TitleDataResult>("GetTitleData", [&]() -> Outcome<TitleDataResult> {
    Impl& s = *impl_;
    // A client's read: the winners keys must show the period just closed.
    if (closeDuePeriods) s.RollOverDue();
    TitleDataResult result;
    // An empty list asks for everything. With a list, a key that does not exist is simply absent
    // from the result, and a repeated key appears once.
    if (keys.empty()) {
      auto all = s.Stmt("SELECT key, value FROM title_data");
      while (all.Step()) result.data[all.Text(0)] = all.Text(1);
    } else {
      for (const auto& key : keys) {
        auto one = s.Stmt("SELECT value FROM title_data WHERE key = ?1");
        one.Bind(1, key);
        if (one.Step()) result.data[key] = one.Text(0);
      }
    }
    return result;
  });
}

// Needs only the clock, so it touches neither the database nor a player.
Outcome<ServerTimeResult> BackendService::GetTime() {
  return ServerTimeResult{clock_.Now()};
}

Outcome<UpdateDisplayNameResult> BackendService::UpdateUserTitleDisplayName(
    const std::string& caller, const std::string& displayName) {
  const char* call = "UpdateUserTitleDisplayName";
  return Guarded<UpdateDisplayNameResult>(call, [&]() -> Outcome<UpdateDisplayNameResult> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(caller);
    if (!row) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    size_t length = CodePointCount(displayName);
    // Length is in code points, so 25 two-byte letters (50 bytes) fit, while combining marks and
    // half-spaces each use up one of the 25. Two players may hold the same name: neither this
    // check nor the column demands that it be unique.
    if (!IsPlainDisplayName(displayName) || length < kMinDisplayName ||
        length > kMaxDisplayName)
      return Fail(BackendErrorCode::InvalidParams,
                  "the display name must be 3 to 25 characters of plain text", call);
    s.Stmt("UPDATE players SET display_name = ?1 WHERE id = ?2")
        .Bind(1, displayName)
        .Bind(2, *row)
        .Run();
    return UpdateDisplayNameResult{displayName};
  });
}

Outcome<UpdateUserDataResult> BackendService::UpdateUserData(
    const std::string& caller, const std::map<std::string, std::string>& data,
    std::optional<UserDataPermission> permission) {
  const char* call = "UpdateUserData";
  return Guarded<UpdateUserDataResult>(call, [&]() -> Outcome<UpdateUserDataResult> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(caller);
    if (!row) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    if (data.empty() || data.size() > kMaxKeysPerRequest)
      return Fail(BackendErrorCode::InvalidParams, "send 1 to 10 keys per request", call);
    // All keys and values are checked before anything is written, so one bad entry refuses the
    // whole request.
    for (const auto& [key, value] : data) {
      if (!ValidKey(key))
        return Fail(BackendErrorCode::InvalidParams, "a key must be 1 to 64 bytes of plain text",
                    call);
      if (value.size() > kMaxUserValueBytes || !engine::IsValidUtf8(value))
        return Fail(BackendErrorCode::InvalidParams,
                    "the value of \"" + key + "\" must be UTF-8 text of at most 512 KiB", call);
    }
    // What the player keeps once this request is stored, against the service's limits.
    int64_t keys = 0, bytes = 0;
    {
      // The cast to BLOB makes length() count bytes; on TEXT it counts characters and would
      // understate anything outside ASCII.
      auto kept = s.Stmt("SELECT key, length(CAST(value AS BLOB)) FROM user_data WHERE player = ?1");
      kept.Bind(1, *row);
      while (kept.Step()) {
        // Keys that this request replaces are left out here and counted below at their new size.
        // If a player holds "a" with 100 bytes and "b" with 50, and sends "a" with 20, this loop
        // gives 1 key and 51 bytes, and the next brings it to 2 keys and 72 bytes.
        if (data.count(kept.Text(0))) continue;
        ++keys;
        bytes += static_cast<int64_t>(kept.Text(0).size()) + kept.Int(1);
      }
    }
    for (const auto& [key, value] : data) {
      ++keys;
      bytes += static_cast<int64_t>(key.size() + value.size());
    }
    // Tests the total after the write, so a request landing exactly on a limit passes.
    if (keys > s.maxPlayerDataKeys || bytes > s.maxPlayerDataBytes)
      return Fail(BackendErrorCode::PlayerDataLimitExceeded,
                  "a player keeps at most " + std::to_string(s.maxPlayerDataKeys) +
                      " keys and " + std::to_string(s.maxPlayerDataBytes) + " bytes of data",
                  call);
    // One permission covers every key in the request, and leaving it out means private. Updating a
    // public key without naming the permission therefore makes it private.
    bool isPublic = permission.value_or(UserDataPermission::Private) == UserDataPermission::Public;
    SqliteTransaction transaction(s.db);
    for (const auto& [key, value] : data) s.SetUserValue(*row, key, value, isPublic);
    transaction.Commit();
    return UpdateUserDataResult{};
  });
}

Outcome<UserDataResult> BackendService::GetUserData(const std::string& caller,
                                                    const std::string& target,
                                                    const std::vector<std::string>& keys) {
  const char* call = "GetUserData";
  return Guarded<UserDataResult>(call, [&]() -> Outcome<UserDataResult> {
    Impl& s = *impl_;
    auto callerRow = s.PlayerRow(caller);
    if (!callerRow) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    // An empty target means the caller's own data.
    std::string targetId = target.empty() ? caller : target;
    auto targetRow = s.PlayerRow(targetId);
    if (!targetRow) return Fail(BackendErrorCode::AccountNotFound, "no such player", call);
    // Another player sees public keys only.
    bool own = *targetRow == *callerRow;
    UserDataResult result;
    result.playFabId = targetId;
    // The second parameter switches the filter: 1 for the owner lets every row through, 0 for
    // others leaves only the public ones.
    auto read = s.Stmt(
        "SELECT key, value, public, updated_ticks FROM user_data "
        "WHERE player = ?1 AND (?2 OR public = 1)");
    read.Bind(1, *targetRow).Bind(2, own ? 1 : 0);
    while (read.Step()) {
      std::string key = read.Text(0);
      // Filters by name after the query, with an empty list keeping all. A private key of another
      // player is left out just as a missing one is, so the answer does not tell the two apart.
      if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
      UserDataRecord record;
      record.value = read.Text(1);
      record.permission = read.Int(2) ? UserDataPermission::Public : UserDataPermission::Private;
      record.lastUpdated = UtcFromTicks(read.Int(3));
      result.data.emplace(std::move(key), std::move(record));
    }
    return result;
  });
}

Outcome<UserDataResult> BackendService::GetUserReadOnlyData(const std::string& caller,
                                                            const std::string& target,
                                                            const std::vector<std::string>& keys) {
  const char* call = "GetUserReadOnlyData";
  return Guarded<UserDataResult>(call, [&]() -> Outcome<UserDataResult> {
    Impl& s = *impl_;
    auto callerRow = s.PlayerRow(caller);
    if (!callerRow) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    std::string targetId = target.empty() ? caller : target;
    auto targetRow = s.PlayerRow(targetId);
    if (!targetRow) return Fail(BackendErrorCode::AccountNotFound, "no such player", call);
    UserDataResult result;
    result.playFabId = targetId;
    // Report and profile scores are the owner's business alone.
    if (*targetRow != *callerRow) return result;
    // Periods are closed before the read below, so the answer reflects what closing them has
    // written.
    s.RollOverDue();
    auto read = s.Stmt("SELECT key, value, updated_ticks FROM read_only_data WHERE player = ?1");
    read.Bind(1, *targetRow);
    while (read.Step()) {
      std::string key = read.Text(0);
      if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
      // This table has no public column, so the record's permission keeps its default value.
      UserDataRecord record;
      record.value = read.Text(1);
      record.lastUpdated = UtcFromTicks(read.Int(2));
      result.data.emplace(std::move(key), std::move(record));
    }
    return result;
  });
}

Outcome<AccountInfoResult> BackendService::GetAccountInfo(const std::string& caller,
                                                          const std::string& target) {
  const char* call = "GetAccountInfo";
  return Guarded<AccountInfoResult>(call, [&]() -> Outcome<AccountInfoResult> {
    Impl& s = *impl_;
    // The caller only has to exist; the account asked about may be anyone's, and no field is held
    // back from other players.
    if (!s.PlayerRow(caller)) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    std::string targetId = target.empty() ? caller : target;
    auto read =
        s.Stmt("SELECT player_id, display_name, created_ticks FROM players WHERE player_id = ?1");
    read.Bind(1, targetId);
    if (!read.Step()) return Fail(BackendErrorCode::AccountNotFound, "no such player", call);
    AccountInfoResult result;
    result.playFabId = read.Text(0);
    // The name is optional because an account made by LoginWithCustomId has none until
    // UpdateUserTitleDisplayName sets it.
    result.titleDisplayName = read.OptionalText(1);
    result.created = UtcFromTicks(read.Int(2));
    return result;
  });
}

}  // namespace backend
