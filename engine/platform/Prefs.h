#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device preference store: ints, floats and strings under string keys, kept in
// DataFolder::File("prefs.json") and written (atomically) at every change. Each value is stored
// with its type; reading a key as another type gives the default and one log line.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int def = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float def = 0);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string def = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every change is already on disk; kept for callers that flush explicitly.
    static void Save();
    // Reads the file again (also done on its own when the data folder changes).
    static void Reload();
};

}  // namespace engine
