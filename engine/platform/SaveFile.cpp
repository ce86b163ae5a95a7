#include "engine/platform/SaveFile.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace engine {

namespace {

constexpr size_t kMaxSaveBytes = size_t{64} << 20;

// A game saves in bursts (a scene's start, a reward's steps): the saves of frames close together
// are one write, made once half a second passes without another, and at most a second after the
// first. Whatever waits for the file (a read, a ticket, the engine stopping) has it written at once.
constexpr int kQuietFrames = 30;
constexpr int kLongestFrames = 60;

// The document in the file, or nullopt with the reason.
std::optional<Json> ReadDocument(const std::filesystem::path& path, ReadStatus& status, std::string& why) {
    auto bytes = ReadWholeFile(path, kMaxSaveBytes, &status, &why);
    if (!bytes) return std::nullopt;
    auto doc = ParseJson(*bytes, &why);
    if (!doc) {
        status = ReadStatus::Error;
        if (bytes->empty()) why = "the file is empty";
        return std::nullopt;
    }
    if (!doc->is_object()) {
        status = ReadStatus::Error;
        why = std::string("the document is ") + doc->type_name() + ", not an object";
        return std::nullopt;
    }
    return doc;
}

std::string SysError(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::string AsideText(const std::optional<std::filesystem::path>& aside) {
    return aside ? "set aside as " + aside->filename().string() : std::string("could not be moved aside");
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

SaveFile::~SaveFile() {
    if (savedBehind_) FileWriter::WaitFor(path_);
}

const std::filesystem::path& SaveFile::FilePath() const { return path_; }

std::filesystem::path SaveFile::BackupPath() const {
    std::filesystem::path p = path_;
    p += ".bak";
    return p;
}

SaveLoadStatus SaveFile::LastLoadStatus() const {
    EnsureLoaded();
    return status_;
}

void SaveFile::EnsureLoaded() const {
    if (!loaded_) const_cast<SaveFile*>(this)->Load();
}

std::optional<Json> SaveFile::ReadChecked(const std::filesystem::path& path, ReadStatus& status, std::string& why,
                                          Verdict::Kind& kind) const {
    kind = Verdict::Damaged;
    auto doc = ReadDocument(path, status, why);
    if (!doc) return std::nullopt;
    if (!check_) {
        kind = Verdict::Usable;
        return doc;
    }
    Verdict verdict = check_(*doc);
    kind = verdict.kind;
    if (kind == Verdict::Damaged) {
        status = ReadStatus::Error;
        why = std::move(verdict.why);
        return std::nullopt;
    }
    if (kind == Verdict::NoRecord) why = std::move(verdict.why);
    return doc;
}

bool SaveFile::LoadBackup(std::string& why) {
    ReadStatus status;
    Verdict::Kind kind;
    auto doc = ReadChecked(BackupPath(), status, why, kind);
    if (doc) {
        doc_ = std::move(*doc);
        return true;
    }
    if (status != ReadStatus::Missing) {
        // A damaged backup would otherwise be replaced by the next save's backup.
        const auto aside = SetFileAside(BackupPath());
        Log::Report("Save backup " + BackupPath().string() + " is unreadable too (" + why + "); " + AsideText(aside));
    }
    return false;
}

SaveLoadStatus SaveFile::Load() {
    FileWriter::WaitFor(path_);
    loaded_ = true;
    blocked_ = false;
    fileIsGood_ = false;
    doc_ = Json::object();
    text_.clear();
    pending_.clear();

    ReadStatus status;
    std::string why;
    Verdict::Kind kind;
    if (auto doc = ReadChecked(path_, status, why, kind)) {
        if (kind == Verdict::Usable) {
            doc_ = std::move(*doc);
            fileIsGood_ = true;
            return status_ = SaveLoadStatus::Ok;
        }
        // Without the main record the file is what a first start leaves when it stops early,
        // unless the backup holds the record: then the file lost it, and the backup is the save.
        ReadStatus backupStatus;
        std::string backupWhy;
        Verdict::Kind backupKind;
        const bool backupHasRecord = ReadChecked(BackupPath(), backupStatus, backupWhy, backupKind).has_value() &&
                                     backupKind == Verdict::Usable;
        if (!backupHasRecord) {
            doc_ = std::move(*doc);
            fileIsGood_ = true;
            return status_ = SaveLoadStatus::Ok;
        }
        status = ReadStatus::Error;
        why += ", while its backup holds it";
    }

    if (status == ReadStatus::Missing) {
        // Saving never leaves the file missing beside a backup, so the file was removed by hand
        // or lost: the backup is the best we have.
        std::string backupWhy;
        if (LoadBackup(backupWhy)) {
            Log::Warning("Save file " + path_.string() + " is missing; restored from its backup");
            return status_ = SaveLoadStatus::RestoredFromBackup;
        }
        return status_ = SaveLoadStatus::Missing;
    }

    // Moved by its name, so the bytes are kept as they are even when they could not be read.
    const auto aside = SetFileAside(path_);
    // A file that could not be kept elsewhere must not be written over either.
    blocked_ = !aside;
    std::string backupWhy;
    const bool restored = aside && LoadBackup(backupWhy);
    Log::Report("Save file " + path_.string() + " is unreadable (" + why + "); " + AsideText(aside) +
                (restored ? "; restored from its backup" : "; starting from an empty save"));
    return status_ = restored ? SaveLoadStatus::RestoredFromBackup : SaveLoadStatus::Unreadable;
}

bool SaveFile::Has(std::string_view key) const { return Get(key) != nullptr; }

const Json* SaveFile::Get(std::string_view key) const {
    EnsureLoaded();
    // A member kept as text is read on first use; the document is otherwise left as it is.
    Json& doc = const_cast<Json&>(doc_);
    const auto it = doc.find(std::string(key));
    if (it == doc.end()) return nullptr;
    if (auto p = pending_.find(key); p != pending_.end()) {
        // Text this program wrote itself: it parses.
        *it = ParseJson(*text_.find(key)->second).value_or(Json());
        pending_.erase(p);
    }
    return &*it;
}

void SaveFile::ReadPending() const {
    while (!pending_.empty()) Get(pending_.begin()->first);
}

void SaveFile::Set(std::string key, Json value) {
    EnsureLoaded();
    text_.erase(key);
    pending_.erase(key);
    doc_[std::move(key)] = std::move(value);
}

void SaveFile::SetText(const std::string& key, const std::string& compactJson) {
    EnsureLoaded();
    auto it = text_.find(key);
    if (it != text_.end() && *it->second == compactJson) return;
    Json& member = doc_[key];  // a new key goes last, as with Set
    member = Json();
    pending_[key] = true;
    text_[key] = std::make_shared<const std::string>(compactJson);
}

void SaveFile::Remove(std::string_view key) {
    EnsureLoaded();
    doc_.erase(std::string(key));
    if (auto it = text_.find(key); it != text_.end()) text_.erase(it);
    if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
}

void SaveFile::Clear() {
    EnsureLoaded();
    doc_ = Json::object();
    text_.clear();
    pending_.clear();
}

const Json& SaveFile::Document() const {
    EnsureLoaded();
    ReadPending();
    return doc_;
}

SaveFile::Parts SaveFile::TakeParts() const {
    // Each member's kept text (made once per change) is shared, not copied: a save hands over
    // the list and the writer joins it.
    Parts parts;
    parts.reserve(doc_.size());
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        auto t = text_.find(it.key());
        if (t == text_.end())
            t = text_.emplace(it.key(), std::make_shared<const std::string>(DumpJson(it.value()))).first;
        parts.emplace_back(DumpJson(Json(it.key())), t->second);
    }
    return parts;
}

std::string SaveFile::Join(const Parts& parts) {
    // What DumpJson of the document writes, in one buffer sized first.
    size_t size = 2;
    for (const auto& [key, text] : parts) size += key.size() + 2 + text->size();
    std::string out;
    out.reserve(size);
    out += '{';
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ',';
        out += parts[i].first;
        out += ':';
        out += *parts[i].second;
    }
    out += '}';
    return out;
}

std::optional<std::string> SaveFile::KeepBackup() {
    // The current good file becomes the backup by a hard link (no copy), swapped in atomically.
    std::filesystem::path link = BackupPath();
    link += ".tmp";
    ::unlink(link.c_str());
    std::string why;
    bool kept = false;
    if (LinkFile(path_, link) != 0)
        why = SysError("cannot link", link);
    else if (RenameFile(link, BackupPath()) != 0)
        why = SysError("cannot rename over", BackupPath());
    else
        kept = true;
    // A rename between two links of one file (the backup already is the file, after a save that
    // failed later on) succeeds and leaves both names; the temporary one never stays.
    ::unlink(link.c_str());
    if (kept) return std::nullopt;
    ReadStatus st;
    std::string copyWhy;
    auto old = ReadWholeFile(path_, kMaxSaveBytes, &st, &copyWhy);
    if (old && WriteFileAtomic(BackupPath(), *old, &copyWhy)) return std::nullopt;
    return "Cannot keep a backup of " + path_.string() + " (" + why + "; copy: " + copyWhy + ")";
}

void SaveFile::Write(const std::string& bytes, Outcome& outcome) {
    outcome.written = false;
    if (blocked_) {
        outcome.reports.push_back("Save file " + path_.string() +
                                  " could not be saved: the unreadable file there could not be set aside");
        return;
    }
    if (fileIsGood_)
        if (auto why = KeepBackup()) outcome.reports.push_back(std::move(*why));
    std::string error;
    if (!WriteFileAtomic(path_, bytes, &error)) {
        outcome.reports.push_back("Save file " + path_.string() + " could not be saved: " + error);
        return;
    }
    fileIsGood_ = true;
    outcome.written = true;
}

bool SaveFile::Save() {
    EnsureLoaded();
    FileWriter::WaitFor(path_);
    Outcome outcome;
    Write(Join(TakeParts()), outcome);
    for (const std::string& line : outcome.reports) Log::Report(line);
    return outcome.written;
}

void SaveFile::SaveBehind(Done done) {
    EnsureLoaded();
    Parts parts = TakeParts();
    const bool inFrame = FileWriter::HoldId() != 0;
    std::lock_guard lock(queueMutex_);
    savedBehind_ = true;
    // A save of a recent frame that the writer may not start yet takes these members instead,
    // and waits for the saves to go quiet again. One released already is left as it is, so what
    // is written does not hang on how soon the writer gets to it.
    if (lastQueued_ && inFrame && lastQueued_->inFrame && FileWriter::Postpone(lastQueued_->number)) {
        lastQueued_->parts = std::move(parts);
        if (done) lastQueued_->done.push_back(std::move(done));
        return;
    }
    auto save = std::make_shared<QueuedSave>();
    save->parts = std::move(parts);
    if (done) save->done.push_back(std::move(done));
    save->inFrame = inFrame;
    lastQueued_ = save;
    save->number = FileWriter::Queue(path_, [this, save] { WriteQueued(save); }, kQuietFrames, kLongestFrames);
}

void SaveFile::WriteQueued(const std::shared_ptr<QueuedSave>& save) {
    Parts parts;
    std::vector<Done> waiting;
    {
        std::lock_guard lock(queueMutex_);
        if (lastQueued_ == save) lastQueued_.reset();
        parts = std::move(save->parts);
        waiting.swap(save->done);
    }
    Outcome outcome;
    Write(Join(parts), outcome);
    for (Done& done : waiting) done(outcome);
}

void SaveFile::SetCheck(Check check) { check_ = std::move(check); }

namespace {
struct DefaultCheckState {
    SaveFile::Check check;
    uint64_t generation = 0;
};
DefaultCheckState& DefaultCheck() {
    static DefaultCheckState state;
    return state;
}
}  // namespace

void SaveFile::SetDefaultCheck(Check check) {
    DefaultCheck().check = std::move(check);
    ++DefaultCheck().generation;
}

SaveFile& SaveFile::Default() {
    static std::unique_ptr<SaveFile> instance;
    static uint64_t generation = 0;
    static uint64_t checkGeneration = 0;
    if (!instance || generation != DataFolder::Generation()) {
        instance.reset();  // after the saves it still has in flight
        generation = DataFolder::Generation();
        instance = std::make_unique<SaveFile>(DataFolder::File("save.json"));
        checkGeneration = DefaultCheck().generation;
        instance->SetCheck(DefaultCheck().check);
    } else if (checkGeneration != DefaultCheck().generation) {
        checkGeneration = DefaultCheck().generation;
        instance->SetCheck(DefaultCheck().check);
    }
    return *instance;
}

}  // namespace engine
