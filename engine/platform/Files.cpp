#include "engine/platform/Files.h"

#include "engine/platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::atomic<FileFailPoint::Point> gFailPoint{FileFailPoint::None};

std::string Errno(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void FileFailPoint::Set(Point point) { gFailPoint = point; }
FileFailPoint::Point FileFailPoint::Get() { return gFailPoint; }

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = Errno("cannot create", temp);
        return false;
    }
    if (gFailPoint == FileFailPoint::BeforeTempWrite) {
        ::close(fd);
        if (error) *error = "simulated crash before the write";
        return false;
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        if (error) *error = Errno("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        if (error) *error = Errno("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (gFailPoint == FileFailPoint::AfterTempWrite) {
        if (error) *error = "simulated crash between write and rename";
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = Errno("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes, ReadStatus* status,
                                         std::string* error) {
    auto fail = [&](ReadStatus s, std::string why) -> std::optional<std::string> {
        if (status) *status = s;
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
        const ssize_t n = ::read(fd, buf, sizeof buf);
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
    if (::link(path.c_str(), aside.c_str()) == 0) {
        ::unlink(path.c_str());
        SyncFolder(path.parent_path());
        return aside;
    }
    if (::rename(path.c_str(), aside.c_str()) == 0) {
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
