/*
 * Turns each message into one line with its frame number and level and sends it to stderr, an
 * optional file and an optional in-memory list; the settings and targets live in one process-wide
 * state behind one mutex. The calls for single levels and Report funnel into WriteLine, which
 * copies the callbacks under the lock, asks for the frame number with the lock released, takes it
 * again to write, and calls the listener last with no lock held.
 */
#include "engine/platform/Log.h"


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    // A write to the file failed (a full disk, a size limit): said once on stderr, so a log that
    // stays empty is never taken for a quiet run. Lines go on being tried.
    bool fileWriteFailed = false;
    bool echo = true;
    // Consulted for Report lines only. Such a line also passes the ordinary echo test, so
    // silencing it takes both this and echo off.
    bool reportEcho = true;
    LogLevel minEcho = LogLevel::Info;
    LogLevel minFile = LogLevel::Debug;
    bool capturing = false;
    // Keeps the text as given, line breaks included, and regardless of minEcho and minFile.
    std::vector<LogEntry> captured;
    std::function<int()> frameSource;
    std::function<void(LogLevel, std::string_view)> listener;
};

LogState& TheLog() {
    static LogState* state = new LogState();  // never destroyed: logging may happen during exit
    return *state;
}

// One entry is one line in the file and on the terminal.
std::string OneLine(std::string_view text) {
    std::string out(text);
    // Each CR or LF becomes one space, so a CRLF pair leaves two and the length does not change.
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

void WriteLocked(LogState& s, LogLevel level, int frame, std::string_view text, bool toStderr);

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Info";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) { WriteLine(level, text, false); }

void Log::Report(std::string_view text) { WriteLine(LogLevel::Error, text, true); }

void Log::WriteLine(LogLevel level, std::string_view text, bool toStderr) {
    LogState& s = TheLog();
    std::function<int()> source;
    std::function<void(LogLevel, std::string_view)> listener;
    {
        // The copies keep both functions alive for the calls below even if another thread installs
        // new ones meanwhile.
        std::lock_guard lock(s.mutex);
        source = s.frameSource;
        listener = s.listener;
    }
    // The frame source is called outside the lock so it may log itself without deadlocking.
    const int frame = source ? source() : 0;
    {
        std::lock_guard lock(s.mutex);
        WriteLocked(s, level, frame, text, toStderr);
    }
    // The listener gets the original text, also for lines that the echo and file thresholds
    // dropped. If it logs, it is called again for its own line, so it must end that recursion
    // itself.
    if (listener) listener(level, text);
}

void Log::SetListener(std::function<void(LogLevel, std::string_view)> listener) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

namespace {
// The caller holds s.mutex, which is not recursive, so nothing in here may call back into Log.
void WriteLocked(LogState& s, LogLevel level, int frame, std::string_view text, bool toStderr) {
    // With the default thresholds a Debug line is not echoed (Debug is below Info) but does go to
    // the file.
    const bool toEcho = (toStderr && s.reportEcho) || (s.echo && level >= s.minEcho);
    const bool toFile = s.file && level >= s.minFile;
    if (toEcho || toFile) {
        // Built once for both targets: a Warning "low" at frame 12 becomes "frame 12 [Warning]
        // low" plus a newline.
        const std::string line = "frame " + std::to_string(frame) + " [" + Log::LevelName(level) + "] " + OneLine(text) + "\n";
        if (toEcho) std::fwrite(line.data(), 1, line.size(), stderr);
        if (toFile) {
            // Cleared so that an error number left by some earlier call is not blamed on this
            // write.
            errno = 0;
            const bool written = std::fwrite(line.data(), 1, line.size(), s.file) == line.size();
            // stdio buffers, so a full disk may show only at the flush; flushing per line also
            // hands the line to the system before a possible crash.
            const bool flushed = std::fflush(s.file) == 0;
            if ((!written || !flushed) && !s.fileWriteFailed) {
                s.fileWriteFailed = true;
                // Read before clearerr and the string building, which may change errno.
                const int why = errno;
                std::clearerr(s.file);
                const std::string report = "frame " + std::to_string(frame) + " [Error] The log file " +
                                           s.filePath.string() + " could not be written (" +
                                           (why ? std::strerror(why) : "write failed") +
                                           "); its lines from here on may be missing\n";
                std::fwrite(report.data(), 1, report.size(), stderr);
            }
        }
    }
    if (s.capturing) s.captured.push_back(LogEntry{level, frame, std::string(text)});
}
}  // namespace

bool Log::OpenFile(const std::filesystem::path& path, std::string* error) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    // Closed before the new file is opened, so if that open fails no file is active and FilePath
    // is empty.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path old = path;
        old += ".old";
        // An existing .old is replaced, so one earlier log is kept: game.log moves to
        // game.log.old.
        std::filesystem::rename(path, old, ec);
    }
    s.file = std::fopen(path.c_str(), "w");
    // A newly opened file gets its own single failure report.
    s.fileWriteFailed = false;
    if (!s.file && error) *error = std::strerror(errno);
    s.filePath = s.file ? path : std::filesystem::path();
    return s.file != nullptr;
}


void Log::CloseFile() {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
}

std::filesystem::path Log::FilePath() {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    return s.filePath;
}

void Log::SetEcho(bool toStderr) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.echo = toStderr;
}

void Log::SetReportEcho(bool toStderr) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.reportEcho = toStderr;
}

void Log::SetMinEchoLevel(LogLevel level) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.minEcho = level;
}

void Log::SetMinFileLevel(LogLevel level) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.minFile = level;
}

void Log::StartCapture() {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

void Log::StopCapture() {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    // What was captured stays readable until StartCapture or ClearCaptured empties it.
    s.capturing = false;
}

const std::vector<LogEntry>& Log::Captured() { return TheLog().captured; }

void Log::ClearCaptured() {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.captured.clear();
}

bool Log::Contains(std::string_view substring) { return Count(substring) > 0; }

// Counts entries, not occurrences: a line holding the substring twice adds one, and an empty
// substring matches each entry.
size_t Log::Count(std::string_view substring) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    size_t n = 0;
    for (const LogEntry& e : s.captured)
        if (e.text.find(substring) != std::string::npos) ++n;
    return n;
}

// The source runs for each line on whichever thread logs, so it must be callable from all of them.
// An empty function makes the lines say frame 0.
void Log::SetFrameSource(std::function<int()> source) {
    LogState& s = TheLog();
    std::lock_guard lock(s.mutex);
    s.frameSource = std::move(source);
}

}  // namespace engine
