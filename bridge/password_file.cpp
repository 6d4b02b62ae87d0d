/*
 * Finds the broker password's file and reads it. One function turns an environment variable into
 * an existing path or nothing; the other turns a path into a non-empty password or an exception,
 * so a caller has no empty result to handle. Neither keeps state.
 */
#include "bridge/password_file.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zr::bridge {

std::string readPassword(const std::filesystem::path& path,
                         const std::function<void(const std::string&)>& warn) {
  constexpr std::uintmax_t kLongest = 4096;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("cannot read the password file " + path.string());
  if (size > kLongest)
    throw std::runtime_error("the password file " + path.string() + " is too large");
  // A failed permission query only drops the warning; the read still goes on.
  const auto permissions = std::filesystem::status(path, error).permissions();
  using std::filesystem::perms;
  if (!error && (permissions & (perms::group_read | perms::others_read)) != perms::none)
    warn("the password file " + path.string() + " may be read by others; chmod 600 it");
  std::ifstream file(path, std::ios::binary);
  std::string password;
  // A file of zero bytes fails here, since getline extracts nothing; one that starts with a line
  // break reaches the empty check below.
  if (!file || !std::getline(file, password))
    throw std::runtime_error("cannot read the password file " + path.string());
  // Binary mode keeps the '\r' of a CRLF file: "abc\r\n" is read as "abc\r" and returned as "abc".
  if (password.ends_with('\r')) password.pop_back();
  if (password.empty())
    throw std::runtime_error("the password file " + path.string() + " is empty");
  return password;
}

std::optional<std::filesystem::path> credentialPasswordFile() {
  const char* folder = std::getenv("CREDENTIALS_DIRECTORY");
  // An empty variable counts as unset; joined to the name it would give a path relative to the
  // working directory.
  if (folder == nullptr || *folder == '\0') return std::nullopt;
  std::filesystem::path file = std::filesystem::path(folder) / "mqtt-password";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

}  // namespace zr::bridge
