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
    const auto it = doc_.find(std::string(key));
    return it == doc_.end() ? nullptr : &*it;
}

void SaveFile::Set(std::string key, Json value) {
    EnsureLoaded();
    doc_[std::move(key)] = std::move(value);
}

void SaveFile::Remove(std::string_view key) {
    EnsureLoaded();
    doc_.erase(std::string(key));
}

void SaveFile::Clear() {
    EnsureLoaded();
    doc_ = Json::object();
}

const Json& SaveFile::Document() const {
    EnsureLoaded();
    return doc_;
}

bool SaveFile::Save() {
    EnsureLoaded();
    if (blocked_) {
        Log::Error("Save file " + path_.string() + " is not saved: the unreadable file there could not be set aside");
        return false;
    }
    const std::string bytes = DumpJson(doc_);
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
