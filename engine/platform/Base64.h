#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// RFC 4648 standard alphabet, padded, no line breaks.
std::string Base64Encode(std::string_view data);

// Accepts only the standard alphabet with correct padding; CR and LF are skipped, anything else
// (spaces, URL-safe letters, missing or misplaced '=') is refused.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
