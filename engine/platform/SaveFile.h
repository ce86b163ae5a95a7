#pragma once

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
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
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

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

    // Writes the file now (after any save still in flight) and reports a failure itself.
    bool Save();

    // What a save behind the frame came to: whether the file was written, and the lines that
    // Save would have reported (why it failed, a backup that could not be kept), for the caller
    // to report on its own thread.
    struct Outcome {
        bool written = false;
        std::vector<std::string> reports;
    };
    using Done = std::function<void(const Outcome&)>;
    // Takes the file's members now and hands them to the writer thread (FileWriter), which writes
    // each save in turn. Saves made in frames close together (until half a second passes without
    // one, at most a second) are written once, with the newest members, and each hears the
    // outcome of that write; a save made between frames is written at once. Anything that waits
    // for the file has its save written first. `done` runs on the writer thread.
    void SaveBehind(Done done);

    const std::filesystem::path& FilePath() const;
    std::filesystem::path BackupPath() const;

    // DataFolder::File("save.json"), reopened when the data folder changes.
    static SaveFile& Default();

private:
    void EnsureLoaded() const;
    void ReadPending() const;  // members set by text and not yet read
    // The file's members in order: each key's JSON text and the member's kept text.
    using Parts = std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>;
    Parts TakeParts() const;
    static std::string Join(const Parts& parts);
    // The document at `path` if it reads, parses and passes the check; else nullopt with why.
    std::optional<Json> ReadChecked(const std::filesystem::path& path, ReadStatus& status, std::string& why,
                                    Verdict::Kind& kind) const;
    bool LoadBackup(std::string& why);
    // The writing half of a save, on whichever thread writes; reports go into `outcome`.
    void Write(const std::string& bytes, Outcome& outcome);
    std::optional<std::string> KeepBackup();  // why a backup could not be kept
    struct QueuedSave {
        Parts parts;
        std::vector<Done> done;
        bool inFrame = false;
        uint64_t number = 0;  // its FileWriter work
    };
    void WriteQueued(const std::shared_ptr<QueuedSave>& save);  // the writer thread's part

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
    mutable std::map<std::string, std::shared_ptr<const std::string>, std::less<>> text_;
    mutable std::map<std::string, bool, std::less<>> pending_;
    // A save handed to the writer and not yet begun: its bytes and who waits for it. The writer
    // alone touches fileIsGood_ while a save is queued; Load and Save wait for it first.
    std::mutex queueMutex_;
    std::shared_ptr<QueuedSave> lastQueued_;  // the last save handed over and not yet begun
    bool savedBehind_ = false;
};

}  // namespace engine
