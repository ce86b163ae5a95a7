#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to `path` so that a crash at any moment leaves either the old file or the new
// one, never a mix: a temporary file beside it ("<name>.tmp"), written, fsynced, renamed over
// the target, then the folder fsynced. Missing parent folders are created.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, TooLarge, Error };

// The whole file, or nullopt when it is missing, larger than maxBytes or cannot be read;
// `status` (when given) tells these apart.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = size_t{64} << 20,
                                         ReadStatus* status = nullptr, std::string* error = nullptr);

// Moves a file that could not be read out of the way, keeping it for a person to look at:
// "<name>.unreadable-<YYYYMMDD-HHMMSS>" (with ".2", ".3"... when taken). Returns the new path,
// or nullopt when it could neither be renamed nor copied.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

// Test hook: simulates a crash inside WriteFileAtomic. The write stops at the chosen point and
// reports failure, leaving the disk as a crash there would.
class FileFailPoint {
public:
    enum Point { None, AfterTempWrite /* temp written and fsynced, not yet renamed */, BeforeTempWrite };
    static void Set(Point point);
    static Point Get();
};

}  // namespace engine
