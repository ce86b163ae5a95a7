#pragma once

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class SaveLoadStatus { Ok, Missing, RestoredFromBackup, Unreadable };

// The typed key-value save file: one JSON object whose members are whole records under string
// keys, in insertion order. Saving is atomic and keeps the previous good file as "<name>.bak".
// An unreadable file (truncated, binary, not an object) is set aside as
// "<name>.unreadable-<timestamp>" with one log line and is never overwritten; the backup then
// stands in for it. What counts as a usable document beyond being an object is the program's
// to say (SetCheck): a document that fails it is damaged, and one without the main record does
// not stand in front of a backup that holds it. Failures to save or to read are reported on
// stderr as well as in the log.
class SaveFile {
public:
    // What the program makes of a document that parsed.
    struct Verdict {
        enum Kind {
            Usable,
            NoRecord,  // sound, but without the main record (a first start that stopped early)
            Damaged,
        } kind = Usable;
        std::string why;  // for NoRecord and Damaged
    };
    using Check = std::function<Verdict(const Json& document)>;

    explicit SaveFile(std::filesystem::path path);

    // Applies to the next Load; with none every object is usable.
    void SetCheck(Check check);
    // The check of every file Default() opens (from now on, and the open one's next Load).
    static void SetDefaultCheck(Check check);

    // Reads the file again, dropping unsaved changes. The first Has/Get/Set/Save loads on its own.
    SaveLoadStatus Load();
    SaveLoadStatus LastLoadStatus() const;

    bool Has(std::string_view key) const;
    const Json* Get(std::string_view key) const;  // nullptr when missing; valid until the next change
    void Set(std::string key, Json value);
    // The same with the value given as its compact JSON text (what DumpJson writes), which the
    // file takes as it is; the value is read from it only when asked for. Giving the text stored
    // last changes nothing and copies nothing.
    void SetText(const std::string& key, const std::string& compactJson);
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
    // The document at `path` if it reads, parses and passes the check; else nullopt with why.
    std::optional<Json> ReadChecked(const std::filesystem::path& path, ReadStatus& status, std::string& why,
                                    Verdict::Kind& kind) const;
    bool LoadBackup(std::string& why);
    void KeepBackup();

    std::filesystem::path path_;
    Check check_;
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
