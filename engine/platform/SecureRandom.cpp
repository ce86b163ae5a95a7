#include "engine/platform/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

struct SourceState {
  std::mutex mutex;
  bool seeded = false;
  uint64_t stream = 0;
};

SourceState& TheSecureRandom() {
  static SourceState state;
  return state;
}

// SplitMix64: a full-period stream from any seed, for reproducible runs only.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void FillFromSystem(unsigned char* out, size_t bytes) {
  while (bytes > 0) {
    ssize_t got = getrandom(out, bytes, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Without a secure source no secret can be made; going on with a weak one would be worse.
      throw std::runtime_error(std::string("the system's random source failed: ") +
                               std::strerror(errno));
    }
    out += got;
    bytes -= static_cast<size_t>(got);
  }
}

}  // namespace

void SecureRandom::Fill(void* out, size_t bytes) {
  auto* p = static_cast<unsigned char*>(out);
  SourceState& s = TheSecureRandom();
  {
    std::lock_guard lock(s.mutex);
    if (s.seeded) {
      while (bytes > 0) {
        uint64_t v = SplitMix(s.stream);
        size_t n = bytes < sizeof v ? bytes : sizeof v;
        std::memcpy(p, &v, n);
        p += n;
        bytes -= n;
      }
      return;
    }
  }
  FillFromSystem(p, bytes);
}

uint64_t SecureRandom::Next() {
  uint64_t v = 0;
  Fill(&v, sizeof v);
  return v;
}

uint64_t SecureRandom::Below(uint64_t bound) {
  if (bound == 0) return 0;
  // Rejects the top sliver that would favour the low values.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
  for (;;) {
    uint64_t v = Next();
    if (v < limit) return v % bound;
  }
}

std::string SecureRandom::Hex(size_t digits, bool upperCase) {
  const char* hex = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string bytes((digits + 1) / 2, '\0');
  Fill(bytes.data(), bytes.size());
  std::string out;
  out.reserve(digits);
  for (size_t i = 0; i < digits; ++i) {
    auto b = static_cast<unsigned char>(bytes[i / 2]);
    out.push_back(hex[i % 2 ? (b & 0xf) : (b >> 4)]);
  }
  return out;
}

void SecureRandom::UseSeed(uint64_t seed) {
  SourceState& s = TheSecureRandom();
  std::lock_guard lock(s.mutex);
  s.seeded = true;
  // Apart from the game's Random stream of the same seed.
  s.stream = seed ^ 0x5EC0'1D5E'ED00'0000ULL;
}

void SecureRandom::UseSystemSource() {
  SourceState& s = TheSecureRandom();
  std::lock_guard lock(s.mutex);
  s.seeded = false;
  s.stream = 0;
}

bool SecureRandom::IsSeeded() {
  SourceState& s = TheSecureRandom();
  std::lock_guard lock(s.mutex);
  return s.seeded;
}

}  // namespace engine
