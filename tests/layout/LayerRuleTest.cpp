// The layer rule of the source tree: engine/ stands on nothing of the game, services/ on engine/,
// core/ on engine/ and services/, each scene folder on core/, engine/ and services/ only, app/ on
// anything. Scenes reach each other through interfaces in core/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

// Top-level folders that are not scene folders, with what each may include.
const std::map<std::string, std::set<std::string>>& FixedLayers() {
  static const std::map<std::string, std::set<std::string>> layers = {
      {"engine", {"engine"}},
      {"services", {"engine", "services"}},
      {"core", {"engine", "services", "core"}},
  };
  return layers;
}
// Folders that are neither a layer nor a scene: they may include anything.
const std::set<std::string> kFree = {"app", "tests", "bench", "fuzz", "data", "scripts"};

struct Crossing {
  std::string file;
  int line;
  std::string include;
};

bool IsSource(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inc" || ext == ".def";
}

// Every include of a game folder that its layer does not allow, under `root`.
std::vector<Crossing> FindCrossings(const fs::path& root) {
  std::vector<Crossing> out;
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(root))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const std::string& folder : folders) {
    if (kFree.count(folder) || folder.empty() || folder[0] == '.' || folder.rfind("build", 0) == 0)
      continue;
    std::set<std::string> allowed;
    if (auto it = FixedLayers().find(folder); it != FixedLayers().end())
      allowed = it->second;
    else
      allowed = {"engine", "services", "core", folder};  // a scene folder
    for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
      if (!e.is_regular_file() || !IsSource(e.path())) continue;
      std::ifstream in(e.path());
      std::string text;
      int n = 0;
      while (std::getline(in, text)) {
        ++n;
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        const std::string inc = m[1];
        const auto slash = inc.find('/');
        const std::string target = slash == std::string::npos ? "" : inc.substr(0, slash);
        const bool relativeUp = inc.find("..") != std::string::npos;
        const bool gameFolder = folders.count(target) > 0;
        if (relativeUp || (gameFolder && !allowed.count(target)))
          out.push_back({fs::relative(e.path(), root).string(), n, inc});
      }
    }
  }
  return out;
}

std::string Describe(const std::vector<Crossing>& v) {
  std::string s;
  for (const auto& c : v) s += "  " + c.file + ":" + std::to_string(c.line) + " includes " + c.include + "\n";
  return s;
}

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace

TEST(LayerRuleTest, TheSourceTreeHasNoCrossing) {
  const auto crossings = FindCrossings(VELKARA_SOURCE_DIR);
  EXPECT_TRUE(crossings.empty()) << crossings.size() << " include(s) break the layer rule:\n"
                                 << Describe(crossings);
}

TEST(LayerRuleTest, EachKindOfCrossingIsFound) {
  const test_support::TempFolder tree("layer-rule");
  const fs::path& root = tree.path;
  Write(root / "engine/a/A.h", "#include \"engine/b/B.h\"\n#include \"core/Save.h\"\n");
  Write(root / "services/S.cpp", "#include \"engine/a/A.h\"\n  #  include \"run/Run.h\"\n");
  Write(root / "core/Save.h", "#include \"services/S.h\"\n#include \"menu/Menu.h\"\n");
  Write(root / "run/Run.cpp",
        "#include \"core/Save.h\"\n#include \"run/X.h\"\n#include \"menu/Menu.h\"\n"
        "#include <vector>\n#include \"../menu/Menu.h\"\n");
  Write(root / "menu/Menu.h", "// #include \"run/Run.h\" is only a comment here\n");
  Write(root / "app/main.cpp", "#include \"run/Run.h\"\n#include \"menu/Menu.h\"\n");
  Write(root / "tests/run/T.cpp", "#include \"menu/Menu.h\"\n");

  const auto found = FindCrossings(root);
  std::set<std::string> got;
  for (const auto& c : found) got.insert(c.file + ":" + std::to_string(c.line));
  EXPECT_EQ(got, (std::set<std::string>{"engine/a/A.h:2", "services/S.cpp:2", "core/Save.h:2",
                                        "run/Run.cpp:3", "run/Run.cpp:5"}))
      << Describe(found);
}
