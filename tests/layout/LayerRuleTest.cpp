// The layer rule of the source tree: engine/ stands on nothing of the game, services/ on engine/,
// core/ on engine/ and services/, each scene folder on core/, engine/ and services/ only, app/ on
// anything. Scenes reach each other through interfaces in core/. Inside engine/ each subfolder
// includes only the subfolders below it in the engine's own order (README, "Layers").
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
// The engine's subfolders, bottom up: a subfolder includes only those of a lower rank, so two of
// one rank stand apart. A subfolder missing here breaks the rule until it is given its place.
const std::map<std::string, int>& EngineOrder() {
  static const std::map<std::string, int> order = {
      {"platform", 0},                                                 //
      {"loop", 1},     {"text", 1},                                    //
      {"scene", 2},                                                    //
      {"physics", 3},  {"tween", 3},   {"input", 3}, {"audio", 3},     //
      {"render", 4},                                                   //
      {"ui", 5},                                                       //
      {"runtime", 6},                                                  //
      {"backends", 7},
  };
  return order;
}

// Whether a file of engine/<from>/ may include engine/<to>/.
bool EngineAllows(const std::string& from, const std::string& to) {
  if (from == to) return true;
  const auto f = EngineOrder().find(from), t = EngineOrder().find(to);
  return f != EngineOrder().end() && t != EngineOrder().end() && t->second < f->second;
}

// The subfolder of engine/ a path inside the tree lies in ("" for none): "engine/ui/X.h" -> "ui".
std::string EngineSubfolder(const std::string& path) {
  if (path.rfind("engine/", 0) != 0) return "";
  const auto slash = path.find('/', 7);
  return slash == std::string::npos ? "" : path.substr(7, slash - 7);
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
      const std::string file = fs::relative(e.path(), root).generic_string();
      const std::string fromEngine = folder == "engine" ? EngineSubfolder(file) : "";
      while (std::getline(in, text)) {
        ++n;
        std::smatch m;
        if (!std::regex_search(text, m, include)) continue;
        const std::string inc = m[1];
        const auto slash = inc.find('/');
        const std::string target = slash == std::string::npos ? "" : inc.substr(0, slash);
        const bool relativeUp = inc.find("..") != std::string::npos;
        const bool gameFolder = folders.count(target) > 0;
        const std::string toEngine = EngineSubfolder(inc);
        const bool engineOrder = !fromEngine.empty() && !toEngine.empty() &&
                                 !EngineAllows(fromEngine, toEngine);
        if (relativeUp || (gameFolder && !allowed.count(target)) || engineOrder)
          out.push_back({file, n, inc});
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
  Write(root / "engine/scene/A.h", "#include \"engine/platform/B.h\"\n#include \"core/Save.h\"\n");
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
  EXPECT_EQ(got, (std::set<std::string>{"engine/scene/A.h:2", "services/S.cpp:2", "core/Save.h:2",
                                        "run/Run.cpp:3", "run/Run.cpp:5"}))
      << Describe(found);
}

TEST(LayerRuleTest, EngineIncludesAgainstTheEngineOrderAreFound) {
  const test_support::TempFolder tree("engine-order");
  const fs::path& root = tree.path;
  Write(root / "engine/platform/Log.h", "#include <string>\n");
  Write(root / "engine/loop/Time.h", "#include \"engine/platform/Log.h\"\n#include \"engine/scene/World.h\"\n");
  Write(root / "engine/scene/World.cpp",
        "#include \"engine/scene/World.h\"\n#include \"engine/loop/Time.h\"\n"
        "#include \"engine/platform/Log.h\"\n");
  Write(root / "engine/physics/Contacts.h", "#include \"engine/scene/World.h\"\n#include \"engine/tween/Tween.h\"\n");
  Write(root / "engine/ui/Button.cpp", "#include \"engine/render/Sprite.h\"\n#include \"engine/input/Input.h\"\n");
  Write(root / "engine/render/Sprite.cpp", "#include \"engine/ui/Button.h\"\n");
  Write(root / "engine/runtime/Engine.cpp", "#include \"engine/ui/Button.h\"\n#include \"engine/backends/Sdl.h\"\n");
  Write(root / "engine/backends/Sdl.cpp", "#include \"engine/runtime/Engine.h\"\n#include \"engine/text/Shape.h\"\n");
  Write(root / "engine/widgets/Panel.h", "#include \"engine/platform/Log.h\"\n");
  Write(root / "app/main.cpp", "#include \"engine/backends/Sdl.h\"\n");

  const auto found = FindCrossings(root);
  std::set<std::string> got;
  for (const auto& c : found) got.insert(c.file + ":" + std::to_string(c.line));
  // Upward (loop -> scene, render -> ui, runtime -> backends), sideways within one rank
  // (physics -> tween), and a subfolder the order does not place.
  EXPECT_EQ(got, (std::set<std::string>{"engine/loop/Time.h:2", "engine/physics/Contacts.h:2",
                                        "engine/render/Sprite.cpp:1", "engine/runtime/Engine.cpp:2",
                                        "engine/widgets/Panel.h:1"}))
      << Describe(found);
}
