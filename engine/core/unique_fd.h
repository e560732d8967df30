// A POSIX file descriptor that is closed on every path out of its scope.
#pragma once

#include <string>
#include <system_error>

#include <unistd.h>

namespace vorgo {

class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close() can report a delayed write error, so a writer wants to see it.
    int release() {
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// The system's words for an errno value.
inline std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

} // namespace vorgo
