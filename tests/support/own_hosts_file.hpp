#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.hpp"

namespace zr::testing {

// Runs `body` on a thread of its own that reads `hosts` as /etc/hosts. The thread takes a mount
// namespace of its own, private first so that nothing mounted in it reaches the machine's, and
// binds a file over /etc/hosts there; the rest of the process, and the machine, keep theirs.
// Returns why that could not be done (no right to mount, say), or nothing once `body` has run.
inline std::optional<std::string> withHostsFile(const std::string& hosts,
                                                const std::function<void()>& body) {
  const TempDir dir{"zr-hosts"};
  const std::string file = (dir / "hosts").string();
  std::ofstream(file) << hosts;
  std::optional<std::string> refused;
  std::thread thread([&] {
    const auto failed = [&](const char* step) {
      refused = std::string(step) + ": " + std::strerror(errno);
    };
    if (::unshare(CLONE_NEWNS) != 0) return failed("no mount namespace of its own");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return failed("cannot make / private");
    if (::mount(file.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr) != 0)
      return failed("cannot bind a file over /etc/hosts");
    std::ifstream seen("/etc/hosts");
    if (std::string(std::istreambuf_iterator<char>(seen), {}) != hosts) {
      refused = "/etc/hosts does not read as the file bound over it";
      return;
    }
    body();
  });
  thread.join();
  return refused;
}

}  // namespace zr::testing
