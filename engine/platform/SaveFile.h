#pragma once

#include "engine/platform/Json.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class SaveLoadStatus { Ok, Missing, RestoredFromBackup, Unreadable };

// The typed key-value save file: one JSON object whose members are whole records under string
// keys, in insertion order. Saving is atomic and keeps the previous good file as "<name>.bak".
// An unreadable file (truncated, binary, not an object) is set aside as
// "<name>.unreadable-<timestamp>" with one log line and is never overwritten; the backup then
// stands in for it.
class SaveFile {
public:
    explicit SaveFile(std::filesystem::path path);

    // Reads the file again, dropping unsaved changes. The first Has/Get/Set/Save loads on its own.
    SaveLoadStatus Load();
    SaveLoadStatus LastLoadStatus() const;

    bool Has(std::string_view key) const;
    const Json* Get(std::string_view key) const;  // nullptr when missing; valid until the next change
    void Set(std::string key, Json value);
    // The same with the value given as its compact JSON text (what DumpJson writes), which the
    // file takes as it is; the value is read from it only when asked for. Giving the text stored
    // last changes nothing.
    void SetText(const std::string& key, std::string compactJson);
    void Remove(std::string_view key);
    void Clear();
    const Json& Document() const;

    bool Save();

    const std::filesystem::path& FilePath() const;
    std::filesystem::path BackupPath() const;

    // DataFolder::File("save.json"), reopened when the data folder changes.
    static SaveFile& Default();

private:
    void EnsureLoaded() const;
    void ReadPending() const;  // members set by text and not yet read
    std::string Bytes() const;
    bool LoadBackup(std::string& why);

    std::filesystem::path path_;
    Json doc_ = Json::object();
    bool loaded_ = false;
    // The file at path_ is one this program read or wrote whole, so it may become the backup.
    bool fileIsGood_ = false;
    bool blocked_ = false;
    SaveLoadStatus status_ = SaveLoadStatus::Missing;
    // The written text of members, kept while they do not change, so a save rewrites only the
    // text of what changed; `pending_` members exist here as text only.
    mutable std::map<std::string, std::string, std::less<>> text_;
    mutable std::map<std::string, bool, std::less<>> pending_;
};

}  // namespace engine
