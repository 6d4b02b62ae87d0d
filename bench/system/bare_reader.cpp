// The floor for the CPU a status line costs the app: a process that only blocks on a socket to a
// device and reads what comes, as soon as it comes, as any reader that takes each line at once.
// bare_reader ADDRESS (port 8080, loopback only).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_reader ADDRESS\n");
    return 2;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(8080);
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
    std::fprintf(stderr, "bare_reader: %s is not a loopback address\n", argv[1]);
    return 2;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    std::perror("bare_reader: connect");
    return 1;
  }
  std::array<char, 4096> buffer{};
  while (recv(fd, buffer.data(), buffer.size(), 0) > 0) {
  }
  close(fd);
  return 0;
}
