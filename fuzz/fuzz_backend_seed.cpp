// Any two texts as the backend's seed files: the first as title-data.json, the second (after
// "\n--\n") as service.json. The service opens on them without throwing, seeds only what reads
// as title data, and a seed file that is not a JSON object is always refused: the start-up
// scope keeps a fault for it.
#include <fstream>

#include "FuzzSupport.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"
#include "services/backend/BackendService.h"

namespace {
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
bool IsObject(std::string_view text) {
  auto doc = engine::ParseJson(text);
  return doc && doc->is_object();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::FreshDataFolder();
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  Write(dir / "title-data.json", parts[0]);
  if (parts.size() > 1) Write(dir / "service.json", parts[1]);
  const bool sound = IsObject(parts[0]) && (parts.size() < 2 || IsObject(parts[1]));

  engine::data::FaultScope scope;
  backend::BackendService service(backend::BackendOptions{
      ":memory:", dir, engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc)});
  if (!sound) FUZZ_CHECK(scope.first().has_value());
  // A text of the title data is served as written, unless the service keeps it as a secret; a
  // value of another kind than text or list is not seeded.
  if (auto title = engine::ParseJson(parts[0]); title && title->is_object()) {
    const auto service_ = parts.size() > 1 ? engine::ParseJson(parts[1]) : std::nullopt;
    const engine::Json& secrets =
        service_ && service_->is_object() ? engine::data::Child(*service_, "settingKeys") : engine::Json();
    const auto served = service.AllTitleData();
    for (auto it = title->begin(); it != title->end(); ++it) {
      if (secrets.is_object() && secrets.contains(it.key())) continue;
      const auto at = served.find(it.key());
      if (it->is_string()) {
        FUZZ_CHECK(at != served.end() && at->second == it->get<std::string>());
      } else if (!it->is_array()) {
        FUZZ_CHECK(at == served.end());
      }
    }
  }
  return 0;
}
