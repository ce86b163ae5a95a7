#pragma once

#include <string>
#include <string_view>

namespace backend {

// SHA-256 of the bytes, as 64 lower-case hexadecimal digits. Login credentials are kept only in
// this form, so the database never holds a device id.
std::string Sha256Hex(std::string_view bytes);

}  // namespace backend
