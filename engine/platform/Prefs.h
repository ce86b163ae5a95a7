#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device preference store: ints, floats and strings under string keys, kept in
// DataFolder::File("prefs.json"). Changes stay in memory and are written behind, atomically and
// whole: at Save(), which the engine also calls at every scene change, at exit and a few seconds
// after a change that nothing else wrote. Each value is stored with its type; reading a key as
// another type gives the default and one log line.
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
    // Writes the changes not yet written; nothing when there are none.
    static void Save();
    // True while a change is not yet written.
    static bool HasUnsavedChanges();
    // Reads the file again, dropping changes not yet written (as another launch would find it).
    // When the data folder changes, the changes still pending are written to the old folder, if it
    // is still there, before the new folder's file is read.
    static void Reload();
};

}  // namespace engine
