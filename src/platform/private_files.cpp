/*
 * Creates files and folders with owner-only modes, leaves existing ones untouched and throws
 * filesystem_error on other failures.
 */
#include "platform/private_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace zr {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path,
                                          std::error_code(error, std::generic_category()));
}

}  // namespace

void createPrivateFile(const std::filesystem::path& file) {
  // O_EXCL joins the existence check and the creation in one step, so an existing file is never
  // opened.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return;
    fail("cannot create", file, errno);
  }
  // The umask may have taken the owner's bits too.
  const int changed = ::fchmod(fd, 0600);
  // Saved first because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (changed != 0) fail("cannot make private", file, error);
}

void createPrivateFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  // Collected deepest first: for a/b/c with only a present, this gives a/b/c, a/b. The next loop
  // runs backwards so that each parent exists before its child.
  for (auto p = folder; !p.empty() && !std::filesystem::exists(p); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto p = missing.rbegin(); p != missing.rend(); ++p) {
    if (::mkdir(p->c_str(), 0700) != 0) {
      // The folder appeared after the check above, so its mode is left alone.
      if (errno == EEXIST) continue;
      fail("cannot create", *p, errno);
    }
    if (::chmod(p->c_str(), 0700) != 0) fail("cannot make private", *p, errno);
  }
}

}  // namespace zr
