/*
 * Checks PlayerPrefs, a typed key-value store held in memory and kept in prefs.json in the data
 * folder. The Set methods change only memory, Save writes the store, and Reload drops what is in
 * memory and reads the file again, which is how the tests imitate a new launch. Bad entries, bad
 * files and wrong types lead to default values and a log line, which ErrorsAndWarnings counts.
 * Moving the data folder also moves the store to the file there.
 */
#include "TempFolder.h"

#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"

using namespace engine;

class PrefsTest : public TempFolderTest {
protected:
    std::filesystem::path PrefsPath() const { return dir / "prefs.json"; }
};

TEST_F(PrefsTest, TypedValuesPersistOnceSaved) {
    PlayerPrefs::SetInt("MailCount", 3);
    PlayerPrefs::SetFloat("Volume", 0.25f);
    PlayerPrefs::SetString("MessageTitle_A", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    // Setting a key again replaces its value, so -7 is what gets saved.
    PlayerPrefs::SetInt("MailCount", -7);
    // Written behind: nothing on disk until the store is saved, then the whole store at once.
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
    // Reads see the change before it is saved.
    EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), -7);
    PlayerPrefs::Save();
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    ASSERT_TRUE(std::filesystem::exists(PrefsPath()));
    // A finished save leaves no temporary file beside the store.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));

    // Another process would see it: read the file from scratch.
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), -7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("MessageTitle_A"), "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    EXPECT_EQ(PlayerPrefs::GetInt("Missing", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetString("Missing", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("Volume"));

    // A deletion, like any other change, has to be saved to outlast the reload.
    PlayerPrefs::DeleteKey("Volume");
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("Volume"));
    EXPECT_TRUE(PlayerPrefs::HasKey("MailCount"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("MailCount"));
    EXPECT_EQ(ErrorsAndWarnings(), 0u);
}

TEST_F(PrefsTest, WrongTypeGivesDefaultWithOneLogLine) {
    PlayerPrefs::SetString("UpdateTimeDG", "2026-01-01");
    PlayerPrefs::SetInt("GotDGData", 1);
    // Each function tells whether a read with the wrong type returned the default it was given.
    // The last row shows that an int is not converted when read as a float.
    struct Case { std::function<bool()> readsDefault; };
    const Case cases[] = {
        {[] { return PlayerPrefs::GetInt("UpdateTimeDG", -1) == -1; }},
        {[] { return PlayerPrefs::GetFloat("UpdateTimeDG", 2.5f) == 2.5f; }},
        {[] { return PlayerPrefs::GetString("GotDGData", "x") == "x"; }},
        {[] { return PlayerPrefs::GetFloat("GotDGData", 1.5f) == 1.5f; }},
    };
    for (const Case& c : cases) {
        // Cleared before each read, so the count of 1 belongs to that read alone.
        Log::ClearCaptured();
        EXPECT_TRUE(c.readsDefault());
        EXPECT_EQ(ErrorsAndWarnings(), 1u);
    }
    // Nothing was lost by the wrong reads.
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetString("UpdateTimeDG"), "2026-01-01");
    EXPECT_EQ(PlayerPrefs::GetInt("GotDGData"), 1);
}

TEST_F(PrefsTest, MalformedEntriesAreKeptAndReadAsMissing) {
    // A sound entry is an object with a type and a matching value. Here 2.5 is not whole,
    // 99999999999 exceeds the int maximum of 2,147,483,647, and "bare" is no object at all.
    WriteRaw(PrefsPath(), R"({
        "good": {"type": "int", "value": 5},
        "noType": {"value": 5},
        "badValue": {"type": "int", "value": "five"},
        "fraction": {"type": "int", "value": 2.5},
        "huge": {"type": "int", "value": 99999999999},
        "bare": 7,
        "str": {"type": "string", "value": 3}
    })");
    PlayerPrefs::Reload();
    // Six bad entries give a single log line for the whole load.
    EXPECT_EQ(ErrorsAndWarnings(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    for (const char* key : {"noType", "badValue", "fraction", "huge", "bare"}) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), -1) << key;
    EXPECT_EQ(PlayerPrefs::GetString("str", "d"), "d");

    // A later write keeps the entries it does not touch.
    PlayerPrefs::SetInt("new", 1);
    PlayerPrefs::Save();
    const auto doc = ParseJson(ReadRaw(PrefsPath()));
    ASSERT_TRUE(doc);
    // Entries that could not be read are written back as they stood, so saving loses nothing.
    EXPECT_EQ((*doc)["bare"], 7);
    EXPECT_EQ((*doc)["badValue"]["value"], "five");
}

TEST_F(PrefsTest, UnreadableFileIsSetAside) {
    // The length is needed because the text starts with a null byte: 3 control bytes and 8
    // characters make 11.
    const std::string junk("\x00\x01\x02garbage{", 11);
    WriteRaw(PrefsPath(), junk);
    PlayerPrefs::Reload();
    EXPECT_EQ(ErrorsAndWarnings(), 1u);
    EXPECT_TRUE(Log::Contains("unreadable"));
    // The store starts empty after the bad file and can be written as usual.
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    PlayerPrefs::SetInt("MailCount", 2);
    PlayerPrefs::Save();
    const auto aside = FilesStartingWith("prefs.json.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    // The file set aside keeps its bytes even after a new prefs.json has been saved.
    EXPECT_EQ(ReadRaw(aside[0]), junk);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("MailCount"), 2);
}

TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
    PlayerPrefs::SetFloat("f", 1.0f);
    // JSON has no number for infinity, so the call is refused with one log line and the earlier
    // 1.0 stays.
    PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_EQ(ErrorsAndWarnings(), 1u);
    PlayerPrefs::Save();
    PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), 1.0f);
}

TEST_F(PrefsTest, ChangesNotSavedAreDroppedByAReloadAndKeptAcrossAFolderChange) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("dropped", 2);
    PlayerPrefs::Reload();  // as the next launch finds it
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("dropped"));

    // Changes pending when the data folder moves belong to the folder they were made in.
    PlayerPrefs::SetInt("pending", 3);
    const std::filesystem::path other = dir / "other";
    std::filesystem::create_directories(other);
    // Leaving the folder writes the pending change there first; the new folder starts without it
    // and gets no file of its own.
    DataFolder::Set(other);
    EXPECT_FALSE(PlayerPrefs::HasKey("pending"));
    DataFolder::Set(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 3);
    EXPECT_FALSE(std::filesystem::exists(other / "prefs.json"));

    // A folder that is gone is not made again to hold them.
    const std::filesystem::path gone = dir / "gone";
    std::filesystem::create_directories(gone);
    DataFolder::Set(gone);
    PlayerPrefs::SetInt("lost", 4);
    // With the folder removed, the pending value has nowhere to go: the switch drops it and
    // neither recreates the folder nor carries the value into dir.
    std::filesystem::remove_all(gone);
    DataFolder::Set(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
    EXPECT_FALSE(std::filesystem::exists(gone));
}
