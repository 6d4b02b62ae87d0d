#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace zr::testing {

// Why this process has no mount namespace of its own; empty once it has one. Entered before
// main, while the process has a single thread, as unshare requires; mounts made in it are
// private, so nothing outside the test ever sees them.
inline std::string enterPrivateMounts() {
  if (::unshare(CLONE_NEWNS) != 0)
    return std::string("no private mount namespace (unshare: ") + std::strerror(errno) +
           "; run as root)";
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("cannot make mounts private: ") + std::strerror(errno);
  return {};
}
inline const std::string kPrivateMountsMissing = enterPrivateMounts();

// A tmpfs of `bytes` on a fresh folder, for tests of a disk that fills up or turns read-only.
// Needs root; without it `mounted()` is false and `why()` says so.
class SmallFilesystem {
 public:
  explicit SmallFilesystem(std::size_t bytes) : why_(kPrivateMountsMissing) {
    if (!why_.empty()) return;
    options_ = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options_.c_str()) != 0)
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallFilesystem() {
    if (mounted()) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool mounted() const { return why_.empty(); }
  const std::string& why() const { return why_; }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

  // Writes are refused (EROFS) while read-only, by root too. Returns false if the remount failed.
  bool setReadOnly(bool readOnly) {
    const unsigned long flags = readOnly ? MS_REMOUNT | MS_RDONLY : MS_REMOUNT;
    return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
  }

 private:
  TempDir dir_{"zr-small-fs"};
  std::string options_;
  std::string why_;
};

}  // namespace zr::testing
