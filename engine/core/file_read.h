// Reading a file that someone else may have put there: only regular files, never more
// than a set size, and never a wait (a fifo or a device in a file's place is refused
// at once rather than blocking the game or filling memory).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorgo {

struct FileRead {
    enum class Status { Missing, Read, Unreadable } status = Status::Missing;
    std::string bytes; ///< the content, when Read
    std::string error; ///< why it could not be read, when Missing or Unreadable
};

/// Content and settings files are small; this keeps a wrong file from eating memory.
constexpr std::size_t kMaxReadBytes = std::size_t(32) << 20;

/// Missing only when nothing at all is at `path`; a folder, a fifo, a device, a dangling
/// link or a loop of links there is Unreadable, with the reason in `error`.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxReadBytes);

/// Whether a path named in content (a template, clip, controller or texture) is one we read:
/// relative, and never leaving the content folder.
bool isContentPath(std::string_view path);

} // namespace vorgo
