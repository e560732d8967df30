/*
 * Reads a whole regular file into memory under a byte limit, and checks the form of content paths.
 * The file is opened first and examined through its descriptor, so the checks and the reads
 * concern the same file even if the path is replaced meanwhile. The status starts as Missing,
 * turns Unreadable once something is found there, and becomes Read only at end of file, so each
 * early return already carries its status.
 */
#include "engine/core/file_read.h"

#include "engine/core/unique_fd.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorgo {

namespace {

std::string sizeText(std::size_t bytes) {
    return bytes >= (std::size_t(1) << 20) ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

} // namespace

bool isContentPath(std::string_view path) {
    // Two dots are refused even inside a name such as a..b. A null byte is refused because system
    // calls would end the path there.
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\0') == std::string_view::npos;
}

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead out;
    // Non-blocking, so that opening a fifo returns at once instead of waiting for a writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) {
        int err = errno;
        struct stat st;
        // lstat does not follow a final link, so a dangling link counts as present although open
        // gave ENOENT.
        bool somethingThere = ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
        if (err == ENOENT && !somethingThere) {
            out.error = "no such file";
            return out;
        }
        out.status = FileRead::Status::Unreadable;
        if (err == ENOENT)
            out.error = "it is a link to nothing";
        else if (err == ELOOP)
            out.error = "it is a loop of symbolic links";
        else
            out.error = "it cannot be opened: " + errnoText(err);
        return out;
    }
    out.status = FileRead::Status::Unreadable;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        out.error = "it cannot be examined: " + errnoText(errno);
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.error = "it is a folder, not a file";
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = "it is not a regular file (a fifo, a device or a socket)";
        return out;
    }
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.error = "it is larger than " + sizeText(maxBytes);
        return out;
    }
    // Files under /proc say they are empty and are not: the limit holds while reading too.
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        // A read interrupted by a signal is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Drops what was read so far, so a failed read leaves no partial content.
            out.bytes.clear();
            out.error = "it cannot be read: " + errnoText(errno);
            return out;
        }
        if (n == 0) break;
        if (out.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            out.bytes.clear();
            out.error = "it is larger than " + sizeText(maxBytes);
            return out;
        }
        out.bytes.append(buf, static_cast<std::size_t>(n));
    }
    out.status = FileRead::Status::Read;
    return out;
}

} // namespace vorgo
