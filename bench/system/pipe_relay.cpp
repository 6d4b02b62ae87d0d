// The floor for headless's `call` to the wire: a process that waits on its standard input, as
// headless does between script lines, and writes what it reads to a device's socket at once.
// pipe_relay ADDRESS (port 8080, loopback only).
#include <unistd.h>

#include <array>

#include "floor_socket.hpp"

int main(int argc, char** argv) {
  const int fd = zr::bench::floorSocket("pipe_relay", argc, argv);
  if (fd < 0) return 2;
  std::array<char, 1024> buffer{};
  for (ssize_t n; (n = read(0, buffer.data(), buffer.size())) > 0;)
    if (write(fd, buffer.data(), static_cast<std::size_t>(n)) != n) return 1;
  close(fd);
  return 0;
}
