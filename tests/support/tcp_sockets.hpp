#pragma once

#include <arpa/inet.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zr::testing {

// One IPv4 TCP socket of this network namespace, as the kernel lists it.
struct TcpSocket {
  enum State { kEstablished = 1, kCloseWait = 8 };
  std::string local;   // "127.0.30.1:8080"
  std::string remote;  // "127.0.0.1:41234"
  int state = 0;
};

// Every IPv4 TCP socket in this network namespace, whichever process holds it: with each test in
// a namespace of its own, what a device there sees of the app.
inline std::vector<TcpSocket> tcpSockets() {
  // "0100007F:1F90": the address as the kernel stores it, the port in hexadecimal.
  const auto endpoint = [](const std::string& text) {
    in_addr address{};
    address.s_addr = static_cast<in_addr_t>(std::stoul(text.substr(0, 8), nullptr, 16));
    char dotted[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    return std::string(dotted) + ":" + std::to_string(std::stoi(text.substr(9), nullptr, 16));
  };
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);
  std::vector<TcpSocket> sockets;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    sockets.push_back({endpoint(local), endpoint(remote), std::stoi(state, nullptr, 16)});
  }
  return sockets;
}

// Sockets in `state` whose own end is `local` (an "address:port"), or any at all.
inline long socketsIn(int state, const std::string& local = {}) {
  long count = 0;
  for (const TcpSocket& socket : tcpSockets())
    if (socket.state == state && (local.empty() || socket.local == local)) ++count;
  return count;
}

}  // namespace zr::testing
