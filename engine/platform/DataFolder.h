#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's persistent data folder: $XDG_DATA_HOME/velkara, else ~/.local/share/velkara,
// unless set (the app's --data-dir, tests).
class DataFolder {
public:
    static void Set(std::filesystem::path path);
    // Creates the folder when it does not exist yet.
    static const std::filesystem::path& Path();
    // A file directly in the data folder. Names are plain file names; any folder part is dropped.
    static std::filesystem::path File(std::string_view name);
    // Changes whenever Set is called, so caches of files in the folder know to reopen.
    static uint64_t Generation();
    // Log::OpenFile on File("velkara.log"): where the app keeps its log.
    static bool OpenLog(std::string* error = nullptr);
    static std::filesystem::path DefaultPath();
};

// The game's shipped data (scene data, tables, fonts): $VELKARA_DATA, else <source>/data.
std::filesystem::path ShippedDataPath(const std::string& relative = {});

class SystemInfo {
public:
    // 32 lower-case hex digits, made once and kept in the data folder's "device-id" file.
    static std::string deviceUniqueIdentifier();
};

}  // namespace engine
