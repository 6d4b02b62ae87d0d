#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zr::bridge {

// The broker password: the first line of `path`, without its line end. Throws
// std::runtime_error for a file that cannot be read, is empty or is larger than a password
// could be; warns through `warn`, never showing the password, when others may read the file.
std::string readPassword(const std::filesystem::path& path,
                         const std::function<void(const std::string&)>& warn);

// The file a service manager hands the password in: $CREDENTIALS_DIRECTORY/mqtt-password, when
// that exists.
std::optional<std::filesystem::path> credentialPasswordFile();

}  // namespace zr::bridge
