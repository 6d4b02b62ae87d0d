#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace zr::testing {

// A blocking connect to `port`; the socket, or -1 when nothing took it.
inline int connectTo(const std::string& address, int port = 8080) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0) return fd;
  ::close(fd);
  return -1;
}

// Whether something at `address` takes a connect on `port` now.
inline bool accepts(const std::string& address, int port = 8080) {
  const int fd = connectTo(address, port);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

}  // namespace zr::testing
