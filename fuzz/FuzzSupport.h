#pragma once

// What the harnesses share: a quiet log, a private data folder for the parsers that read files,
// and a way to split one input into several parts.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

namespace fuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A data folder of this process, emptied on every call; the log stays off the terminal and
// nothing is captured, so a long run does not grow in memory.
inline std::filesystem::path& FreshDataFolderPath() {
  static std::filesystem::path dir;
  return dir;
}

inline const std::filesystem::path& FreshDataFolder() {
  static const std::filesystem::path dir = [] {
    // Memory-backed where there is one: every save is synced to disk, which a disk makes slow.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    auto d = base / ("velkara-fuzz-" + std::to_string(::getpid()));
    engine::Log::SetEcho(false);
    engine::Log::SetReportEcho(false);
    engine::Log::StopCapture();
    FreshDataFolderPath() = d;  // made before the exit handler, so it outlives it
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(FreshDataFolderPath(), ec);
    });
    return d;
  }();
  FreshDataFolderPath() = dir;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  engine::DataFolder::Set(dir);
  return dir;
}

// Splits the input at every "\n--\n", so one input can carry several values (keys and values
// of a table, for instance).
inline std::vector<std::string_view> SplitParts(std::string_view text) {
  std::vector<std::string_view> parts;
  constexpr std::string_view sep = "\n--\n";
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

// A broken promise of the code under test: reported as a crash so the fuzzer keeps the input.
#define FUZZ_CHECK(cond)                                                       \
  do {                                                                         \
    if (!(cond)) {                                                             \
      engine::Log::SetEcho(true);                                              \
      fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      abort();                                                                 \
    }                                                                          \
  } while (0)

}  // namespace fuzz
