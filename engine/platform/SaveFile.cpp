#include "engine/platform/SaveFile.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

#include <memory>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

constexpr size_t kMaxSaveBytes = size_t{64} << 20;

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

std::string AsideText(const std::optional<std::filesystem::path>& aside) {
    return aside ? "set aside as " + aside->filename().string() : std::string("could not be moved aside");
}

}  // namespace

SaveFile::SaveFile(std::filesystem::path path) : path_(std::move(path)) {}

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

bool SaveFile::LoadBackup(std::string& why) {
    ReadStatus status;
    auto doc = ReadDocument(BackupPath(), status, why);
    if (doc) {
        doc_ = std::move(*doc);
        return true;
    }
    if (status != ReadStatus::Missing) {
        // A damaged backup would otherwise be replaced by the next save's backup.
        const auto aside = SetFileAside(BackupPath());
        Log::Error("Save backup " + BackupPath().string() + " is unreadable too (" + why + "); " + AsideText(aside));
    }
    return false;
}

SaveLoadStatus SaveFile::Load() {
    loaded_ = true;
    blocked_ = false;
    fileIsGood_ = false;
    doc_ = Json::object();
    text_.clear();
    pending_.clear();

    ReadStatus status;
    std::string why;
    if (auto doc = ReadDocument(path_, status, why)) {
        doc_ = std::move(*doc);
        fileIsGood_ = true;
        return status_ = SaveLoadStatus::Ok;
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

    const auto aside = SetFileAside(path_);
    // A file that could not be kept elsewhere must not be written over either.
    blocked_ = !aside;
    std::string backupWhy;
    const bool restored = aside && LoadBackup(backupWhy);
    Log::Error("Save file " + path_.string() + " is unreadable (" + why + "); " + AsideText(aside) +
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
        *it = ParseJson(text_.find(key)->second).value_or(Json());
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

void SaveFile::SetText(const std::string& key, std::string compactJson) {
    EnsureLoaded();
    auto it = text_.find(key);
    if (it != text_.end() && it->second == compactJson) return;
    Json& member = doc_[key];  // a new key goes last, as with Set
    member = Json();
    pending_[key] = true;
    text_[key] = std::move(compactJson);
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

std::string SaveFile::Bytes() const {
    // What DumpJson(doc_) writes, from each member's kept text (made once per change).
    std::string out = "{";
    bool first = true;
    for (auto it = doc_.begin(); it != doc_.end(); ++it) {
        auto t = text_.find(it.key());
        if (t == text_.end()) t = text_.emplace(it.key(), DumpJson(it.value())).first;
        if (!first) out += ',';
        first = false;
        out += DumpJson(Json(it.key()));
        out += ':';
        out += t->second;
    }
    out += '}';
    return out;
}

bool SaveFile::Save() {
    EnsureLoaded();
    if (blocked_) {
        Log::Error("Save file " + path_.string() + " is not saved: the unreadable file there could not be set aside");
        return false;
    }
    const std::string bytes = Bytes();
    if (fileIsGood_) {
        // The current good file becomes the backup by a hard link (no copy), swapped in atomically.
        std::filesystem::path link = BackupPath();
        link += ".tmp";
        ::unlink(link.c_str());
        bool linked = ::link(path_.c_str(), link.c_str()) == 0 && ::rename(link.c_str(), BackupPath().c_str()) == 0;
        if (!linked) {
            ReadStatus st;
            auto old = ReadWholeFile(path_, kMaxSaveBytes, &st);
            linked = old && WriteFileAtomic(BackupPath(), *old);
        }
        if (!linked) Log::Warning("Cannot keep a backup of " + path_.string());
    }
    std::string error;
    if (!WriteFileAtomic(path_, bytes, &error)) {
        Log::Error("Cannot write the save file: " + error);
        return false;
    }
    fileIsGood_ = true;
    return true;
}

SaveFile& SaveFile::Default() {
    static std::unique_ptr<SaveFile> instance;
    static uint64_t generation = 0;
    if (!instance || generation != DataFolder::Generation()) {
        generation = DataFolder::Generation();
        instance = std::make_unique<SaveFile>(DataFolder::File("save.json"));
    }
    return *instance;
}

}  // namespace engine
