/*
 * Checks how JSON text is written, repaired and refused, and how the log stamps, captures and
 * files its entries. Log settings belong to the whole process: a test turns the echo off, may
 * install a frame source, and puts both back before it ends. Captured entries are read from
 * memory, while file tests close the log before reading it.
 */
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/support/TestEnvironment.h"

using namespace engine;

TEST(Json, MembersKeepInsertionOrder) {
    // A container sorted by key would put alpha first.
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = 2;
    j["mid"] = "x";
    EXPECT_EQ(DumpJson(j), R"({"zeta":1,"alpha":2,"mid":"x"})");
    const auto back = ParseJson(R"({"b":1,"a":2,"c":3})");
    ASSERT_TRUE(back);
    EXPECT_EQ(DumpJson(*back), R"({"b":1,"a":2,"c":3})");
}

TEST(Json, InvalidUtf8IsReplaced) {
    struct Case { std::string in, out; };
    // EF BF BD is U+FFFD, the replacement character. A byte that cannot start or continue a
    // sequence gets one each, so the three bytes of the surrogate give three; E2 82 is a valid
    // beginning cut short and gives one for both. The literal before "b" is split because b would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},  // Persian stays
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},               // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xE2\x82", "\xEF\xBF\xBD"},                           // cut at the end
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SanitizeUtf8(c.in), c.out);
        // Text is valid exactly when the repair changes nothing.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out);
        EXPECT_EQ(DumpJson(Json(c.in)), "\"" + c.out + "\"");
    }
    // A bad byte inside a string does not make the document fail; it is replaced while parsing.
    const auto parsed = ParseJson("{\"k\":\"a\xFF\"}");
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["k"], "a\xEF\xBF\xBD");
}

TEST(Json, MalformedInputIsRefusedWithAReason) {
    // Well formed, but nested 100,000 levels deep; the parser has to give up with an error,
    // whereas the 200 levels at the end are accepted.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The length is given for the control bytes because a plain literal would end at its first
    // null.
    const std::string cases[] = {"", "{", "{\"a\":}", "[1,2", "nul", std::string("\0\1\2", 3), deep, "{} trailing"};
    for (const std::string& c : cases) {
        std::string error;
        // Prints only the first 20 characters, which keeps the deep case from flooding the output.
        EXPECT_FALSE(ParseJson(c, &error).has_value()) << c.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(ParseJson(std::string(200, '[') + std::string(200, ']')).has_value());
}

TEST(Log, CapturesLevelsAndFrames) {
    Log::SetEcho(false);
    int frame = 7;
    // The source is asked at each write, so changing the variable alone moves the next entry to
    // frame 8.
    Log::SetFrameSource([&] { return frame; });
    Log::StartCapture();
    Log::Info("hello");
    frame = 8;
    Log::Warning("careful");
    Log::Write(LogLevel::Error, "broken");
    Log::StopCapture();
    // Stopping ends the recording but keeps what was captured, so three entries remain.
    Log::Info("not captured");
    const auto& entries = Log::Captured();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].frame, 7);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[1].frame, 8);
    EXPECT_EQ(entries[2].text, "broken");
    EXPECT_TRUE(Log::Contains("care"));
    EXPECT_FALSE(Log::Contains("not captured"));
    Log::ClearCaptured();
    EXPECT_TRUE(Log::Captured().empty());
    // The source refers to a local variable and must be removed before that goes out of scope.
    Log::SetFrameSource(nullptr);
    Log::SetEcho(true);
}

TEST(Log, WritesOneLinePerEntryToFile) {
    const test_support::TempFolder folder("log");
    const auto path = folder.path / "log.txt";
    Log::SetEcho(false);
    Log::SetFrameSource([] { return 12; });
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Info("first");
    // The line break becomes a space, which keeps one entry to one line.
    Log::Debug("two\nlines");
    Log::CloseFile();
    ASSERT_TRUE(Log::OpenFile(path));  // the previous file moves to .old
    Log::Error("second session");
    Log::CloseFile();
    Log::SetFrameSource(nullptr);
    Log::SetEcho(true);

    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    auto old = path;
    // Appends to the whole name, giving log.txt.old; replace_extension would give log.old.
    old += ".old";
    EXPECT_EQ(read(old), "frame 12 [Info] first\nframe 12 [Debug] two lines\n");
    EXPECT_EQ(read(path), "frame 12 [Error] second session\n");
}

TEST(Log, AFileWriteThatFailsIsSaidOnceOnStderr) {
    // A child process with files limited to 300 bytes, as a full disk would leave the log: its
    // lines pass the limit early, and stderr (a pipe) says so once however many lines follow.
    const test_support::TempFolder folder("log");
    const auto path = folder.path / "velkara.log";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child sends stderr into the pipe and ignores SIGXFSZ, so a write past the limit fails
    // with an error instead of killing it. It leaves through _exit, which skips the exit handlers
    // inherited from the test process; code 3 means the log did not open.
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300, 300};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Log::SetEcho(false);
        if (!Log::OpenFile(path)) ::_exit(3);
        // Each line takes at least 55 bytes with its frame and level, so the sixth already passes
        // 300 and the remaining writes fail too.
        for (int i = 0; i < 40; ++i) Log::Info("a line of the log that fills the file " + std::to_string(i));
        Log::CloseFile();
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string err;
    char buffer[512];
    // Ends when no write end is open any more, which is why the parent closed its own first.
    // Reading before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // One line break means one message, although many writes failed.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("[Error] The log file " + path.string() + " could not be written (File too large)"),
              std::string::npos)
        << err;
    EXPECT_LE(std::filesystem::file_size(path), 300u);

    // A log that is written as it should says nothing.
    const auto good = folder.path / "good.log";
    ::testing::internal::CaptureStderr();
    Log::SetEcho(false);
    ASSERT_TRUE(Log::OpenFile(good));
    for (int i = 0; i < 40; ++i) Log::Info("a line " + std::to_string(i));
    Log::CloseFile();
    Log::SetEcho(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
