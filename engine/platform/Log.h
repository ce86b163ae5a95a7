#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    int frame = 0;
    std::string text;
};

// The game's log. Lines go to stderr (when echo is on), to the log file (when one is open) as
// "frame N [Info] text", and to an in-memory list while capture is on (tests). Thread-safe.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // An Error line that reaches stderr even with echo off: a failure the person running the
    // program must see (progress that did not reach the disk).
    static void Report(std::string_view text);

    // Opens (truncating) the log file; the previous session's file is kept as "<name>.old".
    // On failure `error` (when given) says why.
    static bool OpenFile(const std::filesystem::path& path, std::string* error = nullptr);
    static void CloseFile();
    static std::filesystem::path FilePath();

    static void SetEcho(bool toStderr);  // on by default
    static void SetReportEcho(bool toStderr);  // Report's own echo; on by default (off for fuzzing)
    static void SetMinEchoLevel(LogLevel level);  // Info by default
    static void SetMinFileLevel(LogLevel level);  // Debug by default

    // Capture is off by default; StartCapture clears what was captured before.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view substring);
    static size_t Count(std::string_view substring);

    // Called with every line after it is written, outside the log's lock (so it may log); one
    // listener, empty for none. Tests use it to fail on lines that mean a failed test.
    static void SetListener(std::function<void(LogLevel, std::string_view)> listener);

    // Where the frame number of each line comes from (the frame loop installs it).
    static void SetFrameSource(std::function<int()> source);

    static const char* LevelName(LogLevel level);

private:
    static void WriteLine(LogLevel level, std::string_view text, bool toStderr);
};

}  // namespace engine
