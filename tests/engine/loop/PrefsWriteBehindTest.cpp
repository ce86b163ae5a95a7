// The preference store written behind by the frame loop: a change waits in memory and reaches
// the disk a few seconds later, at the next scene change or when the program shuts down,
// whichever comes first; a frame that changes nothing writes nothing.

#include <filesystem>

#include "EngineFixture.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class PrefsWriteBehindTest : public EngineTest {
 protected:
  std::filesystem::path PrefsFile() const { return DataFolder::File("prefs.json"); }
  int StoredInt(const char* key) const {
    const auto doc = ParseJson(test_support::ReadFile(PrefsFile()));
    if (!doc || !doc->contains(key)) return -1;
    return (*doc)[key]["value"].get<int>();
  }
};

TEST_F(PrefsWriteBehindTest, AChangeReachesTheDiskAFewSecondsLaterAndOnlyOnce) {
  Engine::RunFrames(2);
  PlayerPrefs::SetInt("MailCount", 1);
  Engine::RunFrames(4 * 60);  // 4 s: still waiting
  EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
  PlayerPrefs::SetInt("MailCount", 2);  // a later change rides on the same write
  Engine::RunFrames(2 * 60);
  ASSERT_TRUE(std::filesystem::exists(PrefsFile()));
  EXPECT_EQ(StoredInt("MailCount"), 2);
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

  // Nothing changed: the file is left alone (removed here to see it is not written again).
  std::filesystem::remove(PrefsFile());
  Engine::RunFrames(10 * 60);
  EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
}

TEST_F(PrefsWriteBehindTest, ASceneChangeAndTheShutdownWriteWhatIsPending) {
  SceneManager::Register("PrefsA", [] {});
  SceneManager::Register("PrefsB", [] {});
  SceneManager::LoadSceneNow("PrefsA");
  PlayerPrefs::SetInt("GotDGData", 1);
  Engine::Step();
  EXPECT_FALSE(std::filesystem::exists(PrefsFile()));
  SceneManager::LoadScene("PrefsB");
  Engine::Step();  // the load happens at the end of this frame
  EXPECT_EQ(StoredInt("GotDGData"), 1);

  PlayerPrefs::SetInt("GotDGData", 0);
  Engine::Step();
  EXPECT_EQ(StoredInt("GotDGData"), 1);
  const std::filesystem::path file = PrefsFile();
  Engine::Shutdown();
  EXPECT_EQ(StoredInt("GotDGData"), 0);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

}  // namespace
