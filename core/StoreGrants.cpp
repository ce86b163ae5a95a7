/*
 * Remembers purchase tokens as one JSON array in the save file: Granted searches it and Note
 * appends to it.
 */
#include "core/StoreGrants.h"

#include "engine/platform/Json.h"
#include "engine/platform/SaveFile.h"

namespace store_grants {

namespace {
constexpr const char* kKey = "StoreGrants";
constexpr size_t kKept = 200;  // far more than can wait for an acknowledgement at once
}  // namespace

bool Granted(const std::string& token) {
  const engine::Json* list = engine::SaveFile::Default().Get(kKey);
  if (!list || !list->is_array()) return false;
  for (const auto& t : *list)
    if (t.is_string() && t.get<std::string>() == token) return true;
  return false;
}

void Note(const std::string& token) {
  engine::SaveFile& file = engine::SaveFile::Default();
  // A missing or non-array value starts a new list.
  engine::Json list = engine::Json::array();
  if (const engine::Json* old = file.Get(kKey); old && old->is_array()) list = *old;
  // Oldest tokens go first: with 200 held, a new one pushes out the first.
  list.push_back(token);
  while (list.size() > kKept) list.erase(list.begin());
  file.Set(kKey, std::move(list));
}

}  // namespace store_grants
