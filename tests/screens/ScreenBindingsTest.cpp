// Every screen list the game ships against the names its builders bind, click and need. A name
// the screen does not have (an element renamed in the list, or in the code) fails here, naming
// the screen, the element and the scene whose builder asked, before a player meets a dead button.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/SaveNotice.h"
#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ScreenBindings.h"
#include "tests/support/DataCopy.h"
#include "tests/support/TestEnvironment.h"

namespace {

namespace bindings = engine::ui::bindings;

struct Seen {
  std::vector<bindings::Missed> missed;
  std::set<std::string> built;
};

// Each scene built and started (its first frames run the scripts that build screens on Start),
// as a new player's records have it.
Seen BuildEveryScene() {
  Seen seen;
  bindings::Watch({[&](const bindings::Missed& m) { seen.missed.push_back(m); },
                   [&](const std::string& screen) { seen.built.insert(screen); }});
  for (const std::string& name : engine::SceneManager::Names()) {
    if (name == "Empty") continue;
    engine::SceneManager::LoadSceneNow(name);
    engine::Engine::RunFrames(3);
  }
  save_notice::Show();  // the notice over any scene, built when a save fails
  engine::Engine::RunFrames(1);
  bindings::Watch({});
  return seen;
}

// Every screen list under the data folder: a file whose object holds an "elements" list.
std::set<std::string> ShippedScreens(const std::filesystem::path& data) {
  std::set<std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".json") continue;
    const auto doc = engine::ParseJson(test_support::ReadFile(entry.path()));
    if (doc && doc->is_object() && doc->contains("elements") && (*doc)["elements"].is_array())
      out.insert(std::filesystem::relative(entry.path(), data).generic_string());
  }
  return out;
}

std::string Describe(const bindings::Missed& m) {
  return m.screen + " has no " + m.as + " \"" + m.name + "\" that the builder of " + m.builder +
         " asks for";
}

class ScreenBindingsTest : public test_support::FreshEngineTest {
 protected:
  void SetUp() override {
    RegisterGameScenes();
    FreshEngineTest::SetUp();
    test_support::FirstRunRecords();
  }
};

TEST_F(ScreenBindingsTest, EveryNameABuilderAsksForIsAnElementOfItsScreen) {
  const Seen seen = BuildEveryScene();
  for (const bindings::Missed& m : seen.missed) ADD_FAILURE() << Describe(m);
  // A screen list no scene builds is checked by nothing here: each must be built by some scene.
  const std::set<std::string> shipped = ShippedScreens(engine::Engine::DataPath());
  ASSERT_GE(shipped.size(), 20u);
  for (const std::string& screen : shipped)
    EXPECT_TRUE(seen.built.count(screen)) << screen << " was not built by any scene's builder";
}

// The same check on a copy of the data where the shop's back button is renamed in its list: it is
// named, with its screen and the scene that asked for it.
TEST_F(ScreenBindingsTest, ARenamedElementIsNamedWithItsScreenAndBuilder) {
  test_support::DataCopy data;
  data.Edit("shop/shop.json", [](engine::Json& doc) {
    for (engine::Json& e : doc["elements"])
      if (e.value("name", "") == "BackButton") e["name"] = "BackButtonRenamed";
  });
  const Seen seen = BuildEveryScene();
  std::vector<std::string> found;
  for (const bindings::Missed& m : seen.missed) found.push_back(Describe(m));
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0], "shop/shop.json has no button \"BackButton\" that the builder of ShopScene "
                      "asks for");
}

}  // namespace
