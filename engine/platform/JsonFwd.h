#pragma once

// The JSON type by name only, for headers that pass documents around; the files that read or
// write members include engine/platform/Json.h.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Objects keep their members in insertion order (records are written field by field).
using Json = nlohmann::ordered_json;

// Never throws. Invalid UTF-8 inside the text is replaced with U+FFFD before parsing, so a
// damaged character does not make a whole document unreadable. Nesting deeper than
// kMaxJsonDepth is refused. On failure `error` (when given) says why.
constexpr int kMaxJsonDepth = 256;
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Never throws; invalid UTF-8 in strings is written as U+FFFD. indent < 0 gives the compact form.
std::string DumpJson(const Json& value, int indent = -1);

// Replaces every ill-formed UTF-8 sequence (overlong forms, surrogates, beyond U+10FFFF, cut
// sequences, stray continuation bytes) with U+FFFD; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace engine
