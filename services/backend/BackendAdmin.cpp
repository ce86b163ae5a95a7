/*
 * Runs operator commands against the player database and turns each into text and a return code.
 * RunBackendAdmin reads the leading options, checks the command name, opens a BackendService and
 * passes it in a Context to the command's function; periods is handled in place. Results go to out
 * and problems to err. The code is 0 when the command was carried out, 1 when the service or a
 * file stood in the way, and 2 when the arguments were wrong. The options must be read before the
 * database path is settled, since --data-dir moves its default place.
 */
#include "services/backend/BackendAdmin.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/scene/DataValues.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "services/backend/BackendService.h"
#include "services/backend/BackendStatistics.h"

namespace backend {

namespace {

// Accepts the text only if the number uses all of it: "12" passes, while "12x", an empty text or a
// value too large for T fails. After a false result out may still have changed, as "12x" stores
// 12, so callers must not use it.
template <class T>
bool ToNumber(const std::string& text, T& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string Or(const std::optional<std::string>& text, const char* fallback) {
  return text ? *text : fallback;
}

// Walks kCurrencies and not the map, so the order is fixed and a currency without a balance prints
// as 0. A balance whose code is not in kCurrencies is not shown.
std::string Currencies(const std::map<std::string, int>& balances) {
  std::string out;
  for (const char* code : kCurrencies) {
    auto it = balances.find(code);
    out += std::string(out.empty() ? "" : " ") + code + "=" +
           std::to_string(it == balances.end() ? 0 : it->second);
  }
  return out;
}

// The names of a list, empty ones left out; a member of the wrong kind is a data file fault.
std::vector<std::string> ReadNames(const engine::Json& json, const char* member) {
  std::vector<std::string> names = engine::data::Strings(json, member);
  std::erase_if(names, [](const std::string& n) { return n.empty(); });
  return names;
}

// Holds references only, so it must not outlive the streams and the service that RunBackendAdmin
// passes in.
struct Context {
  std::ostream& out;
  std::ostream& err;
  BackendService& service;
};

// For requests that were well formed but that the service refused, hence 1 and not the 2 of Usage.
int Failed(Context& c, const BackendError& error) {
  c.err << "velkara backend: " << error.errorMessage << "\n";
  return 1;
}

int Usage(Context& c, const std::string& message) {
  c.err << "velkara backend: " << message << " (see velkara backend --help)\n";
  return 2;
}

int Players(Context& c, const std::vector<std::string>& a) {
  int limit = 100, offset = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // An option in last place has no value to read and falls through to the usage message.
    if ((a[i] == "--limit" || a[i] == "--offset") && i + 1 < a.size()) {
      // Refers to the variable the option names, so one check serves both. Zero is allowed, and a
      // repeated option overrides the earlier one.
      int& target = a[i] == "--limit" ? limit : offset;
      if (!ToNumber(a[i + 1], target) || target < 0)
        return Usage(c, a[i] + " needs a whole number");
      // Steps over the value: for "--limit 20 --offset 40" the loop looks at indexes 0 and 2.
      ++i;
    } else {
      return Usage(c, "players takes --limit N and --offset N");
    }
  }
  // The total number of players, not the number listed below, which limit and offset narrow.
  c.out << c.service.PlayerCount() << " players\n";
  for (const auto& p : c.service.ListPlayers(limit, offset)) {
    c.out << p.playFabId << "  " << Or(p.displayName, "(no name)") << "  "
          << (p.canLogIn ? "login" : "seeded") << "  created " << p.created.ToIso8601()
          << "  last login " << (p.lastLogin ? p.lastLogin->ToIso8601() : std::string("never"))
          << "  " << Currencies(p.currencies) << "\n";
  }
  return 0;
}

int Player(Context& c, const std::vector<std::string>& a) {
  if (a.size() != 1) return Usage(c, "player takes one player id");
  auto details = c.service.GetPlayerDetails(a[0]);
  if (!details.Ok()) return Failed(c, details.Error());
  const auto& d = details.Value();
  c.out << "player " << d.summary.playFabId << "\n"
        << "display name: " << Or(d.summary.displayName, "(none)") << "\n"
        << "created: " << d.summary.created.ToIso8601() << "\n"
        << "last login: "
        << (d.summary.lastLogin ? d.summary.lastLogin->ToIso8601() : std::string("never")) << "\n"
        << "currencies: " << Currencies(d.summary.currencies) << "\n"
        << "statistics (current periods):\n";
  for (const auto& [name, value] : d.statistics) c.out << "  " << name << " = " << value << "\n";
  c.out << "user data:\n";
  for (const auto& [key, record] : d.userData) {
    c.out << "  " << key << " ("
          << (record.permission == UserDataPermission::Public ? "public" : "private") << ", "
          << record.value.size() << " bytes) = " << record.value << "\n";
  }
  c.out << "read-only data:\n";
  for (const auto& [key, value] : d.readOnlyData) c.out << "  " << key << " = " << value << "\n";
  return 0;
}

int Title(Context& c, const std::vector<std::string>& a) {
  if (a.empty()) return Usage(c, "title needs list, get, set, set-file or remove");
  const std::string& verb = a[0];
  if (verb == "list" && a.size() == 1) {
    // Secret keys are still listed, but with the command that prints the value in place of the
    // value itself.
    auto secrets = c.service.SecretTitleKeys();
    for (const auto& [key, value] : c.service.AllTitleData()) {
      bool secret = std::find(secrets.begin(), secrets.end(), key) != secrets.end();
      c.out << key << " = " << (secret ? std::string("(secret: title get ") + key + ")" : value)
            << "\n";
    }
    return 0;
  }
  if (verb == "get" && a.size() == 2) {
    // The operator's view: a secret code itself, not the hash that clients get.
    auto all = c.service.AllTitleData();
    auto it = all.find(a[1]);
    if (it == all.end()) {
      c.err << "velkara backend: no title data under \"" << a[1] << "\"\n";
      return 1;
    }
    c.out << it->second << "\n";
    return 0;
  }
  if ((verb == "set" || verb == "set-file") && a.size() == 3) {
    std::string value = a[2];
    if (verb == "set-file") {
      // Binary mode keeps the file's bytes as they are, including line endings and a final
      // newline, which become part of the value.
      std::ifstream in(a[2], std::ios::binary);
      if (!in) {
        c.err << "velkara backend: cannot read " << a[2] << "\n";
        return 1;
      }
      std::ostringstream text;
      // An empty file adds nothing to the stream, so the value is set to an empty text.
      text << in.rdbuf();
      value = text.str();
    }
    auto done = c.service.SetTitleData(a[1], value);
    if (!done.Ok()) return Failed(c, done.Error());
    c.out << "set " << a[1] << "\n";
    return 0;
  }
  if (verb == "remove" && a.size() == 2) {
    auto done = c.service.RemoveTitleData(a[1]);
    if (!done.Ok()) return Failed(c, done.Error());
    // Removing an absent key is reported but still returns 0, so a script cannot tell the two
    // cases apart by the code.
    c.out << (done.Value() ? "removed " : "no such key ") << a[1] << "\n";
    return 0;
  }
  // Reached by unknown verbs and by known verbs with the wrong number of arguments.
  return Usage(c, "title " + verb + ": wrong arguments");
}

int Seed(Context& c, const std::vector<std::string>& a, const std::filesystem::path& seedFolder) {
  if (a.empty()) return Usage(c, "seed needs the number of players");
  BackendService::SeedOptions options;
  if (!ToNumber(a[0], options.count) || options.count < 1)
    return Usage(c, "seed needs a positive number of players");
  // The default place, which follows --seed-dir; --names below replaces it.
  std::filesystem::path names = seedFolder / "bot-names.json";
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--random-seed" && i + 1 < a.size()) {
      // The step inside the index reads the value and moves past it; the test above has made sure
      // that it exists.
      if (!ToNumber(a[++i], options.randomSeed)) return Usage(c, "--random-seed needs a number");
    } else if (a[i] == "--names" && i + 1 < a.size()) {
      names = a[++i];
    } else {
      return Usage(c, "seed takes --random-seed S and --names FILE");
    }
  }
  // Without a names file the players get plain names; a damaged one seeds nobody, and its fault
  // is the command's one line.
  std::error_code ec;
  // The overload with an error code does not throw, so a path that cannot be examined counts as
  // having no names file.
  if (std::filesystem::exists(names, ec)) {
    engine::data::FaultScope reading;
    // Echo is off only while the file is read, so that log lines do not join the message printed
    // below. It must be on again before the return in the fault branch.
    engine::Log::SetEcho(false);
    if (auto json = engine::data::LoadFile(names)) {
      options.firstNames = ReadNames(*json, "firstNames");
      options.lastNames = ReadNames(*json, "lastNames");
    }
    engine::Log::SetEcho(true);
    // Looked at after both lists were read, so a fault in either one stops the command before
    // SeedPlayers adds anybody.
    if (const auto& fault = reading.first()) {
      c.err << "velkara backend: " << fault->Sentence() << "\n";
      return 1;
    }
  }
  auto ids = c.service.SeedPlayers(options);
  if (!ids.Ok()) return Failed(c, ids.Error());
  c.out << "seeded " << ids.Value().size() << " players\n";
  return 0;
}

void PrintPeriod(Context& c, const BackendService::PeriodInfo& p) {
  c.out << p.statisticName << "  " << p.period << "  version " << p.version << "  next reset "
        << (p.nextReset ? p.nextReset->ToIso8601() : std::string("never")) << "  " << p.entries
        << " entries\n";
}

int Roll(Context& c, const std::vector<std::string>& a) {
  if (a.size() != 1) return Usage(c, "roll takes a statistic name or all");
  std::vector<std::string> names;
  if (a[0] == "all") {
    for (const auto& statistic : kStatistics) names.push_back(statistic.name);
  } else {
    names.push_back(a[0]);
  }
  // Stops at the first failure. With "all", the statistics ahead of the failing one have by then
  // been rolled and printed.
  for (const auto& name : names) {
    auto info = c.service.RollPeriodNow(name);
    if (!info.Ok()) return Failed(c, info.Error());
    PrintPeriod(c, info.Value());
  }
  return 0;
}

int Grant(Context& c, const std::vector<std::string>& a) {
  int amount = 0;
  // Only the form of the amount is checked here; a negative number parses and is passed on to
  // GrantCurrency.
  if (a.size() != 3 || !ToNumber(a[2], amount))
    return Usage(c, "grant takes a player id, a currency and an amount");
  auto balance = c.service.GrantCurrency(a[0], a[1], amount);
  if (!balance.Ok()) return Failed(c, balance.Error());
  c.out << a[0] << " " << a[1] << " = " << balance.Value() << "\n";
  return 0;
}

int BanPlayer(Context& c, const std::vector<std::string>& a) {
  if (a.size() != 1) return Usage(c, "ban takes one player id");
  auto balance = c.service.Ban(a[0]);
  if (!balance.Ok()) return Failed(c, balance.Error());
  c.out << a[0] << " holds the ban token (DS = " << balance.Value()
        << "); the game bans itself at its next login\n";
  return 0;
}

}  // namespace

// A new command needs an entry here, in kCommands and in the dispatch of RunBackendAdmin; nothing
// ties the three together.
const char* BackendAdminHelp() {
  return "usage: velkara backend [--db FILE] [--data-dir DIR] [--seed-dir DIR] COMMAND\n"
         "  players [--limit N] [--offset N]   list players, their names and currencies\n"
         "  player ID                          a player's user data, read-only data, statistics\n"
         "  title list                         all title data (secret values hidden)\n"
         "  title get KEY                      one title-data value\n"
         "  title set KEY VALUE                set a title-data value\n"
         "  title set-file KEY FILE            set a title-data value from a file\n"
         "  title remove KEY                   remove a title-data key\n"
         "  seed N [--random-seed S] [--names FILE]\n"
         "                                     add N other players with names, scores, profile\n"
         "                                     and formation strings\n"
         "  periods                            statistics, versions and next resets\n"
         "  roll STATISTIC|all                 close the current period now (prizes, winners)\n"
         "  grant ID CURRENCY AMOUNT           add to a balance (DG WG BG WM DS)\n"
         "  ban ID                             give the ban token DS\n"
         "The database is backend.db in the data folder unless --db names one.\n";
}

int RunBackendAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string database;
  std::filesystem::path seedFolder = DefaultSeedFolder();
  size_t i = 0;
  // Options count only ahead of the command. For "--db x.db players --limit 5" the loop takes
  // x.db, stops at "players" with i at 2, and leaves "--limit 5" for the command.
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h" || a == "help") {
      out << BackendAdminHelp();
      return 0;
    }
    if (a.rfind("--", 0) != 0) break;
    // Comes before the name is looked at, so an unknown option in last place is reported as
    // needing a value.
    if (i + 1 >= args.size()) {
      err << "velkara backend: option " << a << " needs a value\n";
      return 2;
    }
    if (a == "--db") {
      database = args[++i];
    } else if (a == "--data-dir") {
      // Takes effect at once for the whole process, and so before the default database path is
      // worked out below.
      engine::DataFolder::Set(args[++i]);
    } else if (a == "--seed-dir") {
      seedFolder = args[++i];
    } else {
      err << "velkara backend: unknown option " << a << "\n";
      return 2;
    }
  }
  // With no command the help goes to err and the code is 2, whereas --help writes it to out and
  // returns 0.
  if (i >= args.size()) {
    err << BackendAdminHelp();
    return 2;
  }
  const std::string command = args[i];
  // Since i is below the size here, the start is at most the end, and a command without arguments
  // gets an empty list.
  const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                      args.end());
  static const char* kCommands[] = {"players", "player", "title", "seed",
                                    "periods", "roll",   "grant", "ban"};
  // Checked before the service is built, so a mistyped command does not open a database.
  if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
    err << "velkara backend: unknown command " << command << " (see velkara backend --help)\n";
    return 2;
  }
  // Worked out after the loop, so it makes no difference where --data-dir stands among the
  // options. A path given with --db is used as it is.
  if (database.empty()) database = engine::DataFolder::File("backend.db").string();

  std::unique_ptr<BackendService> service;
  // Kept apart from the command's own try because c needs a finished service; a constructor that
  // throws ends the run with 1.
  try {
    service = std::make_unique<BackendService>(BackendOptions{database, seedFolder});
  } catch (const std::exception& e) {
    err << "velkara backend: " << e.what() << "\n";
    return 1;
  }
  Context c{out, err, *service};
  try {
    if (command == "players") return Players(c, rest);
    if (command == "player") return Player(c, rest);
    if (command == "title") return Title(c, rest);
    if (command == "seed") return Seed(c, rest, seedFolder);
    if (command == "roll") return Roll(c, rest);
    if (command == "grant") return Grant(c, rest);
    if (command == "ban") return BanPlayer(c, rest);
    // Only periods is left at this point. A name added to kCommands without a branch above would
    // end up here and be treated as periods.
    if (!rest.empty()) return Usage(c, "periods takes nothing");
    for (const auto& p : service->ListPeriods()) PrintPeriod(c, p);
    return 0;
  } catch (const std::exception& e) {
    err << "velkara backend: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace backend

// Binds the command to the process's own streams; other callers of RunBackendAdmin can pass their
// own and read the text back.
int BackendAdminMain(const std::vector<std::string>& args) {
  return backend::RunBackendAdmin(args, std::cout, std::cerr);
}
