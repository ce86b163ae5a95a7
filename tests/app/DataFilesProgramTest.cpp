// Every file of the data folder, damaged two ways, as the program meets it: cut in half, and with
// one value of the wrong kind (its first value that is not a note, made an object). Either way
// the program ends with exit code 1 and one line on stderr naming the file, and the field where
// there is one: at its start for what it reads then (every file once, the engine's tables, the
// backend's seed, the values kept for the run), or as the scene that reads the file opens. The
// cases come from the folder's listing, so a file added to it is covered; one whose reader this
// table does not know fails until it is given one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/platform/Json.h"
#include "tests/support/DataCopy.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using test_support::DataCopy;

// Where each file is read when it is not at the start: the scene that reads it, by folder, or
// the operator's command.
struct Reader {
  const char* prefix;  // a folder ("run/") or a file
  const char* scene;   // the scene the program opens; empty: `command` instead
  const char* command = "";
};
// The lane templates are built by the tests and the benchmark, not by the game: the start-up
// check reads them whole, but no value of theirs is read by the program.
const char* const kNotReadByTheGame[] = {"run/templates.json"};
const Reader kReaders[] = {
    {"backend/bot-names.json", "", "backend seed 3"},
    {"backend/", "MainScene"},
    {"characters/upgrade_", "UpgradeScene"},
    {"characters/", "CharacterScene"},
    {"controlpanel/", "ControlPanelScene"},
    {"core/", "MainScene"},
    {"events/", "FinishScene"},
    {"eventsscene/", "EventsScene"},
    {"goalfestival/", "GoalFestivalScene"},
    {"leaderboards/", "LeaderboardsScene"},
    {"mailbox/", "MainMenu_Scene"},
    {"matchmaking/", "MatchMakingScene"},
    {"menu/", "MainMenu_Scene"},
    {"plantedkick/", "PlantedKick_Scene"},
    {"profiles/", "MainMenu_Scene"},
    {"run/", "MainScene"},
    {"shop/", "ShopScene"},
    {"startup/", "Starting_Scene"},
    {"team/", "TeamManagementScene"},
    {"teammatch/", "TeamMatchScene"},
    {"", "MainScene"},  // the files at the top: the engine's tables and the values read once
};

const Reader* ReaderOf(const std::string& file) {
  for (const Reader& r : kReaders) {
    const std::string prefix = r.prefix;
    const bool atTop = file.find('/') == std::string::npos;
    if (prefix.empty() ? atTop : file.rfind(prefix, 0) == 0) return &r;
  }
  return nullptr;
}

// The input scripts beside the data are not read by the game; the program reads one only when
// it is given with --input (their own tests and fuzz harness cover the reader).
bool IsInputScript(const fs::path& file) { return file.extension() == ".txt"; }

std::vector<std::string> DataFiles() {
  std::vector<std::string> files;
  const fs::path root = engine::Engine::DataPath();
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}

// The first value of the document that is not a note ("about", or a member starting with "_"),
// depth first in file order, and its field path as the data loader writes it.
engine::Json* FirstValue(engine::Json& node, std::string& path) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key() == "about" || it.key().rfind('_', 0) == 0) continue;
      std::string sub = path.empty() ? it.key() : path + "." + it.key();
      if (engine::Json* v = FirstValue(*it, sub)) {
        path = std::move(sub);
        return v;
      }
    }
    return nullptr;
  }
  if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) {
      std::string sub = path + "[" + std::to_string(i) + "]";
      if (engine::Json* v = FirstValue(node[i], sub)) {
        path = std::move(sub);
        return v;
      }
    }
    return nullptr;
  }
  return &node;
}

struct Outcome {
  int code = -1;
  std::string err;
};

Outcome RunOn(const DataCopy& data, const Reader& reader) {
  test_support::TempFolder folder("datafile");
  const fs::path errFile = folder.path / "stderr.txt";
  const std::string what = *reader.scene ? std::string("--headless --offline --seed 2 --frames 30 --scene ") +
                                                reader.scene
                                          : std::string(reader.command);
  const std::string cmd = "VELKARA_DATA='" + data.path().string() + "' '" VELKARA_PROGRAM
                          "' --data-dir '" + folder.path.string() + "' " + what + " >/dev/null 2>'" +
                          errFile.string() + "'";
  const int status = std::system(cmd.c_str());
  Outcome out;
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  out.err = test_support::ReadFile(errFile);
  return out;
}

// The field the line names ("" when it names none).
std::string FieldIn(const std::string& line) {
  const std::string mark = ", field \"";
  const auto at = line.find(mark);
  if (at == std::string::npos) return {};
  const auto end = line.find("\",", at + mark.size());
  return end == std::string::npos ? std::string() : line.substr(at + mark.size(), end - at - mark.size());
}

void ExpectRefused(const Outcome& o, const DataCopy& data, const std::string& file) {
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  const bool known = o.err.rfind("velkara: the program did not start: the data file ", 0) == 0 ||
                     o.err.rfind("velkara: the scene \"", 0) == 0 ||
                     o.err.rfind("velkara backend: the data file ", 0) == 0;
  EXPECT_TRUE(known) << o.err;
  EXPECT_NE(o.err.find("the data file " + data.File(file).string()), std::string::npos) << o.err;
}

class DataFileTest : public testing::TestWithParam<std::string> {};

TEST_P(DataFileTest, HeadlessACutFileAndAValueOfTheWrongKindEndTheProgramWithOneSentence) {
  const std::string file = GetParam();
  if (IsInputScript(file)) return;
  ASSERT_EQ(fs::path(file).extension(), ".json") << file << ": a data file of a kind the game does not read";
  const Reader* reader = ReaderOf(file);
  ASSERT_NE(reader, nullptr) << file << ": say here which scene reads it";
  {
    SCOPED_TRACE("cut in half");
    DataCopy data;
    const std::string text = data.Read(file);
    data.Write(file, text.substr(0, text.size() / 2));
    const Outcome o = RunOn(data, *reader);
    ExpectRefused(o, data, file);
    EXPECT_NE(o.err.find("is not valid JSON"), std::string::npos) << o.err;
  }
  if (std::find(std::begin(kNotReadByTheGame), std::end(kNotReadByTheGame), file) !=
      std::end(kNotReadByTheGame))
    return;
  {
    SCOPED_TRACE("a value of the wrong kind");
    DataCopy data;
    std::string field;
    data.Edit(file, [&](engine::Json& doc) {
      engine::Json* v = FirstValue(doc, field);
      ASSERT_NE(v, nullptr) << file << " holds no value";
      *v = engine::Json::object();
    });
    const Outcome o = RunOn(data, *reader);
    ExpectRefused(o, data, file);
    // The field changed, or the list or object the reader takes whole that holds it.
    const std::string named = FieldIn(o.err);
    EXPECT_FALSE(named.empty()) << o.err;
    EXPECT_TRUE(field.rfind(named, 0) == 0 &&
                (named.size() == field.size() || field[named.size()] == '.' || field[named.size()] == '['))
        << "changed " << field << "; " << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DataFileTest, testing::ValuesIn(DataFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
