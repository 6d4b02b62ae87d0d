#pragma once

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zr::testing {

// A pipe the sanitizers' runtime holds for a moment: it probes memory through one, made without
// close-on-exec, as no descriptor of ours is. Another thread may hold one just while we count.
inline bool runtimeProbe(const std::filesystem::path& fd) {
  std::error_code error;
  const std::string target = std::filesystem::read_symlink(fd, error).string();
  if (error) return true;  // closed while counted: it was only there for a moment
  if (!target.starts_with("pipe:")) return false;
  std::ifstream info("/proc/self/fdinfo/" + fd.filename().string());
  for (std::string field; info >> field;) {
    if (field != "flags:") continue;
    unsigned long flags = 0;
    info >> std::oct >> flags;
    return (flags & O_CLOEXEC) == 0;
  }
  return true;
}

// Descriptors this process holds open, counted the same way before and after.
inline long openDescriptors() {
  long count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    if (!runtimeProbe(entry.path())) ++count;
  return count;
}

// Threads of this process that are still running.
inline long runningThreads() {
  using std::filesystem::directory_iterator;
  return std::distance(directory_iterator("/proc/self/task"), directory_iterator());
}

}  // namespace zr::testing
