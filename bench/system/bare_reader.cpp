// The floor for the CPU a status line costs the app: a process that only blocks on a socket to a
// device and reads what comes, as soon as it comes, as any reader that takes each line at once.
// bare_reader ADDRESS (port 8080, loopback only).
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "floor_socket.hpp"

int main(int argc, char** argv) {
  const int fd = zr::bench::floorSocket("bare_reader", argc, argv);
  if (fd < 0) return 2;
  std::array<char, 4096> buffer{};
  while (recv(fd, buffer.data(), buffer.size(), 0) > 0) {
  }
  close(fd);
  return 0;
}
