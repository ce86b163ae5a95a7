// The store's own file in the data folder is outside input: a damaged store.json never stops the
// shop. It is set aside with its bytes kept, reported in one error line, and every pending
// purchase that can still be read is delivered.
#include "ShopTestSupport.h"

#include <fstream>

#include "services/store/StoreFile.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The files the store set aside, with their bytes.
std::vector<std::string> SetAside(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("store.json.unreadable-", 0) == 0)
      out.push_back(test_support::ReadFile(e.path()));
  return out;
}

const std::string kGoodPending = R"({"token":"LS-4-1773124200000-00aa11bb","product":"gem_pack_1"})";

}  // namespace

TEST_F(ShopTest, ADamagedStoreFileIsSetAsideAndItsReadablePurchasesDelivered) {
  struct Case {
    const char* name;
    std::string bytes;
    int gemsAdded;  // 200: the good pending purchase was kept and granted
  };
  const std::string good = R"({"serial":4,"pending":[)" + kGoodPending + R"(],"acknowledged":[]})";
  const Case cases[] = {
      {"serial as text", R"({"serial":"x","pending":[)" + kGoodPending + "]}", 200},
      {"serial out of range", R"({"serial":1.5e300,"pending":[)" + kGoodPending + "]}", 200},
      {"negative serial", R"({"serial":-3,"pending":[)" + kGoodPending + "]}", 200},
      {"numeric token beside a good one",
       R"({"serial":4,"pending":[{"token":5,"product":"gem_pack_0"},)" + kGoodPending + "]}", 200},
      {"numeric product", R"({"serial":4,"pending":[{"token":"LS-1-2-3","product":7}]})", 0},
      {"pending not a list", R"({"serial":4,"pending":{"token":"LS-1-2-3"}})", 0},
      {"acknowledged not a list", R"({"pending":[)" + kGoodPending + R"(],"acknowledged":3})", 200},
      {"cut", good.substr(0, good.size() / 2), 0},
      {"not an object", "[1,2,3]", 0},
      {"junk", std::string("\x00\xff\xfe store", 9), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's purchase has its own token (a granted token is never granted again).
    std::string bytes = c.bytes;
    for (size_t at = bytes.find("00aa11bb"); at != std::string::npos; at = bytes.find("00aa11bb"))
      bytes.replace(at, 8, "case" + std::to_string(&c - cases) + "xx");
    StopProcess();
    for (const auto& e : fs::directory_iterator(folder()))
      if (e.path().filename().string().rfind("store.json", 0) == 0) fs::remove(e.path());
    WriteBytes(folder() / "store.json", bytes);
    StartProcess();
    EditStored([](GameData& d, StableGameData&) { d.totalGem = 300; });
    engine::Log::ClearCaptured();

    OpenShop(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "ShopScene");
    EXPECT_EQ(Stored().totalGem, 300 + c.gemsAdded);
    EXPECT_EQ(engine::Log::Count("store.json is damaged"), 1u);
    EXPECT_EQ(SetAside(folder()), std::vector<std::string>{bytes});
    // The file in its place is sound and holds nothing still to deliver.
    const auto now = store::ReadStoreFile(test_support::ReadFile(folder() / "store.json"));
    EXPECT_FALSE(now.damaged) << now.why;
    EXPECT_TRUE(now.pending.empty());
    // A new purchase goes through on it (a delivered purchase's screen closed first).
    if (Shown("PurchaseScreen")) Press("ClosePurchaseButton", 120);
    Click("GemPackBuy0");
    Frames(3);
    EXPECT_EQ(Stored().totalGem, 300 + c.gemsAdded + 100);
    EXPECT_TRUE(store_->Pending().empty());
  }
}

TEST_F(ShopTest, ASoundStoreFileIsReadAsItIs) {
  const std::string good = R"({"serial":4,"pending":[)" + kGoodPending + R"(],"acknowledged":["LS-3-1-ab"]})";
  WriteBytes(folder() / "store.json", good);
  StopProcess();
  StartProcess();
  OpenShop(3);
  EXPECT_EQ(Stored().totalGem, 300 + 200);
  EXPECT_FALSE(engine::Log::Contains("is damaged"));
  EXPECT_TRUE(SetAside(folder()).empty());
  EXPECT_TRUE(store_->WasAcknowledged("LS-3-1-ab"));
  // The serial goes on from the file's (the delivered purchase's screen closed first).
  if (Shown("PurchaseScreen")) Press("ClosePurchaseButton", 120);
  Click("GemPackBuy0");
  Frames(3);
  EXPECT_TRUE(store_->WasAcknowledged(store::ReadStoreFile(test_support::ReadFile(folder() / "store.json")).acknowledged.back()));
  EXPECT_EQ(store::ReadStoreFile(test_support::ReadFile(folder() / "store.json")).serial, 5);
}
