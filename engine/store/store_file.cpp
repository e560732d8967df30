#include "engine/store/store_file.h"

#include "engine/core/unique_fd.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorgo {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool pathTaken(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 || errno != ENOENT;
}

// rename() that fails with EEXIST instead of replacing. 0 on success, else the errno.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // File systems without RENAME_NOREPLACE: a hard link cannot replace either. Folders cannot be
    // linked, so for them the check and the rename are two steps; nobody else writes there.
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno != EPERM && errno != ENOTSUP && errno != EXDEV) return errno;
    if (pathTaken(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

FileRead readWholeFile(const fs::path& path) {
    // A settings file is a few kilobytes; anything near the limit is not ours.
    return readRegularFile(path, std::size_t(4) << 20);
}

fs::path tempPathFor(const fs::path& path) {
    fs::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

std::optional<std::string> replaceFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path tmp = tempPathFor(path);
    auto failed = [&](const char* step, int err) -> std::optional<std::string> {
        ::unlink(tmp.c_str());
        return std::string(step) + " " + tmp.string() + ": " + errnoText(err);
    };
    UniqueFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) return std::string("cannot create ") + tmp.string() + ": " + errnoText(errno);
    if (!writeAll(fd.get(), bytes)) return failed("cannot write", errno);
    if (::fsync(fd.get()) != 0) return failed("cannot sync", errno);
    if (fd.release() != 0) return failed("cannot close", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return failed("cannot rename", errno);

    // Without this the rename itself may not survive a power cut.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return "cannot open folder " + folder.string() + ": " + errnoText(errno);
    if (::fsync(dir.get()) != 0) return "cannot sync folder " + folder.string() + ": " + errnoText(errno);
    return std::nullopt;
}

std::optional<fs::path> moveAside(const fs::path& path, std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".damaged-" + stamp;
    int err = 0;
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        err = renameNoReplace(path, target);
        if (err == 0) return target;
        if (err != EEXIST) break;
    }
    if (error) *error = errnoText(err);
    return std::nullopt;
}

} // namespace vorgo
