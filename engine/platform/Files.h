#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to `path` so that a crash at any moment leaves either the old file or the new
// one, never a mix: a temporary file beside it ("<name>.tmp"), written, fsynced, renamed over
// the target, then the folder fsynced. Missing parent folders are created.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

enum class ReadStatus { Ok, Missing, TooLarge, Error };

// The whole file, or nullopt when it is missing, larger than maxBytes or cannot be read;
// `status` (when given) tells these apart.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = size_t{64} << 20,
                                         ReadStatus* status = nullptr, std::string* error = nullptr);

// Moves a file that could not be read out of the way, keeping it for a person to look at:
// "<name>.unreadable-<YYYYMMDD-HHMMSS>" (with ".2", ".3"... when taken). Returns the new path,
// or nullopt when it could neither be renamed nor copied.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& path);

// The steps of writing, keeping and reading a file, each a system call that can fail on a full or
// failing disk.
enum class FileOp { Create, Write, Fsync, Close, Rename, SyncFolder, Link, Open, Read };
const char* FileOpName(FileOp op);

// Test hook: makes a step fail as the system would. The hook sees every step with the path it
// works on (the file written or read, the new name of a link or rename, the folder synced) and
// returns the errno to fail it with, or 0 to let it run. Nothing is installed in a normal run.
class FileFaults {
public:
    using Hook = std::function<int(FileOp op, const std::filesystem::path& path)>;
    static void SetHook(Hook hook);  // an empty hook removes it
};

// The files written behind the frame: one writer thread runs the work handed to it, in the order
// given, one piece at a time. Reading a file through ReadWholeFile waits for the work on that
// file (and on the files named after it: its temporary file, its backup); installing a test hook
// or a fail point and leaving the process wait for all of it, so nothing reads a file while its
// save is under way and no hook sees steps of a save asked for before it.
class FileWriter {
public:
    // `work` writes `file` (and the files named after it). Queued during a frame, it starts at
    // that frame's end, or, with `quietFrames`, that many frame ends later, put off again by each
    // Postpone but never past `longestFrames` frame ends after it was queued; anything that waits
    // for it starts it at once. Queued between frames it starts at once. Returns its number.
    static uint64_t Queue(const std::filesystem::path& file, std::function<void()> work, int quietFrames = 0,
                          int longestFrames = 0);
    // Puts work not yet begun off by its quiet frames again (within its longest); false when it
    // has begun or was released.
    static bool Postpone(uint64_t number);
    // Blocks until all work queued so far has run; returns at once on the writer thread.
    static void Wait();
    // The same for the work queued on `file` or a file named after it ("<file>.bak"), or on the
    // file `file` is named after.
    static void WaitFor(const std::filesystem::path& file);
    // Work queued between Hold and Release starts only at a Release (or at a Wait), so a frame's
    // saves of one file become one write. The frame loop holds during its frame and releases at
    // its end.
    static void Hold();
    static void Release();
    // A number of the hold under way, the same for the whole of one hold; 0 when not holding.
    static uint64_t HoldId();
    static bool OnWriterThread();
};

// link(2) and rename(2) as steps the hook can fail: 0, or -1 with errno set.
int LinkFile(const std::filesystem::path& from, const std::filesystem::path& to);
int RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Test hook: simulates a crash inside WriteFileAtomic. The write stops at the chosen point and
// reports failure, leaving the disk as a crash there would.
class FileFailPoint {
public:
    enum Point { None, AfterTempWrite /* temp written and fsynced, not yet renamed */, BeforeTempWrite };
    static void Set(Point point);
    static Point Get();
};

}  // namespace engine
