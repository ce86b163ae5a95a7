#pragma once

#include <string>
#include <string_view>

namespace backend {

// SHA-256 of the bytes (libcrypto), as 64 lower-case hexadecimal digits. Login credentials are
// kept only in this form, so the database never holds a device id.
std::string Sha256Hex(std::string_view bytes);

// A secret code kept so that it can be checked but not read back: "sha256$<salt>$<digest>",
// the digest being SHA-256 of the salt followed by the code. The salt (32 hexadecimal digits)
// is drawn afresh for each hash, so one code never gives the same text twice.
std::string SaltedSha256(std::string_view code);
// True for text in the form above.
bool IsSaltedSha256(std::string_view text);
// True when `entry` is the code that `hashed` was made from; false for text not in the form.
bool MatchesSaltedSha256(std::string_view hashed, std::string_view entry);

}  // namespace backend
