/*
 * Exercises the platform services that hold process-wide state: the data folder with its device id
 * and log file, the clock, the main-thread queue and the network switch. The folder tests start in
 * the fixture's dir and move with DataFolder::Set, which also drops the cached device id, so the
 * next read goes back to the folder. Tests that change the clock or the network switch put them
 * back, because later tests in the same process see the same state.
 */
#include "TempFolder.h"

#include "engine/platform/Clock.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"

#include <thread>

using namespace engine;

class DataFolderTest : public TempFolderTest {};

TEST_F(DataFolderTest, FilesLiveDirectlyInTheFolder) {
    EXPECT_EQ(DataFolder::Path(), dir);
    EXPECT_EQ(DataFolder::File("cachedImage_A.png"), dir / "cachedImage_A.png");
    // Only the last component of a name is used, so a path cannot climb out of the folder; ".."
    // leaves no usable name and becomes "unnamed".
    EXPECT_EQ(DataFolder::File("../../etc/passwd"), dir / "passwd");
    EXPECT_EQ(DataFolder::File(".."), dir / "unnamed");
    // Neither level exists yet, so both have to be created.
    DataFolder::Set(dir / "nested" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder::Path()));
}

TEST_F(DataFolderTest, DeviceIdIsKeptPerFolder) {
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    // An id is 32 lowercase hexadecimal digits.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    DataFolder::Set(dir / "second");
    const std::string other = SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(other, id);
    // Going back must find the first id again, which shows that it is stored in the folder and not
    // only in memory.
    DataFolder::Set(dir);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
    EXPECT_EQ(ErrorsAndWarnings(), 0u);
}

TEST_F(DataFolderTest, MalformedDeviceIdIsSetAsideAndReplaced) {
    WriteRaw(dir / "device-id", "not-an-id");
    DataFolder::Set(dir);  // forget the cached id
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(ErrorsAndWarnings(), 1u);
    // The bad file is renamed, not overwritten, so its content can still be looked at.
    ASSERT_EQ(FilesStartingWith("device-id.unreadable-").size(), 1u);
    // Forgets the id once more, so the same value can only come from the replacement file.
    DataFolder::Set(dir);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);
}

TEST(DeviceClock, FixedClockMovesOnlyWhenAdvanced) {
    const DateTime start = DateTime::FromParts(2026, 12, 26, 6, 24, 19, 0, DateTimeKind::Local, 210);
    DeviceClock::SetFixed(start);
    EXPECT_TRUE(DeviceClock::IsFixed());
    EXPECT_EQ(DeviceClock::Now().ticks, start.ticks);
    EXPECT_EQ(DeviceClock::Now().kind, DateTimeKind::Local);
    EXPECT_EQ(DeviceClock::OffsetMinutes(), 210);
    // 06:24 at 210 minutes ahead of UTC is 02:54 UTC.
    EXPECT_EQ(DeviceClock::UtcNow().Hour(), 2);
    EXPECT_EQ(DeviceClock::UtcNow().Minute(), 54);
    // A 60th of a second is 166,666.67 ticks. Rounding each step to a whole tick would end 20
    // ticks (2e-6 s) off, outside the tolerance, so the clock has to carry the fraction.
    for (int i = 0; i < 60; ++i) DeviceClock::Advance(1.0 / 60);
    EXPECT_NEAR(DeviceClock::Now().TotalSecondsSince(start), 1.0, 1e-6);
    DeviceClock::Jump(3600);
    EXPECT_NEAR(DeviceClock::Now().TotalSecondsSince(start), 3601.0, 1e-6);

    DeviceClock::UseSystemClock();
    EXPECT_FALSE(DeviceClock::IsFixed());
    const DateTime before = DeviceClock::UtcNow();
    DeviceClock::Advance(1000);  // no effect on the system clock
    EXPECT_LT(DeviceClock::UtcNow().TotalSecondsSince(before), 100);
    // Unlike Advance, Jump does shift the system clock; the 100 seconds allow for real time
    // passing during the test.
    DeviceClock::Jump(86400);
    EXPECT_NEAR(DeviceClock::UtcNow().TotalSecondsSince(before), 86400, 100);
    DeviceClock::UseSystemClock();
    EXPECT_GT(DeviceClock::UtcNow().Year(), 2000);
}

TEST(MainThread, WorkFromOtherThreadsRunsOnTheNextFrame) {
    std::vector<int> order;
    std::thread worker([&] {
        // i is copied because the closure runs after the loop variable is gone.
        for (int i = 0; i < 3; ++i) MainThread::Post([&order, i] { order.push_back(i); });
    });
    worker.join();
    // The worker has been joined, so an empty list means that Post only queues and runs nothing
    // itself.
    EXPECT_TRUE(order.empty());
    MainThread::RunPending();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    // Posted while running: waits a frame.
    MainThread::Post([&] { MainThread::Post([&] { order.push_back(9); }); });
    // Runs the outer closure, whose inner post stays queued, so the size is still 3.
    MainThread::RunPending();
    EXPECT_EQ(order.size(), 3u);
    MainThread::RunPending();
    EXPECT_EQ(order.back(), 9);
}

TEST(Network, SwitchIsRemembered) {
    EXPECT_TRUE(Network::IsReachable());
    Network::SetReachable(false);
    EXPECT_FALSE(Network::IsReachable());
    // The switch is shared by the whole process; leaving it off would make later requests fail.
    Network::SetReachable(true);
}

TEST_F(DataFolderTest, LogFileLivesInTheDataFolder) {
    ASSERT_TRUE(DataFolder::OpenLog());
    Log::Warning("kept on disk");
    // Closed before the read, so the comparison sees the finished file.
    Log::CloseFile();
    EXPECT_EQ(ReadRaw(dir / "velkara.log"), "frame 0 [Warning] kept on disk\n");
}
