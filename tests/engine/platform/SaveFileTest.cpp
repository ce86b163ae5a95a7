/*
 * Exercises a JSON save file through its whole life: setting members, saving, keeping a backup,
 * and loading again after a crash, damage or loss. Most tests write with one SaveFile and check
 * with a second on the same path, so the result comes from disk and not from the first object's
 * memory. The captured log, the fail point and the data folder are shared state, so a test that
 * changes one puts it back or clears it before going on.
 */
#include "TempFolder.h"
#include "engine/platform/Json.h"

#include "engine/platform/Files.h"
#include "engine/platform/SaveFile.h"

using namespace engine;

namespace {

Json SaveRecord(int coins) {
    Json r = Json::object();
    r["totalCoin"] = coins;
    // Non-ASCII UTF-8 bytes, so the round trip also shows that such text survives writing and
    // parsing.
    r["playerName"] = "\xD8\xA8\xD8\xA7\xD8\xB2\xDB\x8C\xDA\xA9\xD9\x86";
    r["ch_level"] = Json::array({1, 2, 3});
    return r;
}

}  // namespace

class SaveFileTest : public TempFolderTest {
protected:
    // Computed on each call because dir is only filled in by SetUp.
    std::filesystem::path SavePath() const { return dir / "save.json"; }
};

TEST_F(SaveFileTest, MissingFileIsAnEmptyDocument) {
    SaveFile save(SavePath());
    EXPECT_EQ(save.Load(), SaveLoadStatus::Missing);
    EXPECT_FALSE(save.Has("Data"));
    EXPECT_EQ(save.Get("Data"), nullptr);
    // A first run with no save is normal, so nothing may be logged.
    EXPECT_EQ(ErrorsAndWarnings(), 0u);
}

TEST_F(SaveFileTest, RecordsRoundTripInInsertionOrder) {
    {
        SaveFile save(SavePath());
        // Data2 goes in before Data, the reverse of sorted order, so the check on the first key
        // below would fail if members were stored sorted.
        save.Set("Data2", SaveRecord(5));
        save.Set("Data", SaveRecord(7));
        // A member set to null and then removed must be absent after the reload, not written as
        // null.
        save.Set("CloudFile", nullptr);
        save.Remove("CloudFile");
        ASSERT_TRUE(save.Save());
    }
    SaveFile again(SavePath());
    EXPECT_EQ(again.Load(), SaveLoadStatus::Ok);
    ASSERT_TRUE(again.Has("Data"));
    EXPECT_EQ(*again.Get("Data"), SaveRecord(7));
    EXPECT_FALSE(again.Has("CloudFile"));
    EXPECT_EQ(again.Document().begin().key(), "Data2");
    EXPECT_FALSE(std::filesystem::exists(dir / "save.json.tmp"));
}

TEST_F(SaveFileTest, SaveKeepsThePreviousGoodFileAsBackup) {
    SaveFile save(SavePath());
    save.Set("Data", SaveRecord(1));
    ASSERT_TRUE(save.Save());
    // The first save finds no earlier file, so there is nothing to back up. Each later save moves
    // the backup one behind: after 1, 2, 3 the file holds 3 and the backup 2.
    EXPECT_FALSE(std::filesystem::exists(save.BackupPath()));
    save.Set("Data", SaveRecord(2));
    ASSERT_TRUE(save.Save());
    save.Set("Data", SaveRecord(3));
    ASSERT_TRUE(save.Save());

    SaveFile backup(save.BackupPath());
    ASSERT_EQ(backup.Load(), SaveLoadStatus::Ok);
    EXPECT_EQ(*backup.Get("Data"), SaveRecord(2));
}

TEST_F(SaveFileTest, CrashBetweenWriteAndRenameLeavesPreviousFileReadable) {
    // One point stops the save before the temporary file is written, the other after it but before
    // the rename. In both cases save.json must still hold 10, not 11.
    const FileFailPoint::Point points[] = {FileFailPoint::AfterTempWrite, FileFailPoint::BeforeTempWrite};
    for (const auto point : points) {
        SCOPED_TRACE(static_cast<int>(point));
        SaveFile save(SavePath());
        save.Set("Data", SaveRecord(10));
        ASSERT_TRUE(save.Save());

        save.Set("Data", SaveRecord(11));
        FileFailPoint::Set(point);
        EXPECT_FALSE(save.Save());
        // The fail point is global, so it is cleared before the later saves, which must succeed.
        FileFailPoint::Set(FileFailPoint::None);

        SaveFile after(SavePath());
        EXPECT_EQ(after.Load(), SaveLoadStatus::Ok);
        EXPECT_EQ(*after.Get("Data"), SaveRecord(10));
        // The next save goes through over the leftover temporary file.
        after.Set("Data", SaveRecord(12));
        ASSERT_TRUE(after.Save());
        SaveFile last(SavePath());
        // Get is called without Load, so it has to read the file by itself.
        EXPECT_EQ(*last.Get("Data"), SaveRecord(12));
    }
}

TEST_F(SaveFileTest, UnreadableFileIsSetAsideAndBackupRestored) {
    struct Case { const char* name; std::string bytes; };
    const std::string good = DumpJson(Json{{"Data", SaveRecord(99)}});
    // The first three are not valid JSON. The last two parse, but their top level is not an
    // object, and they must be treated as just as unreadable.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
        {"empty", ""},
        {"array", "[1,2,3]"},
        {"number", "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, otherwise files set aside by earlier cases would
        // break the count of one below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::ClearCaptured();
        {
            SaveFile save(SavePath());
            save.Set("Data", SaveRecord(1));
            ASSERT_TRUE(save.Save());
            save.Set("Data", SaveRecord(2));
            ASSERT_TRUE(save.Save());  // backup now holds SaveRecord(1)
        }
        WriteRaw(SavePath(), c.bytes);

        SaveFile save(SavePath());
        EXPECT_EQ(save.Load(), SaveLoadStatus::RestoredFromBackup);
        ASSERT_TRUE(save.Has("Data"));
        EXPECT_EQ(*save.Get("Data"), SaveRecord(1));
        // The whole recovery gives exactly one message, not one for the damage and another for the
        // restore.
        EXPECT_EQ(ErrorsAndWarnings(), 1u);
        EXPECT_TRUE(Log::Contains("unreadable"));

        const auto aside = FilesStartingWith("save.json.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadRaw(aside[0]), c.bytes);

        // Saving afterwards never touches the set-aside file.
        save.Set("Data", SaveRecord(3));
        // Saving twice also runs the backup step over a file that already exists, which must leave
        // the set-aside bytes alone too.
        ASSERT_TRUE(save.Save());
        ASSERT_TRUE(save.Save());
        EXPECT_EQ(ReadRaw(aside[0]), c.bytes);
        SaveFile again(SavePath());
        EXPECT_EQ(*again.Get("Data"), SaveRecord(3));
    }
}

TEST_F(SaveFileTest, UnreadableWithoutBackupStartsEmptyAndKeepsTheBadFile) {
    WriteRaw(SavePath(), "{\"Data\": {\"totalCoin\": 5");
    SaveFile save(SavePath());
    // With no backup to fall back on, the load reports Unreadable and leaves an empty document
    // that can still be filled and saved.
    EXPECT_EQ(save.Load(), SaveLoadStatus::Unreadable);
    EXPECT_FALSE(save.Has("Data"));
    EXPECT_EQ(ErrorsAndWarnings(), 1u);
    save.Set("Data", SaveRecord(1));
    ASSERT_TRUE(save.Save());
    ASSERT_EQ(FilesStartingWith("save.json.unreadable-").size(), 1u);
    ASSERT_TRUE(save.Save());  // now the good file of the first save is the backup

    // A second damage the same second gets its own name.
    WriteRaw(SavePath(), "garbage");
    SaveFile again(SavePath());
    EXPECT_EQ(again.Load(), SaveLoadStatus::RestoredFromBackup);
    // The count goes from 1 to 2, so the second damaged file did not overwrite the first.
    EXPECT_EQ(FilesStartingWith("save.json.unreadable-").size(), 2u);
}

TEST_F(SaveFileTest, MissingFileBesideBackupIsRestored) {
    {
        SaveFile save(SavePath());
        save.Set("Data", SaveRecord(1));
        ASSERT_TRUE(save.Save());
        // The second save is what creates the backup, as the first had no file to keep. Both hold
        // record 1.
        ASSERT_TRUE(save.Save());
    }
    std::filesystem::remove(SavePath());
    SaveFile save(SavePath());
    // A missing file counts as Missing only when there is no backup either; here the backup is
    // loaded instead.
    EXPECT_EQ(save.Load(), SaveLoadStatus::RestoredFromBackup);
    EXPECT_EQ(*save.Get("Data"), SaveRecord(1));
}

TEST_F(SaveFileTest, DefaultFollowsTheDataFolder) {
    SaveFile::Default().Set("Data", SaveRecord(4));
    ASSERT_TRUE(SaveFile::Default().Save());
    EXPECT_EQ(SaveFile::Default().FilePath(), dir / "save.json");

    const auto other = dir / "other";
    DataFolder::Set(other);
    // Default must follow each change of the data folder: the new folder shows none of the old
    // members, and going back shows record 4 again.
    EXPECT_EQ(SaveFile::Default().FilePath(), other / "save.json");
    EXPECT_FALSE(SaveFile::Default().Has("Data"));
    DataFolder::Set(dir);
    EXPECT_EQ(*SaveFile::Default().Get("Data"), SaveRecord(4));
}

TEST_F(SaveFileTest, ReadWholeFileTellsMissingFromTooLarge) {
    ReadStatus status;
    EXPECT_FALSE(ReadWholeFile(dir / "none", 10, &status));
    EXPECT_EQ(status, ReadStatus::Missing);
    WriteRaw(dir / "big", std::string(11, 'x'));
    EXPECT_FALSE(ReadWholeFile(dir / "big", 10, &status));
    EXPECT_EQ(status, ReadStatus::TooLarge);
    // A folder exists but cannot be read as a file, so it must give Error and not Missing.
    EXPECT_FALSE(ReadWholeFile(dir, 10, &status));
    EXPECT_EQ(status, ReadStatus::Error);
    // The limit is inclusive: 11 bytes fail with a limit of 10 and pass with 11.
    EXPECT_EQ(ReadWholeFile(dir / "big", 11, &status), std::string(11, 'x'));
    EXPECT_EQ(status, ReadStatus::Ok);
}

// Members given as text: the file is what writing the whole document would give, the value is
// read back from the text, and Set, Remove and a reload behave as for any member.
TEST_F(SaveFileTest, MembersGivenAsTextAreWrittenAsTheWholeDocumentWouldBe) {
    SaveFile save(SavePath());
    save.Load();
    save.Set("Data2", SaveRecord(5));
    const std::string text = DumpJson(SaveRecord(9));
    save.SetText("Data", text);
    // The doubled backslash puts the JSON escape itself in the text, not the control character.
    // The file must carry it through unchanged.
    save.SetText("CloudFile", "{\"a\":[1,2.5,null,\"\\u0001\"]}");
    ASSERT_TRUE(save.Save());
    auto bytes = ReadWholeFile(SavePath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "{\"Data2\":" + DumpJson(SaveRecord(5)) + ",\"Data\":" + text +
                          ",\"CloudFile\":{\"a\":[1,2.5,null,\"\\u0001\"]}}");
    ASSERT_NE(save.Get("Data"), nullptr);
    EXPECT_EQ((*save.Get("Data"))["totalCoin"], 9);
    // Document must merge the text members with the ordinary one and dump to the same bytes as the
    // file, in the same order.
    EXPECT_EQ(DumpJson(save.Document()), *bytes);

    // The same text again changes nothing; a Set over a text member wins; a removed one goes.
    save.SetText("Data", text);
    save.Set("CloudFile", SaveRecord(1));
    // Replacing a member keeps its place: Data2 is still written first, now with 6, although
    // CloudFile was set just before it.
    save.SetText("Data2", DumpJson(SaveRecord(6)));
    save.Remove("Data");
    ASSERT_TRUE(save.Save());
    bytes = ReadWholeFile(SavePath());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "{\"Data2\":" + DumpJson(SaveRecord(6)) + ",\"CloudFile\":" + DumpJson(SaveRecord(1)) + "}");

    SaveFile again(SavePath());
    EXPECT_EQ(again.Load(), SaveLoadStatus::Ok);
    EXPECT_EQ((*again.Get("Data2"))["totalCoin"], 6);
    EXPECT_FALSE(again.Has("Data"));
    EXPECT_EQ(ErrorsAndWarnings(), 0u);
}
