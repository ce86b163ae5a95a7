// Any bytes as the store's file (store.json): the reader answers without throwing, what it
// keeps writes back as a sound file that reads the same, and the store opened on the bytes
// delivers exactly the pending purchases that could be read, setting a damaged file aside whole.
#include <fstream>

#include "FuzzSupport.h"
#include "services/store/LocalStore.h"
#include "services/store/StoreFile.h"

namespace {
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::FreshDataFolder();
  const std::string_view bytes = fuzz::AsText(data, size);

  const store::StoreFileContents read = store::ReadStoreFile(bytes);
  FUZZ_CHECK(read.serial >= 0 && read.serial <= store::kMaxSerial);
  FUZZ_CHECK(read.damaged == !read.why.empty());
  const store::StoreFileContents again = store::ReadStoreFile(store::WriteStoreFile(read));
  FUZZ_CHECK(!again.damaged);
  FUZZ_CHECK(again.serial == read.serial);
  FUZZ_CHECK(again.pending.size() == read.pending.size());
  FUZZ_CHECK(again.acknowledged == read.acknowledged);

  const auto file = dir / "store.json";
  Write(file, bytes);
  size_t kept = 0;
  {
    store::LocalStore local(file);
    const auto pending = local.Pending();
    kept = pending.size();
    FUZZ_CHECK(kept == read.pending.size());
    if (!pending.empty()) {
      local.Acknowledge(pending.front().token);
      FUZZ_CHECK(local.WasAcknowledged(pending.front().token));
    }
  }
  bool asideWhole = false;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("store.json.unreadable-", 0) == 0)
      asideWhole = Read(e.path()) == bytes;
  FUZZ_CHECK(asideWhole == read.damaged);
  if (read.damaged || kept > 0) {
    // What the store wrote is sound and one purchase shorter.
    const auto after = store::ReadStoreFile(Read(file));
    FUZZ_CHECK(!after.damaged);
    FUZZ_CHECK(after.pending.size() + (kept > 0 ? 1 : 0) == kept);
  }
  return 0;
}
