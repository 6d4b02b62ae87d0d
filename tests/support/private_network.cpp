// private_network PROGRAM [ARGS...]: runs PROGRAM in a network namespace of its own, with only
// its loopback interface, up. Whatever else listens on this machine (a demo, a second test run)
// then holds none of the addresses the test binds, and nothing the test leaves listening is
// reachable from outside it. As root a bare network namespace does; otherwise a user namespace
// that maps the caller to itself. Where the machine allows neither (a container without the
// rights, a chroot for the user namespace), PROGRAM runs on the machine's own network with
// ZR_TEST_SHARED_NETWORK=1 set, so the tests pick addresses no one holds. PROGRAM always runs
// under the loopback guard (ZONE_REMOTE_LOOPBACK_ONLY=1 unless the caller set it).
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool writeFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return whole;
}

bool loopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
  up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  ::close(fd);
  return up;
}

// The user keeps their own ids inside, so files the test writes stay theirs.
bool userAndNetworkNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  return writeFile("/proc/self/setgroups", "deny") &&
         writeFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         writeFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

bool privateNetwork() {
  const int shared = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  const bool up = (::unshare(CLONE_NEWNET) == 0 || userAndNetworkNamespace()) && loopbackUp();
  // A namespace without a working loopback is worse than the shared network.
  if (!up && shared >= 0) ::setns(shared, CLONE_NEWNET);
  if (shared >= 0) ::close(shared);
  return up;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: private_network PROGRAM [ARGS...]\n");
    return 2;
  }
  if (!privateNetwork()) ::setenv("ZR_TEST_SHARED_NETWORK", "1", 1);
  // Every test runs under the loopback guard, however ctest was started: a test's own ENVIRONMENT
  // property may hold only its first entry (gtest_discover_tests splits a list into properties).
  ::setenv("ZONE_REMOTE_LOOPBACK_ONLY", "1", 0);
  ::execvp(argv[1], argv + 1);
  std::fprintf(stderr, "private_network: cannot run %s: %s\n", argv[1], std::strerror(errno));
  return 127;
}
