#pragma once

// The socket of a floor process: a link to port 8080 of a loopback address given on its command
// line, made with nothing but the system's calls, as the app's own link is made.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>

namespace zr::bench {

// The linked socket, or -1 once the reason is on stderr. `program ADDRESS` is the whole usage.
inline int floorSocket(const char* program, int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ADDRESS\n", program);
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(8080);
  if (inet_pton(AF_INET, argv[1], &to.sin_addr) != 1 || (ntohl(to.sin_addr.s_addr) >> 24) != 127) {
    std::fprintf(stderr, "%s: %s is not a loopback address\n", program, argv[1]);
    return -1;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    std::fprintf(stderr, "%s: connect: ", program);
    std::perror(nullptr);
    return -1;
  }
  return fd;
}

}  // namespace zr::bench
