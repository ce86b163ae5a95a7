/*
 * Keeps the preferences as one JSON document in memory, guarded by a mutex, and writes it whole
 * when saved. Getters go through Find and setters through Put, and both first call Current, which
 * notices a changed data folder, stores pending changes in the old one and loads the new one. A
 * change only raises the dirty flag; Store tests that flag, so saving an unchanged document does
 * not touch the disk.
 */
#include "engine/platform/Prefs.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <climits>
#include <filesystem>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

// On disk: {"key": {"type": "int"|"float"|"string", "value": ...}, ...}. Entries that do not
// have that shape are kept as they are (nothing is dropped) and read as missing.
struct PrefsState {
    // Recursive because warnings are logged while it is held, and a log listener on the same
    // thread may read a preference.
    std::recursive_mutex mutex;
    Json doc = Json::object();
    uint64_t generation = 0;
    std::filesystem::path path;
    bool blocked = false;  // an unreadable file could not be set aside
    // Changed since it was last written or read. Set under the mutex; the frame loop asks every
    // frame, without it.
    std::atomic<bool> dirty{false};
};

PrefsState& ThePrefs() {
    static PrefsState state;
    return state;
}

enum class Kind { Int, Float, String, Malformed };

const char* KindName(Kind k) {
    switch (k) {
        case Kind::Int: return "an int";
        case Kind::Float: return "a float";
        case Kind::String: return "a string";
        case Kind::Malformed: break;
    }
    return "a malformed entry";
}

Kind KindOf(const Json& entry) {
    if (!entry.is_object()) return Kind::Malformed;
    const auto t = entry.find("type");
    const auto v = entry.find("value");
    if (t == entry.end() || v == entry.end() || !t->is_string()) return Kind::Malformed;
    const std::string& type = t->get_ref<const std::string&>();
    if (type == "int") {
        // Tested first because nlohmann counts unsigned numbers as integers too:
        // 18446744073709551615 read as int64_t would be -1 and pass the range check below. Here
        // 2147483648, one past INT_MAX, is malformed.
        if (v->is_number_unsigned()) return v->get<uint64_t>() <= INT_MAX ? Kind::Int : Kind::Malformed;
        if (v->is_number_integer()) {
            const int64_t n = v->get<int64_t>();
            return n >= INT_MIN && n <= INT_MAX ? Kind::Int : Kind::Malformed;
        }
        return Kind::Malformed;
    }
    // A whole number is accepted as well, so a stored 2 reads as 2.0.
    if (type == "float") return v->is_number() ? Kind::Float : Kind::Malformed;
    if (type == "string") return v->is_string() ? Kind::String : Kind::Malformed;
    return Kind::Malformed;
}

// The caller holds the mutex. The state is reset before reading, so each way out leaves doc an
// object, and changes not yet written are gone.
void LoadFrom(PrefsState& s) {
    s.dirty = false;
    s.path = DataFolder::File("prefs.json");
    s.generation = DataFolder::Generation();
    s.doc = Json::object();
    s.blocked = false;
    ReadStatus status;
    std::string why;
    auto bytes = ReadWholeFile(s.path, size_t{16} << 20, &status, &why);
    // No file is an ordinary first run: start empty and log nothing. Other read failures go on to
    // the set-aside step below.
    if (!bytes && status == ReadStatus::Missing) return;
    std::optional<Json> doc;
    if (bytes) doc = ParseJson(*bytes, &why);
    // A document such as [] parses, but indexing an array by a string key throws in nlohmann, so
    // only an object may become s.doc.
    if (doc && !doc->is_object()) {
        why = std::string("the document is ") + doc->type_name() + ", not an object";
        doc.reset();
    }
    if (doc) {
        s.doc = std::move(*doc);
        size_t bad = 0;
        for (const auto& [key, entry] : s.doc.items())
            if (KindOf(entry) == Kind::Malformed) ++bad;
        if (bad > 0)
            Log::Warning("Preferences file " + s.path.string() + " has " + std::to_string(bad) +
                         " malformed entries; they read as missing");
        return;
    }
    const auto aside = SetFileAside(s.path);
    // The file that could not be moved still holds the user's data, so Store must not overwrite
    // it; this lasts until the next load.
    s.blocked = !aside;
    Log::Error("Preferences file " + s.path.string() + " is unreadable (" + why + "); " +
               (aside ? "set aside as " + aside->filename().string() + "; starting empty"
                      : std::string("could not be moved aside; changes are not stored")));
}

void Store(PrefsState& s) {
    if (!s.dirty) return;
    // Cleared even when blocked, so HasUnsavedChanges does not go on asking for a write that will
    // not happen.
    s.dirty = false;
    if (s.blocked) return;
    std::string error;
    if (!WriteFileAtomic(s.path, DumpJson(s.doc, 1), &error)) Log::Error("Cannot store the preferences: " + error);
}

// Call with the mutex held and before touching doc. A reload replaces the document, so pointers
// into it from before this call are no longer valid.
PrefsState& Current() {
    PrefsState& s = ThePrefs();
    if (s.generation != DataFolder::Generation()) {
        // What was changed belongs to the folder it was read from; a folder that is gone (a test's,
        // removed) is not made again for it.
        std::error_code ec;
        // Must come before LoadFrom, which overwrites both the old path and the old document.
        if (s.dirty && !s.path.empty() && std::filesystem::is_directory(s.path.parent_path(), ec)) Store(s);
        LoadFrom(s);
    }
    return s;
}

void Put(std::string_view key, const char* type, Json value) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // Without this the value could land in the document of a folder that is no longer current.
    Current();
    Json entry = Json::object();
    entry["type"] = type;
    entry["value"] = std::move(value);
    // A new key starts as null, which differs from any entry, so it is always stored.
    Json& slot = s.doc[std::string(key)];
    // Setting the same value with the same type again leaves dirty alone and causes no write.
    if (slot == entry) return;
    slot = std::move(entry);
    s.dirty = true;
}

// The stored value of `key` when it has the wanted type; logs a mismatch.
const Json* Find(PrefsState& s, std::string_view key, Kind wanted) {
    const auto it = s.doc.find(std::string(key));
    // An absent key is silent; only a wrong type or a malformed entry is logged.
    if (it == s.doc.end()) return nullptr;
    const Kind kind = KindOf(*it);
    if (kind != wanted) {
        Log::Warning("Preference \"" + std::string(key) + "\" holds " + KindName(kind) + ", not " + KindName(wanted) +
                     "; using the default");
        return nullptr;
    }
    // Points into s.doc, so it holds only while the mutex is held and the document is unchanged;
    // the getters copy the value out before unlocking.
    return &(*it)["value"];
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Current(), key, Kind::Int);
    // KindOf has checked the int range, so the cast loses nothing.
    return v ? static_cast<int>(v->get<int64_t>()) : def;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, "int", value); }

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Current(), key, Kind::Float);
    return v ? static_cast<float>(v->get<double>()) : def;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no place for it; storing null would lose the key's type.
        Log::Warning("Preference \"" + std::string(key) + "\" not stored: the float is not finite");
        return;
    }
    // Each float is exact as a double, so the cast back in GetFloat gives the same value.
    Put(key, "float", static_cast<double>(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string def) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    const Json* v = Find(Current(), key, Kind::String);
    return v ? v->get<std::string>() : def;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    // Replaced before storing, so a getter returns the same text now as after a reload.
    Put(key, "string", SanitizeUtf8(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // Also true for a malformed entry or one of another type, for which a getter still returns its
    // default.
    return Current().doc.contains(std::string(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // Deleting an absent key changes nothing and so causes no write.
    if (Current().doc.erase(std::string(key)) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // Malformed entries go too, unlike in other changes, which keep them.
    Current().doc = Json::object();
    s.dirty = true;
}

void PlayerPrefs::Save() {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // If the folder has changed, Current has already stored the old changes and loaded afresh, so
    // Store finds nothing to write.
    Store(Current());
}

bool PlayerPrefs::HasUnsavedChanges() { return ThePrefs().dirty.load(std::memory_order_acquire); }

void PlayerPrefs::Reload() {
    PrefsState& s = ThePrefs();
    std::lock_guard lock(s.mutex);
    // Called directly because Current would skip the read while the generation is unchanged.
    LoadFrom(s);
}

}  // namespace engine
