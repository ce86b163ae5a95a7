// Every input script the tree holds, played into the real game: the scripts of data/ and tests/
// (which must parse without a bad line) and the fuzzer's seeds for the input-script reader
// (which may hold any bytes). Each is parsed, then drives a short headless launch from the first
// scene, so the sanitizer build runs the reader and the frame loop over all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPlayFrames = 240;  // a short launch: the start scene and its first events

struct ScriptFile {
  fs::path path;     // under the source folder
  bool mustBeClean;  // a script of the game or its tests, not a fuzz seed
};

// Named by its path in test output.
void PrintTo(const ScriptFile& file, std::ostream* os) {
  *os << file.path.string();
}

std::vector<ScriptFile> AllScripts() {
  const fs::path root = VELKARA_SOURCE_DIR;
  std::vector<ScriptFile> out;
  for (const char* top : {"data", "tests"}) {
    for (const auto& e : fs::recursive_directory_iterator(root / top)) {
      const fs::path& p = e.path();
      if (e.is_regular_file() && p.extension() == ".txt" && p.filename() != "CMakeLists.txt")
        out.push_back({fs::relative(p, root), true});
    }
  }
  const fs::path seeds = root / "fuzz" / "corpus" / "input_script";
  if (fs::is_directory(seeds))
    for (const auto& e : fs::directory_iterator(seeds))
      if (e.is_regular_file()) out.push_back({fs::relative(e.path(), root), false});
  std::sort(out.begin(), out.end(),
            [](const ScriptFile& a, const ScriptFile& b) { return a.path < b.path; });
  return out;
}

std::string TestName(const ::testing::TestParamInfo<ScriptFile>& info) {
  std::string name = info.param.path.string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace

class InputScriptReplayTest : public test_support::FreshEngineTest,
                              public ::testing::WithParamInterface<ScriptFile> {
 protected:
  InputScriptReplayTest() : FreshEngineTest({.area = "input-replay", .seed = 3}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    analytics::SetClient(nullptr);
    backend_ = std::make_unique<backend::EmbeddedBackend>();
    backend::EmbeddedBackend::Install(backend_.get());
    RegisterGameScenes();
  }
  void TearDown() override {
    FreshEngineTest::TearDown();  // uninstalls the backend before it goes
    backend_.reset();
  }
  std::unique_ptr<backend::EmbeddedBackend> backend_;
};

TEST_P(InputScriptReplayTest, ParsesAndPlaysInTheGame) {
  const ScriptFile& file = GetParam();
  auto script = std::make_unique<engine::InputScript>();
  ASSERT_TRUE(script->LoadFile(fs::path(VELKARA_SOURCE_DIR) / file.path));
  if (file.mustBeClean) {
    EXPECT_EQ(script->errors(), 0) << "a line of the script was skipped";
  }
  for (const auto& e : script->events()) {
    EXPECT_GE(e.frame, 0);
    EXPECT_LE(e.frame, engine::InputScript::kMaxFrame + 1);
  }
  // The scripts are played from the first scene, not the one each was written for, so their
  // clicks may meet no such button: that is no fault here (roads test the taps).
  test_support::ExpectRefusedTaps refusedTaps;
  engine::Engine::SetInputScript(std::move(script));
  engine::SceneManager::LoadSceneNow(FirstSceneName());
  engine::Engine::RunFrames(kPlayFrames);
  EXPECT_EQ(engine::Time::frameCount, kPlayFrames);
  EXPECT_FALSE(engine::SceneManager::activeSceneName().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryScript, InputScriptReplayTest, ::testing::ValuesIn(AllScripts()),
                         TestName);
