/*
 * Hashes bytes with libcrypto and builds a salted text form of a code on top of it. SaltedSha256
 * writes the form, IsSaltedSha256 checks its shape, and MatchesSaltedSha256 repeats the hash with
 * the stored salt and compares.
 */
#include "services/backend/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "engine/platform/SecureRandom.h"

namespace backend {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The digest must be 32 bytes, because the salted form counts on exactly 64 digits.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
      length != 32)
    throw std::runtime_error("SHA-256 failed in libcrypto");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xf]);
  }
  return out;
}

namespace {

constexpr std::string_view kSaltedPrefix = "sha256$";
constexpr size_t kSaltDigits = 32;

bool IsLowerHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

std::string SaltedSha256(std::string_view code) {
  const std::string salt = engine::SecureRandom::Hex(kSaltDigits);
  // The salt is hashed as its 32 text digits, not as decoded bytes; MatchesSaltedSha256 must join
  // the two in the same way.
  return std::string(kSaltedPrefix) + salt + "$" + Sha256Hex(salt + std::string(code));
}

bool IsSaltedSha256(std::string_view text) {
  // 7 + 32 + 1 + 64 = 104 characters. Testing this first keeps the substr calls and
  // rest[kSaltDigits] in range.
  if (text.size() != kSaltedPrefix.size() + kSaltDigits + 1 + 64) return false;
  if (text.substr(0, kSaltedPrefix.size()) != kSaltedPrefix) return false;
  std::string_view rest = text.substr(kSaltedPrefix.size());
  return IsLowerHex(rest.substr(0, kSaltDigits)) && rest[kSaltDigits] == '$' &&
         IsLowerHex(rest.substr(kSaltDigits + 1));
}

bool MatchesSaltedSha256(std::string_view hashed, std::string_view entry) {
  // The shape test also ensures 64 expected digits, as many as the loop below reads.
  if (!IsSaltedSha256(hashed)) return false;
  std::string_view rest = hashed.substr(kSaltedPrefix.size());
  std::string salt(rest.substr(0, kSaltDigits));
  std::string digest = Sha256Hex(salt + std::string(entry));
  std::string_view expected = rest.substr(kSaltDigits + 1);
  // Compared whole, so the time taken says nothing of how much matched.
  unsigned char differs = 0;
  for (size_t i = 0; i < digest.size(); ++i)
    differs |= static_cast<unsigned char>(digest[i] ^ expected[i]);
  return differs == 0;
}

}  // namespace backend
