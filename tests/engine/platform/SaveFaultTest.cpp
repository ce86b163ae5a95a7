// The save file on a disk that fails: each step of saving and loading made to fail in turn, as
// a full disk (ENOSPC) or a failing one (EIO) would. The last good save always stays readable,
// the failure is reported on stderr and in the log, a save never says it succeeded when the file
// was not written, no temporary name is left behind, and the next save after the fault clears
// goes through.
#include "TempFolder.h"
#include "engine/platform/Json.h"

#include "engine/platform/Files.h"
#include "engine/platform/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

using namespace engine;

namespace {

Json Record(int coins) {
    Json r = Json::object();
    r["totalCoin"] = coins;
    return r;
}

int CoinsIn(const std::filesystem::path& path) {
    SaveFile file(path);
    if (file.Load() != SaveLoadStatus::Ok || !file.Has("Data")) return -1;
    return (*file.Get("Data"))["totalCoin"].get<int>();
}

using Step = std::pair<FileOp, std::string>;  // the operation and the file name it works on

// Fails every `op` on a path named `name` (the folder itself when name is empty) with `err`.
FileFaults::Hook FailAll(FileOp op, std::string name, int err) {
    return [=](FileOp o, const std::filesystem::path& p) {
        const std::string n = p.filename().string();
        const bool onFolder = name.empty() && (n.empty() || n == "." || std::filesystem::is_directory(p));
        return o == op && (onFolder || (!name.empty() && n == name)) ? err : 0;
    };
}

struct HookGuard {
    ~HookGuard() { FileFaults::SetHook({}); }
};

}  // namespace

class SaveFaultTest : public TempFolderTest {
protected:
    std::filesystem::path SavePath() const { return dir / "save.json"; }
    std::filesystem::path BackupPath() const { return dir / "save.json.bak"; }

    // Three good saves: the file holds 3 coins, its backup 2.
    void ThreeGoodSaves(SaveFile& save) {
        for (int coins = 1; coins <= 3; ++coins) {
            save.Set("Data", Record(coins));
            ASSERT_TRUE(save.Save());
        }
        ASSERT_EQ(CoinsIn(SavePath()), 3);
        ASSERT_EQ(CoinsIn(BackupPath()), 2);
    }

    std::vector<std::string> TemporaryNames() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".tmp") == 0) out.push_back(n);
        }
        return out;
    }

    static size_t ErrorLines(const std::string& containing) {
        size_t n = 0;
        for (const auto& e : Log::Captured())
            if (e.level == LogLevel::Error && e.text.find(containing) != std::string::npos) ++n;
        return n;
    }
};

// Every step a save and a load take, so a step added later cannot go untested below.
TEST_F(SaveFaultTest, TheTablesCoverEveryStepOfSavingAndLoading) {
    std::set<Step> seen;
    HookGuard guard;
    const auto record = [&](FileOp op, const std::filesystem::path& p) {
        seen.insert({op, std::filesystem::is_directory(p) ? std::string() : p.filename().string()});
        return 0;
    };
    SaveFile save(SavePath());
    ThreeGoodSaves(save);
    save.Set("Data", Record(4));
    FileFaults::SetHook(record);
    ASSERT_TRUE(save.Save());
    SaveFile again(SavePath());
    EXPECT_EQ(again.Load(), SaveLoadStatus::Ok);
    FileFaults::SetHook({});
    const std::set<Step> expected = {
        {FileOp::Link, "save.json.bak.tmp"}, {FileOp::Rename, "save.json.bak"}, {FileOp::Create, "save.json.tmp"},
        {FileOp::Write, "save.json.tmp"},    {FileOp::Fsync, "save.json.tmp"},  {FileOp::Close, "save.json.tmp"},
        {FileOp::Rename, "save.json"},       {FileOp::SyncFolder, ""},          {FileOp::Open, "save.json"},
        {FileOp::Read, "save.json"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SaveFaultTest, EachSaveStepThatFailsKeepsTheLastGoodSaveAndIsReported) {
    struct Case {
        FileOp op;
        const char* name;  // "" is the folder
        bool saved;        // what Save() must answer
        int fileCoins;     // what the file holds afterwards (4: the new save)
        int backupCoins;
        bool reported;  // an error on stderr and in the log
    };
    const Case cases[] = {
        // A backup that cannot be linked is copied instead.
        {FileOp::Link, "save.json.bak.tmp", true, 4, 3, false},
        // One that cannot be put in place at all leaves the older one; the file itself is saved.
        {FileOp::Rename, "save.json.bak", true, 4, 2, true},
        {FileOp::Create, "save.json.tmp", false, 3, 3, true},
        {FileOp::Write, "save.json.tmp", false, 3, 3, true},
        {FileOp::Fsync, "save.json.tmp", false, 3, 3, true},
        {FileOp::Close, "save.json.tmp", false, 3, 3, true},
        {FileOp::Rename, "save.json", false, 3, 3, true},
        // The new file is in place but may not survive a power cut: not reported as saved.
        {FileOp::SyncFolder, "", false, 4, 3, true},
    };
    HookGuard guard;
    for (const int err : {ENOSPC, EIO}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(FileOpName(c.op)) + " " + c.name + " " + std::strerror(err));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            SaveFile save(SavePath());
            ThreeGoodSaves(save);
            Log::ClearCaptured();

            save.Set("Data", Record(4));
            FileFaults::SetHook(FailAll(c.op, c.name, err));
            testing::internal::CaptureStderr();
            const bool saved = save.Save();
            const std::string stderrText = testing::internal::GetCapturedStderr();
            FileFaults::SetHook({});

            EXPECT_EQ(saved, c.saved);
            EXPECT_EQ(CoinsIn(SavePath()), c.fileCoins);
            EXPECT_EQ(CoinsIn(BackupPath()), c.backupCoins);
            EXPECT_EQ(TemporaryNames(), std::vector<std::string>{});
            if (c.reported) {
                EXPECT_NE(stderrText.find(std::strerror(err)), std::string::npos) << stderrText;
                EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
                EXPECT_EQ(ErrorLines(std::strerror(err)), 1u);
            } else {
                EXPECT_EQ(stderrText, "");
            }
            if (!c.saved) {
                EXPECT_EQ(ErrorLines("could not be saved"), 1u);
            }

            // The fault gone, the next save goes through and keeps the last good file as backup.
            save.Set("Data", Record(5));
            testing::internal::CaptureStderr();
            EXPECT_TRUE(save.Save());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(CoinsIn(SavePath()), 5);
            EXPECT_EQ(CoinsIn(BackupPath()), c.fileCoins);
            EXPECT_EQ(TemporaryNames(), std::vector<std::string>{});
        }
    }
}

TEST_F(SaveFaultTest, EachLoadStepThatFailsKeepsTheFileAndLoadsTheBackup) {
    struct Case {
        std::vector<Step> failing;
        SaveLoadStatus status;
        int coins;            // what the load gives (-1: nothing)
        size_t setAside;      // files kept under an "unreadable" name, bytes as they were
    };
    const Case cases[] = {
        {{{FileOp::Open, "save.json"}}, SaveLoadStatus::RestoredFromBackup, 2, 1},
        {{{FileOp::Read, "save.json"}}, SaveLoadStatus::RestoredFromBackup, 2, 1},
        {{{FileOp::Open, "save.json"}, {FileOp::Open, "save.json.bak"}}, SaveLoadStatus::Unreadable, -1, 2},
        {{{FileOp::Read, "save.json"}, {FileOp::Read, "save.json.bak"}}, SaveLoadStatus::Unreadable, -1, 2},
    };
    HookGuard guard;
    for (const int err : {ENOSPC, EIO}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(FileOpName(c.failing[0].first)) + " x" + std::to_string(c.failing.size()) +
                         " " + std::strerror(err));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            {
                SaveFile save(SavePath());
                ThreeGoodSaves(save);
            }
            const std::set<std::string> before = {ReadRaw(SavePath()), ReadRaw(BackupPath())};
            Log::ClearCaptured();

            FileFaults::SetHook([&](FileOp op, const std::filesystem::path& p) {
                for (const Step& s : c.failing)
                    if (s.first == op && s.second == p.filename().string()) return err;
                return 0;
            });
            SaveFile save(SavePath());
            testing::internal::CaptureStderr();
            const SaveLoadStatus status = save.Load();
            const std::string stderrText = testing::internal::GetCapturedStderr();
            FileFaults::SetHook({});

            EXPECT_EQ(status, c.status);
            EXPECT_EQ(save.Has("Data") ? (*save.Get("Data"))["totalCoin"].get<int>() : -1, c.coins);
            EXPECT_NE(stderrText.find(std::strerror(err)), std::string::npos) << stderrText;
            EXPECT_GE(ErrorLines(std::strerror(err)), 1u);
            // Nothing read is lost: the files that could not be read are kept whole.
            const auto aside = FilesStartingWith("save.json");
            std::set<std::string> kept;
            size_t asideCount = 0;
            for (const auto& p : aside) {
                if (p.filename().string().find(".unreadable-") == std::string::npos) continue;
                ++asideCount;
                kept.insert(ReadRaw(p));
            }
            EXPECT_EQ(asideCount, c.setAside);
            for (const std::string& bytes : kept) EXPECT_TRUE(before.count(bytes));

            // The fault gone, the next save goes through.
            save.Set("Data", Record(7));
            EXPECT_TRUE(save.Save());
            EXPECT_EQ(CoinsIn(SavePath()), 7);
            EXPECT_EQ(TemporaryNames(), std::vector<std::string>{});
        }
    }
}

// A save that failed after the backup was linked leaves the backup and the file as one file;
// the next save's link step must not leave its temporary name behind.
TEST_F(SaveFaultTest, NoBackupLinkIsLeftAfterAFailedSave) {
    HookGuard guard;
    SaveFile save(SavePath());
    ThreeGoodSaves(save);
    for (int coins = 4; coins <= 6; ++coins) {
        save.Set("Data", Record(coins));
        FileFaults::SetHook(FailAll(FileOp::Write, "save.json.tmp", ENOSPC));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(save.Save());
        testing::internal::GetCapturedStderr();
        FileFaults::SetHook({});
        EXPECT_EQ(TemporaryNames(), std::vector<std::string>{});
        EXPECT_EQ(CoinsIn(SavePath()), 3);
        EXPECT_EQ(CoinsIn(BackupPath()), 3);
    }
    EXPECT_TRUE(save.Save());
    EXPECT_EQ(CoinsIn(SavePath()), 6);
    EXPECT_EQ(TemporaryNames(), std::vector<std::string>{});
}
