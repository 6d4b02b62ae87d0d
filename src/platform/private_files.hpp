#pragma once

#include <filesystem>

namespace zr {

// The settings and the debug log hold addresses, names and raw device lines, so what the app
// makes for them only its user may read, whatever the umask.

// Makes `file` empty with mode 0600, unless something is there already. Throws
// std::filesystem::filesystem_error.
void createPrivateFile(const std::filesystem::path& file);

// Makes `folder` and the folders missing above it, each with mode 0700; folders already there
// are left as they are. Throws std::filesystem::filesystem_error.
void createPrivateFolders(const std::filesystem::path& folder);

}  // namespace zr
