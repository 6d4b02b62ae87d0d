// The floor for headless's `call` to the wire: a process that waits on its standard input, as
// headless does between script lines, and writes what it reads to a device's socket at once.
// pipe_relay ADDRESS (port 8080, loopback only).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pipe_relay ADDRESS\n");
    return 2;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(8080);
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
    std::fprintf(stderr, "pipe_relay: %s is not a loopback address\n", argv[1]);
    return 2;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    std::perror("pipe_relay: connect");
    return 1;
  }
  std::array<char, 1024> buffer{};
  for (ssize_t n; (n = read(0, buffer.data(), buffer.size())) > 0;)
    if (write(fd, buffer.data(), static_cast<std::size_t>(n)) != n) return 1;
  close(fd);
  return 0;
}
