#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One gzip member (RFC 1952, deflate) at zlib's default level.
std::string GzipCompress(std::string_view data);

// Reads exactly one gzip member. Refuses truncated or damaged data, trailing bytes, and output
// beyond maxOutput (a gzip bomb stops there instead of filling memory).
std::optional<std::string> GzipDecompress(std::string_view data, size_t maxOutput = size_t{16} << 20,
                                          std::string* error = nullptr);

}  // namespace engine
