#include "engine/platform/Files.h"

#include "engine/platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::atomic<FileFailPoint::Point> gFailPoint{FileFailPoint::None};

struct FaultHook {
    std::mutex mutex;
    FileFaults::Hook hook;
    std::atomic<bool> set{false};
};
FaultHook& Faults() {
    static FaultHook* faults = new FaultHook();  // never destroyed: files may be saved during exit
    return *faults;
}

// True, with errno set, when a test has this step fail.
bool Injected(FileOp op, const std::filesystem::path& path) {
    FaultHook& f = Faults();
    if (!f.set.load(std::memory_order_acquire)) return false;
    FileFaults::Hook hook;
    {
        std::lock_guard lock(f.mutex);
        hook = f.hook;
    }
    const int err = hook ? hook(op, path) : 0;
    if (err == 0) return false;
    errno = err;
    return true;
}

// The writer thread and its queue. Work is numbered from 1 as it is queued; `released` is the
// number the writer may run up to, `done` the number it has run.
struct Writer {
    struct Item {
        std::filesystem::path file;
        uint64_t number = 0;
        uint64_t dueFrame = 0;     // the frame end from which it may start
        uint64_t latestFrame = 0;  // the latest it is put off to
        int quietFrames = 0;
        std::function<void()> work;
    };
    std::mutex mutex;
    std::condition_variable wake;      // the writer: work released, or more released
    std::condition_variable finished;  // waiters: a piece of work done
    std::deque<Item> work;
    std::filesystem::path running;  // the file of the work under way (empty: none)
    uint64_t runningNumber = 0;
    uint64_t queued = 0, released = 0, done = 0;
    bool holding = false;
    uint64_t holds = 0;
    uint64_t frames = 0;  // frame ends seen (Release calls)
    std::thread::id thread;
    bool started = false;
};
Writer& TheWriter() {
    static Writer* writer = new Writer();  // never destroyed: saves may be flushed during exit
    return *writer;
}

void WriterLoop() {
#ifdef SCHED_BATCH
    // A batch thread does not take the core from the thread that woke it: on a loaded machine the
    // frame that hands over a save goes on, and the write runs on the next free turn.
    sched_param batch{};
    batch.sched_priority = 0;
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    Writer& w = TheWriter();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(w.mutex);
            // The front of the queue is work number `done + 1`: the one before it has run.
            w.wake.wait(lock, [&] { return !w.work.empty() && w.done < w.released; });
            job = std::move(w.work.front().work);
            w.running = std::move(w.work.front().file);
            w.runningNumber = w.work.front().number;
            w.work.pop_front();
        }
        job();
        {
            std::lock_guard lock(w.mutex);
            ++w.done;
            w.running.clear();
        }
        w.finished.notify_all();
    }
}

// Whether work on `written` changes `read`: the file itself, or one named after it in its folder
// (its temporary file and its backup).
bool Touches(const std::filesystem::path& written, const std::filesystem::path& read) {
    if (written.empty()) return false;
    if (written.parent_path() != read.parent_path()) return false;
    const std::string a = written.filename().string(), b = read.filename().string();
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == '.');
}

// Blocks until work number `target` has run (0: nothing to wait for).
void WaitUpTo(Writer& w, std::unique_lock<std::mutex>& lock, uint64_t target) {
    if (target == 0 || w.done >= target) return;
    w.released = std::max(w.released, target);
    w.wake.notify_one();
    w.finished.wait(lock, [&] { return w.done >= target; });
}

void WaitAtExit() { FileWriter::Wait(); }

std::string Errno(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = Injected(FileOp::Write, path) ? -1 : ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in the folder last. A folder that cannot be opened for it is taken as synced (some
// file systems do not allow it); a sync that fails is reported.
bool SyncFolder(const std::filesystem::path& folder) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = !Injected(FileOp::SyncFolder, where) && ::fsync(fd) == 0;
    const int err = errno;
    ::close(fd);
    errno = err;
    return ok;
}

}  // namespace

const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::Create: return "create";
        case FileOp::Write: return "write";
        case FileOp::Fsync: return "fsync";
        case FileOp::Close: return "close";
        case FileOp::Rename: return "rename";
        case FileOp::SyncFolder: return "folder sync";
        case FileOp::Link: return "link";
        case FileOp::Open: return "open";
        case FileOp::Read: return "read";
    }
    return "?";
}

uint64_t FileWriter::Queue(const std::filesystem::path& file, std::function<void()> work, int quietFrames,
                           int longestFrames) {
    if (!work) return 0;
    Writer& w = TheWriter();
    uint64_t number = 0;
    bool wake = false;
    {
        std::lock_guard lock(w.mutex);
        if (!w.started) {
            w.started = true;
            std::thread t(WriterLoop);
            w.thread = t.get_id();
            t.detach();
            std::atexit(&WaitAtExit);
        }
        number = ++w.queued;
        Writer::Item item;
        item.file = file;
        item.number = number;
        item.quietFrames = std::max(quietFrames, 0);
        item.dueFrame = w.frames + 1 + static_cast<uint64_t>(item.quietFrames);
        item.latestFrame = w.frames + 1 + static_cast<uint64_t>(std::max(longestFrames, item.quietFrames));
        item.work = std::move(work);
        w.work.push_back(std::move(item));
        // Outside a frame, work runs at once, and whatever was queued before it first.
        if (!w.holding) w.released = w.queued;
        wake = w.done < w.released;
    }
    // Work held for the frame's end gives the writer nothing to do yet: waking it would only
    // cost the frame a system call, and on a busy machine the writer's turn on this core.
    if (wake) w.wake.notify_one();
    return number;
}

bool FileWriter::Postpone(uint64_t number) {
    Writer& w = TheWriter();
    std::lock_guard lock(w.mutex);
    if (number <= w.released) return false;
    for (Writer::Item& item : w.work)
        if (item.number == number) {
            item.dueFrame = std::min(w.frames + 1 + static_cast<uint64_t>(item.quietFrames), item.latestFrame);
            return true;
        }
    return false;
}

void FileWriter::Wait() {
    Writer& w = TheWriter();
    std::unique_lock lock(w.mutex);
    if (!w.started || std::this_thread::get_id() == w.thread) return;
    WaitUpTo(w, lock, w.queued);
}

void FileWriter::WaitFor(const std::filesystem::path& file) {
    Writer& w = TheWriter();
    std::unique_lock lock(w.mutex);
    if (!w.started || std::this_thread::get_id() == w.thread) return;
    uint64_t target = Touches(w.running, file) ? w.runningNumber : 0;
    for (const Writer::Item& item : w.work)
        if (Touches(item.file, file)) target = item.number;
    WaitUpTo(w, lock, target);
}

void FileWriter::Hold() {
    Writer& w = TheWriter();
    std::lock_guard lock(w.mutex);
    if (!w.holding) ++w.holds;
    w.holding = true;
}

uint64_t FileWriter::HoldId() {
    Writer& w = TheWriter();
    std::lock_guard lock(w.mutex);
    return w.holding ? w.holds : 0;
}

void FileWriter::Release() {
    Writer& w = TheWriter();
    bool wake = false;
    {
        std::lock_guard lock(w.mutex);
        w.holding = false;
        ++w.frames;
        const uint64_t before = w.released;
        // In order: work waits behind earlier work that is not due yet.
        for (const Writer::Item& item : w.work) {
            if (item.number <= w.released) continue;
            if (item.dueFrame > w.frames) break;  // `frames` counts this frame's end already
            w.released = item.number;
        }
        wake = w.released != before;
    }
    // Most frames release nothing; the writer sleeps on.
    if (wake) w.wake.notify_one();
}

bool FileWriter::OnWriterThread() {
    Writer& w = TheWriter();
    std::lock_guard lock(w.mutex);
    return w.started && std::this_thread::get_id() == w.thread;
}

void FileFaults::SetHook(Hook hook) {
    FileWriter::Wait();
    FaultHook& f = Faults();
    std::lock_guard lock(f.mutex);
    f.set = static_cast<bool>(hook);
    f.hook = std::move(hook);
}

int LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Injected(FileOp::Link, to)) return -1;
    return ::link(from.c_str(), to.c_str());
}

int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (Injected(FileOp::Rename, to)) return -1;
    return ::rename(from.c_str(), to.c_str());
}

void FileFailPoint::Set(Point point) {
    FileWriter::Wait();
    gFailPoint = point;
}
FileFailPoint::Point FileFailPoint::Get() { return gFailPoint; }

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = Injected(FileOp::Create, temp) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", temp);
        return false;
    }
    if (gFailPoint == FileFailPoint::BeforeTempWrite) {
        ::close(fd);
        if (error) *error = "simulated crash before the write";
        return false;
    }
    if (!WriteAll(fd, bytes, temp)) {
        if (error) *error = Errno("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (Injected(FileOp::Fsync, temp) || ::fsync(fd) != 0) {
        if (error) *error = Errno("cannot sync", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const bool closed = ::close(fd) == 0;
    if (!closed || Injected(FileOp::Close, temp)) {
        if (error) *error = Errno("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (gFailPoint == FileFailPoint::AfterTempWrite) {
        if (error) *error = "simulated crash between write and rename";
        return false;
    }
    if (RenameFile(temp, path) != 0) {
        if (error) *error = Errno("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is in place; a folder that cannot be synced may still lose it in a power cut.
    if (!SyncFolder(folder)) {
        if (error) *error = Errno("cannot sync the folder of", path);
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, ReadStatus* status,
                                         std::string* error) {
    FileWriter::WaitFor(path);
    auto fail = [&](ReadStatus s, std::string why) -> std::optional<std::string> {
        if (status) *status = s;
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const int fd = Injected(FileOp::Open, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return fail(ReadStatus::Missing, "no such file");
        return fail(ReadStatus::Error, Errno("cannot open", path));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadStatus::Error, "not a regular file: " + path.string());
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadStatus::TooLarge, "file larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = Injected(FileOp::Read, path) ? -1 : ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = Errno("cannot read", path);
            ::close(fd);
            return fail(ReadStatus::Error, why);
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(ReadStatus::TooLarge, "file larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (status) *status = ReadStatus::Ok;
    return out;
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path) {
    const DateTime now = DeviceClock::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                  now.Minute(), now.Second());
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1; n < 1000; ++n) {
        aside = path;
        aside += ".unreadable-";
        aside += stamp;
        if (n > 1) aside += ".";
        if (n > 1) aside += std::to_string(n);
        if (!std::filesystem::exists(aside, ec)) break;
    }
    // link + unlink rather than rename so an existing name is never replaced.
    if (LinkFile(path, aside) == 0) {
        ::unlink(path.c_str());
        SyncFolder(path.parent_path());
        return aside;
    }
    if (RenameFile(path, aside) == 0) {
        SyncFolder(path.parent_path());
        return aside;
    }
    // Last resort: keep a copy; the original stays where it is.
    ReadStatus st;
    if (auto bytes = ReadWholeFile(path, size_t{1} << 30, &st); bytes && WriteFileAtomic(aside, *bytes))
        return aside;
    return std::nullopt;
}

}  // namespace engine
