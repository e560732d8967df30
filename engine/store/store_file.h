// Disk side of the store: reading the settings file, replacing it without ever leaving a torn
// file behind, and moving a bad one out of the way. Plain functions; errors come back as text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/file_read.h"

namespace vorgo {

/// Missing only when nothing at all is at `path`; a folder, a fifo, a dangling link or a file
/// far too large there is Unreadable, so that it gets moved aside rather than silently
/// shadowing the settings.
FileRead readWholeFile(const std::filesystem::path& path);

/// The temp file replaceFileAtomically() writes first: `path` + ".tmp", in the same folder.
std::filesystem::path tempPathFor(const std::filesystem::path& path);

/// At every moment `path` holds either its old or its new content, even if the process is
/// killed: write the temp file, fsync it, rename it over `path`, fsync the folder.
/// Returns the error, if there was one; the temp file is then removed.
std::optional<std::string> replaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

/// Renames `path` (file, folder or link) to `path`.damaged-YYYYmmdd-HHMMSS, adding -2, -3, ...
/// while that name is taken. Never replaces anything. Returns the new path, or nullopt with the
/// reason in `error`.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, std::string* error);

} // namespace vorgo
