/*
 * Locates the game's persistent folder and shipped data, and keeps the device id in the former.
 * The folder is chosen lazily: Path falls back to the default and creates the directory on first
 * use, and File builds on Path. Set raises a generation number that tells the device id cache its
 * value belongs to another folder. The state sits behind one non-recursive mutex, so code holding
 * it must not call Path, File or Generation.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/SecureRandom.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

// generation starts at 1 and idGeneration at 0, so the cached id counts as stale until it is first
// filled.
struct FolderState {
    std::mutex mutex;
    bool set = false;
    std::filesystem::path path;
    bool created = false;
    uint64_t generation = 1;
    uint64_t idGeneration = 0;
    std::string deviceId;
};

FolderState& TheFolder() {
    static FolderState state;
    return state;
}

bool IsDeviceId(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() { return SecureRandom::Hex(32); }

}  // namespace

std::filesystem::path ShippedDataPath(const std::string& relative) {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VELKARA_DATA"); env && *env)
        base = env;
    else
        base = std::filesystem::path(VELKARA_SOURCE_DIR) / "data";
    // Joining an empty path would leave a trailing separator on the base.
    return relative.empty() ? base : base / relative;
}

// A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
// directory. That directory is used only when HOME gives nothing either.
std::filesystem::path DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "velkara";
    if (const char* home = std::getenv("HOME"); home && home[0])
        return std::filesystem::path(home) / ".local" / "share" / "velkara";
    return std::filesystem::current_path() / "velkara-data";
}

void DataFolder::Set(std::filesystem::path path) {
    FolderState& s = TheFolder();
    std::lock_guard lock(s.mutex);
    s.path = std::move(path);
    s.set = true;
    // Makes the next Path call create the new folder.
    s.created = false;
    ++s.generation;
}

const std::filesystem::path& DataFolder::Path() {
    FolderState& s = TheFolder();
    std::lock_guard lock(s.mutex);
    if (!s.set) {
        s.path = DefaultPath();
        s.set = true;
    }
    if (!s.created) {
        std::error_code ec;
        std::filesystem::create_directories(s.path, ec);
        if (ec) Log::Error("Cannot create the data folder " + s.path.string() + ": " + ec.message());
        // Set even after a failure, so the error is logged once per folder, not on each call;
        // creation is tried again only after Set.
        s.created = true;
    }
    return s.path;
}

std::filesystem::path DataFolder::File(std::string_view name) {
    // "a/b" becomes "b". A name ending in a slash has an empty leaf, and "." or ".." would name a
    // folder, so these become "unnamed".
    std::filesystem::path leaf = std::filesystem::path(name).filename();
    if (leaf.empty() || leaf == "." || leaf == "..") leaf = "unnamed";
    return Path() / leaf;
}

bool DataFolder::OpenLog(std::string* error) { return Log::OpenFile(File("velkara.log"), error); }

uint64_t DataFolder::Generation() {
    FolderState& s = TheFolder();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    // Read before the file path is built. If Set runs in between, the id is cached under the old
    // number and read again next time; in the other order the old folder's id could pass as
    // current.
    const uint64_t generation = DataFolder::Generation();
    const std::filesystem::path file = DataFolder::File("device-id");
    FolderState& s = TheFolder();
    {
        std::lock_guard lock(s.mutex);
        if (s.idGeneration == generation && !s.deviceId.empty()) return s.deviceId;
    }

    ReadStatus status;
    std::string error;
    std::string id;
    auto text = ReadWholeFile(file, 4096, &status, &error);
    if (text) {
        while (!text->empty() && (text->back() == '\n' || text->back() == '\r' || text->back() == ' ')) text->pop_back();
        if (IsDeviceId(*text)) id = *text;
    }
    // After a read error a good id may still be in the file, so it must not be overwritten.
    bool mayWrite = status != ReadStatus::Error;
    // Content was there but is no valid id. A new one may be written only once the old file has
    // been moved out of the way.
    if (id.empty() && (text || status == ReadStatus::TooLarge)) {
        const auto aside = SetFileAside(file);
        mayWrite = aside.has_value();
        Log::Warning("Device id file " + file.string() + " is malformed; " +
                     (aside ? "set aside as " + aside->filename().string() : std::string("could not move it")) +
                     "; a new id is made");
    }
    if (id.empty()) {
        id = NewDeviceId();
        // The id names the player's backend account: a file that cannot be read or moved is left
        // alone and this session goes on with a temporary id.
        if (!mayWrite) {
            Log::Error("Cannot keep the device id in " + file.string() + (error.empty() ? "" : " (" + error + ")") +
                       "; using a temporary id for this session");
        } else if (!WriteFileAtomic(file, id + "\n", &error)) {
            Log::Error("Cannot store the device id: " + error);
        }
    }
    std::lock_guard lock(s.mutex);
    // Cached even when it could not be stored, so later calls get the same temporary id until the
    // folder is set again.
    s.deviceId = id;
    s.idGeneration = generation;
    return id;
}

}  // namespace engine
